#!/usr/bin/env bash
# window_test.sh: starts the game's window under a private virtual display (xvfb-run -a, so
# parallel tests never share one) and checks that it saved a screenshot of itself; skipped with a
# message where xvfb-run is missing.
set -euo pipefail
glyphrun=$1
screenshot=$2
shift 2
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is missing (scripts/setup installs xvfb); the window test needs a display"
  exit 77
fi
rm -f "$screenshot"
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$glyphrun" play "$@" --screenshot-after 2 "$screenshot"
if [[ ! -s "$screenshot" ]]; then
  echo "no screenshot at $screenshot"
  exit 1
fi
# A 1280 × 720 PNG that is not one flat colour (a blank window compresses to almost nothing).
signature=$(head -c 24 "$screenshot" | od -An -tx1 | tr -d ' \n')
if [[ "$signature" != 89504e470d0a1a0a0000000d4948445200000500000002d0 ]]; then
  echo "not a 1280x720 PNG: $signature"
  exit 1
fi
size=$(stat -c %s "$screenshot")
if (( size < 20000 )); then
  echo "the screenshot is almost empty ($size bytes)"
  exit 1
fi
echo "window screenshot: $screenshot ($size bytes)"
