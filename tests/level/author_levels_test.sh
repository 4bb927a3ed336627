#!/usr/bin/env bash
# The level subcommands of glyphrun-author on a tiny song and on copies of the shipped levels.
# Usage: author_levels_test.sh path/to/glyphrun-author path/to/source/tree
set -uo pipefail
author="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
content="$work/content"
mkdir -p "$content/StreamingAssets" "$content/Resources/Levels"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { "$author" "$@" --content-dir "$content"; }
expect_code() {  # expect_code CODE command...
  local want=$1; shift
  "$@" >"$work/out" 2>"$work/err"; local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want: $(cat "$work/err")"
}

# A chart of the Easy tab: line 0 (pitch 60) at 0, 0.5, 1, 1.5 and 2 s, line 2 (pitch 62) at 0 and 1 s.
body() {
  printf 'MTrk\x00\x00\x00'; printf "\\x$(printf %02x "$(stat -c %s "$work/track")")"; cat "$work/track"
}
{
  printf '\x00\xff\x03\x0bGLYPH CHART'
  printf '\x00\x90\x3c\x64\x00\x90\x3e\x64\x83\x60\x80\x3c\x00\x00\x80\x3e\x00'   # 0 s: lines 0 and 2
  printf '\x00\x90\x3c\x64\x83\x60\x80\x3c\x00'                                    # 0.5 s
  printf '\x00\x90\x3c\x64\x00\x90\x3e\x64\x83\x60\x80\x3c\x00\x00\x80\x3e\x00'   # 1 s: lines 0 and 2
  printf '\x00\x90\x3c\x64\x83\x60\x80\x3c\x00'                                    # 1.5 s
  printf '\x00\x90\x3c\x64\x83\x60\x80\x3c\x00'                                    # 2 s
  printf '\x00\xff\x2f\x00'
} >"$work/track"
{ printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0'; body; } >"$content/StreamingAssets/tiny.mid"

# generate: the first level file, with a warning about the shared times.
expect_code 0 run generate tiny.mid --tab Easy --lines 0,2 --out Tiny
grep -q "lines 0 and 2 hold 2 notes at the same time" "$work/err" || fail "generate did not warn about shared times"
[ -f "$content/Resources/Levels/Tiny.txt" ] || fail "generate wrote no level file"
grep -q "7 entries" "$work/out" || fail "generate: $(cat "$work/out")"

# Over an existing file: refused without --force, kept as a backup with it.
run set Tiny 3 --shape X >/dev/null
before="$(cat "$content/Resources/Levels/Tiny.txt")"
expect_code 1 run generate tiny.mid --tab Easy --lines 0,2 --out Tiny
grep -q "already exists" "$work/err" || fail "generate over a file: $(cat "$work/err")"
[ "$(cat "$content/Resources/Levels/Tiny.txt")" = "$before" ] || fail "a refused generate changed the file"
expect_code 0 run generate tiny.mid --tab Easy --lines 0,2 --out Tiny --force
backup=$(ls "$content/Resources/Levels/"Tiny.txt.bak-* 2>/dev/null | head -1)
[ -n "$backup" ] && [ "$(cat "$backup")" = "$before" ] || fail "generate --force kept no backup of the edited level"

# show, set, coins, unskip.
expect_code 0 run show Tiny
grep -q "Tiny: 7 entries" "$work/out" || fail "show: $(cat "$work/out")"
expect_code 0 run set Tiny 1 --shape X --skip true
expect_code 0 run show Tiny
grep -Eq "^ +1 +0.500 +0  X +skip" "$work/out" || fail "set did not store shape and skip: $(cat "$work/out")"
expect_code 1 run set Tiny 7 --shape X
expect_code 2 run set Tiny 1 --shape SQUARE
expect_code 2 run set Tiny 1
expect_code 0 run set Tiny 2-3 --shape V
expect_code 0 run show Tiny
[ "$(grep -c ' V ' "$work/out")" -eq 2 ] || fail "set with a range: $(cat "$work/out")"

# place: the game's own placement. Entry 4 (2 s) sets the goal, 0 is first, 6 is last.
expect_code 0 run place Tiny --lines 0,2 --filter NONE
want='{"goal":14.0,"placed":[{"index":1,"shape":"X","skip":true,"z":3.5},{"index":2,"shape":"V","skip":false,"z":7.0},{"index":3,"shape":"V","skip":false,"z":10.5},{"index":5,"shape":"SEVEN","skip":false,"z":0.0}]}'
[ "$(cat "$work/out")" = "$want" ] || fail "place NONE: $(cat "$work/out")"
expect_code 0 run place Tiny --lines 0,2 --filter SELECTED
grep -q '"placed":\[{"index":2' "$work/out" || fail "place SELECTED kept the skipped entry: $(cat "$work/out")"
expect_code 0 run place Tiny --lines 0,2 --filter ONE_EACH_TWO
grep -q '"index":1,.*"index":3,.*"index":5' "$work/out" || fail "place ONE_EACH_TWO: $(cat "$work/out")"
grep -q '"index":2' "$work/out" && fail "place ONE_EACH_TWO placed entry 2"
expect_code 0 run place Tiny --lines 0 --filter NONE --goal 100
grep -q '^{"goal":100.0,' "$work/out" || fail "place --goal: $(cat "$work/out")"
expect_code 0 run place "$content/Resources/Levels/Tiny.txt" --lines 2 --filter NONE
grep -q '"index":5' "$work/out" || fail "place by path: $(cat "$work/out")"
expect_code 2 run place Tiny --lines 0 --filter SOME
expect_code 2 run place Tiny

run unskip Tiny >/dev/null
expect_code 0 run show Tiny
grep -Eq "^ +[0-9].*skip$" "$work/out" && fail "unskip left skip marks"
expect_code 0 run coins Tiny --lines 2
expect_code 0 run show Tiny
[ "$(grep -c ' COIN ' "$work/out")" -eq 2 ] || fail "coins: $(cat "$work/out")"

# picture: a PNG.
expect_code 0 run picture Tiny --lines 0,2 --filter NONE --out "$work/tiny.png"
[ "$(head -c 4 "$work/tiny.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "picture wrote no PNG"

# Errors: a missing level, a missing song; one line on stderr, nothing on stdout.
expect_code 1 run show Nowhere
[ "$(wc -l <"$work/err")" -eq 1 ] && [ ! -s "$work/out" ] || fail "show of a missing level: $(cat "$work/err")"
expect_code 1 run generate missing.mid --tab Easy --lines 0 --out Other
[ -f "$content/Resources/Levels/Other.txt" ] && fail "a failed generate wrote a file"

# shapes: the pattern table's tiers, one line each; a tier that does not exist is a usage error.
expect_code 0 run shapes --tier 1
[ "$(cat "$work/out")" = "VERTICAL_LINE HORIZONTAL_LINE DIAGONAL_LINE V L" ] || fail "shapes --tier 1: $(cat "$work/out")"
expect_code 2 run shapes --tier 4
grep -q "tier is 1 to 3" "$work/err" || fail "shapes --tier 4: $(cat "$work/err")"

for c in generate show set coins unskip place picture shapes; do
  expect_code 0 "$author" "$c" --help
  grep -q "^usage: glyphrun-author $c" "$work/out" || fail "$c --help"
done

# The shipped levels are what tools/make-levels.sh makes from the songs.
cp "$src"/content/StreamingAssets/*.mid "$content/StreamingAssets/"
bash "$src/tools/make-levels.sh" "$author" "$content" >/dev/null 2>&1 || fail "make-levels.sh failed"
for f in "$src"/content/Resources/Levels/*.txt; do
  cmp -s "$f" "$content/Resources/Levels/$(basename "$f")" || fail "$(basename "$f") is not what make-levels.sh makes"
done

[ "$failures" -eq 0 ] && echo "all level subcommands behave" || exit 1
