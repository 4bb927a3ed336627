#!/usr/bin/env bash
# Plays every shipped song in every mode with every bot (and both revive choices) through
# `glyphrun simulate`, each in a fresh data folder, and prints the JSON lines without
# "wall_seconds". With --check FILE it compares them against lines recorded earlier, so a
# change that must not move the runs' results (a move of files, a faster engine) shows that.
#   simulate_golden.sh GLYPHRUN WORK_DIR [--check FILE]
set -euo pipefail
glyphrun=$1 work=$2 check=${4:-}
mkdir -p "$work/cache-seed"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for song in Level01 Vidodi_Quennaro Accord_Quennaro; do
  for mode in PANEL PATTERN; do
    for run in "perfect never" "miss-all never" "miss-all always" "random never"; do
      set -- $run
      data="$work/run"
      rm -rf "$data"
      mkdir -p "$data"
      # The rendered songs are shared between the runs: only the save starts fresh.
      cp -a "$work/cache-seed/." "$data/"
      "$glyphrun" simulate --song "$song" --mode "$mode" --bot "$1" --revive "$2" --seed 7 \
        --data-dir "$data" | sed -E 's/,"wall_seconds":[0-9.eE+-]+//' >>"$out"
      [ -d "$data/cache" ] && cp -a "$data/cache" "$work/cache-seed/"
    done
  done
done
if [ -n "$check" ]; then
  if ! diff -u "$check" "$out"; then
    echo "simulate_golden: the runs differ from $check" >&2
    exit 1
  fi
else
  cat "$out"
fi
