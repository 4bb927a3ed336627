#!/usr/bin/env bash
# The built-in songs' music for the page: rendered by the desktop's glyphrun-webmusic (the .pcm,
# the song cache's format, stays: what the command line under node plays and what the browser test
# compares the page's decoded music with), then compressed to MP3 by lame. lame's info tag carries
# the encoder's delay and padding, which the browsers' decoders remove, so the decoded music starts
# at the song's sample 0. Usage: make_music.sh NATIVE_BIN OUT_DIR [SONG.mid ...] (default: every song)
set -euo pipefail
bin=${1:?native bin folder} out=${2:?music folder}
shift 2
command -v lame >/dev/null || { echo "make_music.sh: no lame on the PATH (scripts/setup installs it)" >&2; exit 1; }
mkdir -p "$out"
"$bin/glyphrun-webmusic" --wav "$out" "$@" >/dev/null
# VBR around 130 kbit/s: about 2 MB a minute of music.
find "$out" -name 'music-*.wav' -print0 | xargs -0 -r -n 1 -P "${JOBS:-2}" sh -c '
  mp3=${1%.wav}.mp3
  [ -s "$mp3" ] || { lame --quiet -V 5 "$1" "$mp3.tmp" && mv "$mp3.tmp" "$mp3"; } && rm -f "$1"' sh
