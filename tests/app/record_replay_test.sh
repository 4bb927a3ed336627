#!/usr/bin/env bash
# `glyphrun simulate --record FILE` then `glyphrun replay FILE` prints the same line (but for
# wall_seconds) and leaves no save; a replay changed in one byte is refused with exit 1 and a
# message saying why, never played (other formats and levels: replay_tests and app_tests).
#   record_replay_test.sh GLYPHRUN CONTENT_DIR WORK_DIR
set -uo pipefail
glyphrun=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
nowall() { sed 's/,"wall_seconds":[0-9.]*//'; }

"$glyphrun" simulate --song Level01 --bot random --seed 5 --record "$work/run.glyphreplay" \
  --content-dir "$source" --data-dir "$work/data" | nowall >"$work/recorded" || fail "simulate --record exited $?"
"$glyphrun" replay "$work/run.glyphreplay" --content-dir "$source" --data-dir "$work/data" \
  2>"$work/err" | nowall >"$work/replayed" || fail "replay exited $?"
cmp -s "$work/recorded" "$work/replayed" || fail "the lines differ: $(cat "$work/recorded") / $(cat "$work/replayed")"
grep -q '"outcome":"game_over"' "$work/replayed" || fail "no line: $(cat "$work/replayed")"
grep -q "Level01 PANEL recorded by glyphrun [0-9]" "$work/err" || fail "no version shown: $(cat "$work/err")"
[ ! -e "$work/data/replay.save" ] || fail "the replay left a save behind"

refused() {  # refused NAME FILE EXPECTED_STDERR_PART
  "$glyphrun" replay "$2" --content-dir "$source" --data-dir "$work/data" >"$work/out" 2>"$work/err"
  local code=$?
  [ "$code" -eq 1 ] || fail "$1: exited $code, not 1"
  grep -q "$3" "$work/err" || fail "$1: stderr lacks '$3': $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$1: printed a line: $(cat "$work/out")"
}
cp "$work/run.glyphreplay" "$work/edited.glyphreplay"
printf 'x' | dd of="$work/edited.glyphreplay" bs=1 seek=200 conv=notrunc status=none
refused "one byte" "$work/edited.glyphreplay" "is refused: it is damaged"

[ "$failures" -eq 0 ] && echo "record and replay: all checks passed"
exit "$failures"
