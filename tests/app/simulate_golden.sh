#!/usr/bin/env bash
# Plays every shipped song in every mode with every bot (and both revive choices) through
# `glyphrun simulate`, each in a fresh data folder, and prints the JSON lines without
# "wall_seconds". With --check FILE it compares them against lines recorded earlier, so a
# change that must not move the runs' results (a move of files, a faster engine) shows that.
#   simulate_golden.sh GLYPHRUN WORK_DIR [--check FILE]
# The shipped songs are the game's own list (`glyphrun songs`, the built-in ones). Each song plays
# in a folder of its own, up to GOLDEN_JOBS songs at once (3 by default); the lines are printed in
# the list's order whatever order the songs finish in.
set -euo pipefail
glyphrun=$1 work=$2 check=${4:-}
jobs=${GOLDEN_JOBS:-3}
rm -rf "$work"
mkdir -p "$work/list"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
songs=$("$glyphrun" songs --data-dir "$work/list" | sed -n 's/^{"key":"\([^"]*\)".*"source":"built-in".*/\1/p')
[ -n "$songs" ] || { echo "simulate_golden: no shipped songs listed" >&2; exit 1; }

play_song() {  # SONG: its eight runs, into $work/SONG.jsonl
  local song=$1 dir="$work/$1" mode run data
  mkdir -p "$dir/cache-seed"
  for mode in PANEL PATTERN; do
    for run in "perfect never" "miss-all never" "miss-all always" "random never"; do
      set -- $run
      data="$dir/run"
      rm -rf "$data"
      mkdir -p "$data"
      # The rendered song is shared between the song's runs: only the save starts fresh.
      cp -a "$dir/cache-seed/." "$data/"
      "$glyphrun" simulate --song "$song" --mode "$mode" --bot "$1" --revive "$2" --seed 7 \
        --data-dir "$data" | sed -E 's/,"wall_seconds":[0-9.eE+-]+//' >>"$work/$song.jsonl"
      [ -d "$data/cache" ] && cp -a "$data/cache" "$dir/cache-seed/"
    done
  done
}
export -f play_song
export glyphrun work
printf '%s\n' $songs | xargs -P "$jobs" -I{} bash -c 'set -euo pipefail; play_song "$1"' _ {}
for song in $songs; do cat "$work/$song.jsonl" >>"$out"; done
if [ -n "$check" ]; then
  if ! diff -u "$check" "$out"; then
    echo "simulate_golden: the runs differ from $check" >&2
    exit 1
  fi
else
  cat "$out"
fi
