#!/usr/bin/env bash
# make-levels.sh: makes the shipped level files of our songs with glyphrun-author, from the songs'
# chart tracks. Re-running it rewrites the same files (the previous ones are kept as backups, which
# it removes again). Usage: tools/make-levels.sh [path/to/glyphrun-author] [content folder]
#
# Each level takes every line of one chart tab, so the obstacles stand on the chart's beats. The
# shapes follow the music: within a phrase of the song, a line (a pitch band of the melody) always
# asks for the same shape, and from phrase to phrase the shapes move on. Over the song the shapes
# grow harder (the pattern table's tiers: simple strokes, corners, then closed and crossing
# figures), and in the first quarter notes that follow the previous one too closely are skipped, so
# each song starts gently and gets denser.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
author="${1:-${GLYPHRUN_AUTHOR:-$root/build/release/bin/glyphrun-author}}"
content="${2:-$root/content}"
levels="$content/Resources/Levels"
run() { "$author" "$@" --content-dir "$content"; }

# The shapes' difficulty tiers live in the game's pattern table (game/core/patterns.cpp).
tier1="$(run shapes --tier 1)"
tier2="$(run shapes --tier 2)"
tier3="$(run shapes --tier 3)"

# make SONG TAB COIN_LINES PHRASE_SECONDS WARMUP_GAP "POOL 1" "POOL 2" "POOL 3"
#   the three pools serve the first, second and last third of the song.
make() {
  local song=$1 tab=$2 coins=$3 phrase=$4 gap=$5 pool1=$6 pool2=$7 pool3=$8
  run generate "$song.mid" --tab "$tab" --lines 0,1,2,3,4 --out "$song" --force >/dev/null
  rm -f "$levels/$song.txt.bak-"*
  if [ -n "$coins" ]; then run coins "$song" --lines "$coins" >/dev/null; fi

  # One `set` per shape and one for the skips: index lists from the level's own listing.
  run show "$song" | awk -v phrase="$phrase" -v gap="$gap" -v p1="$pool1" -v p2="$pool2" -v p3="$pool3" '
    $1 ~ /^[0-9]+$/ { n++; idx[n] = $1; t[n] = $2; line[n] = $3; shape[n] = $4; if ($2 > end) end = $2 }
    END {
      na = split(p1, a); nb = split(p2, b); nc = split(p3, c)
      # Time order, to space out the start.
      for (i = 1; i <= n; i++) order[i] = i
      for (i = 2; i <= n; i++) { k = order[i]; j = i - 1
        while (j > 0 && t[order[j]] > t[k]) { order[j + 1] = order[j]; j-- } order[j + 1] = k }
      last = -100
      for (r = 1; r <= n; r++) { i = order[r]
        if (shape[i] == "COIN") continue
        if (t[i] < end / 4 && t[i] - last < gap) { skips = skips (skips == "" ? "" : ",") idx[i]; continue }
        last = t[i]
      }
      for (i = 1; i <= n; i++) {
        if (shape[i] == "COIN") continue
        third = int(3 * t[i] / (end + 0.001))
        if (third == 0) { size = na; pool = "a" } else if (third == 1) { size = nb; pool = "b" } else { size = nc; pool = "c" }
        k = (line[i] + int(t[i] / phrase)) % size + 1
        s = (pool == "a") ? a[k] : (pool == "b") ? b[k] : c[k]
        list[s] = list[s] (list[s] == "" ? "" : ",") idx[i]
      }
      for (s in list) print "shape", s, list[s]
      if (skips != "") print "skip", "-", skips
    }' | while read -r kind shape indices; do
      if [ "$kind" = shape ]; then run set "$song" "$indices" --shape "$shape" >/dev/null
      else run set "$song" "$indices" --skip true >/dev/null; fi
    done
  run show "$song" | tail -2
}

# Divevidav (easy): the Medium chart, the top line as coins, simple strokes growing into corners.
make Divevidav Medium 4 9.6 1.6 "$tier1" "$tier1 L_DOWN L_INVERTED" "$tier2"
# Vidodi Quennaro (medium): the Hard chart, the bottom line as coins.
make Vidodi_Quennaro Hard 0 8 1.2 "$tier1 SEVEN" "$tier2" "$tier2 Z U"
# Accord Quennaro (hard): the Expert chart, coins on the bottom line, corners into crossings.
make Accord_Quennaro Expert 0 7.3 1.0 "$tier2" "$tier2 $tier3" "$tier3"
# Orsolina Drift (easy, slow): the Medium chart, the top line as coins, like the first song.
make Orsolina_Drift Medium 4 10.9 1.6 "$tier1" "$tier1 L_DOWN L_INVERTED" "$tier2"
# Kelvara Dusk (medium, funk): the Hard chart, the bottom line as coins.
make Kelvara_Dusk Hard 0 8.9 1.2 "$tier1 SEVEN" "$tier2" "$tier2 Z U"
# Tamburo Vesk (hard, fast): the Expert chart, coins on the bottom line, corners into crossings.
make Tamburo_Vesk Expert 0 6.4 1.0 "$tier2" "$tier2 $tier3" "$tier3"
