#!/usr/bin/env bash
# window_test.sh: runs the window smoke program under a private virtual display (xvfb-run -a, so
# parallel tests never share one); skipped with a message where xvfb-run is missing.
set -euo pipefail
program=$1
screenshot=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is missing (scripts/setup installs xvfb); the window test needs a display"
  exit 77
fi
rm -f "$screenshot"
# No sound card here: SDL's audio falls back to the simulated clock, which the program checks.
exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$program" "$screenshot"
