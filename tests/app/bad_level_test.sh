#!/usr/bin/env bash
# Levels that cannot be played stop `glyphrun simulate` and `glyphrun screenshot` at once with the
# level's error and exit 1 (no waiting for a time limit, no picture of nothing), before anything is
# rendered or saved. Each case plays the first song with its level file replaced in a copy of the
# content folder.
#   bad_level_test.sh GLYPHRUN CONTENT_DIR WORK_DIR
set -uo pipefail
glyphrun=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
cp -a "$source" "$work/content"
level="$work/content/Resources/Levels/Divevidav.txt"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

check() {  # check NAME EXPECTED_STDERR_PART -- the level's file was prepared by the caller
  local name=$1 want=$2 data="$work/data-$1"
  timeout 60 "$glyphrun" simulate --song Level01 --content-dir "$work/content" --data-dir "$data" \
    >"$work/out" 2>"$work/err"
  local code=$?
  [ "$code" -eq 1 ] || fail "$name: simulate exited $code, not 1: $(cat "$work/err")"
  grep -q -- "$want" "$work/err" || fail "$name: simulate said: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: not one line on stderr: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$name: simulate printed a result: $(cat "$work/out")"
  [ ! -e "$data/glyphrun.save" ] || fail "$name: a save was written"
  rm -f "$work/shot.png"
  timeout 60 "$glyphrun" screenshot --song Level01 --at 3 --out "$work/shot.png" \
    --content-dir "$work/content" --data-dir "$data" >"$work/out" 2>"$work/err"
  code=$?
  [ "$code" -eq 1 ] || fail "$name: screenshot exited $code, not 1: $(cat "$work/err")"
  grep -q -- "$want" "$work/err" || fail "$name: screenshot said: $(cat "$work/err")"
  [ ! -e "$work/shot.png" ] || fail "$name: screenshot wrote a picture"
}

echo '{"Obstacles":[{"note_data":{"timeAppear":0}},{"note_data":{"timeAppear":1e30}}]}' >"$level"
check huge-time "Divevidav.txt is not a level: Obstacles\[1\].note_data.timeAppear 1e+30 s is not a note time"
echo '{"Obstacles":[{"note_data":{"timeAppear":-2}}]}' >"$level"
check negative-time "Obstacles\[0\].note_data.timeAppear -2 s is not a note time"
echo '{"Obstacles":[{"note_data":{"stringIndex":7}}]}' >"$level"
check line "Obstacles\[0\].note_data.stringIndex 7 is not a line"
printf '{"Obstacles":[{"Obstacle":18},{"Obstacle":18,"note_data":{"timeAppear":1}},{"Obstacle":18,"note_data":{"timeAppear":2}}]}' >"$level"
check only-coins "places no obstacle"
rm -f "$level"
check missing "no level Divevidav"
mkdir "$level"
check folder "Divevidav.txt could not be read: .*it is a folder, not a file"

[ "$failures" -eq 0 ] && echo "bad levels: every case refused" || exit 1
