#!/usr/bin/env bash
# window_path_test.sh CASE GLYPHRUN WORK_DIR: one case of window_path_test.py under a private
# virtual display (xvfb-run -a, so parallel tests never share one); skipped with a message where
# xvfb-run is missing. XVFB_SCREEN sets the virtual screen (1280x720x24 by default). The server
# keeps its screen in a file (-fbdir) that the cases read to see what the window shows.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is missing (scripts/setup installs xvfb); the window test needs a display"
  exit 77
fi
XVFB_FBDIR=$(mktemp -d)
export XVFB_FBDIR
trap 'rm -rf "$XVFB_FBDIR"' EXIT
xvfb-run -a -s "-screen 0 ${XVFB_SCREEN:-1280x720x24} -nolisten tcp -fbdir $XVFB_FBDIR" \
  python3 "$(dirname "$0")/window_path_test.py" "$@"
