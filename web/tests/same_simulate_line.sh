#!/usr/bin/env bash
# The web build, run under node, plays shipped songs with a bot to the same simulate line as the
# desktop's glyphrun (all but wall_seconds). Usage: same_simulate_line.sh NATIVE_BUILD WEB_BUILD
set -uo pipefail
native=${1:?native build folder}/bin
web=${2:?web build folder}/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The songs' music as the web build finds it: rendered ahead by the desktop's tool.
songs=(Divevidav Vidodi_Quennaro)
for s in "${songs[@]}"; do
  "$native/glyphrun-webmusic" "$work/music" "content/StreamingAssets/$s.mid" >/dev/null || exit 1
done

# key | arguments after the song
cases=(
  "Level01|--bot perfect"
  "Level01|--bot random --seed 7"
  "Vidodi_Quennaro|--bot perfect"
  "Vidodi_Quennaro|--bot miss-all --revive always"
)
passed=0 failed=0 n=0
for c in "${cases[@]}"; do
  key=${c%%|*} args=${c#*|}
  n=$((n + 1))
  # shellcheck disable=SC2086
  want=$("$native/glyphrun" simulate --song "$key" $args --data-dir "$work/native$n" 2>/dev/null | sed 's/"wall_seconds":[0-9.e+-]*,//')
  # shellcheck disable=SC2086
  got=$(GLYPHRUN_MUSIC_DIR="$work/music" timeout 300 node --no-experimental-fetch "$web/glyphrun.js" simulate \
          --song "$key" $args --data-dir "$work/web$n" 2>"$work/web$n.err" | sed 's/"wall_seconds":[0-9.e+-]*,//')
  if [ -n "$want" ] && [ "$want" = "$got" ]; then
    passed=$((passed + 1))
    echo "ok: $key $args"
  else
    failed=$((failed + 1))
    echo "FAILED: $key $args"
    echo "  desktop: $want"
    echo "  web:     $got"
    sed 's/^/  web stderr: /' "$work/web$n.err"
  fi
done
# A desktop's replay file plays under node to the desktop's own replay line (gzip read by the web's packing).
"$native/glyphrun" simulate --song Level01 --bot random --seed 3 --record "$work/run.replay" --data-dir "$work/rec" >/dev/null 2>&1
want=$("$native/glyphrun" replay "$work/run.replay" --data-dir "$work/rn" 2>/dev/null | sed 's/"wall_seconds":[0-9.e+-]*,//')
got=$(GLYPHRUN_MUSIC_DIR="$work/music" timeout 300 node --no-experimental-fetch "$web/glyphrun.js" replay "$work/run.replay" \
        --data-dir "$work/rw" 2>/dev/null | sed 's/"wall_seconds":[0-9.e+-]*,//')
if [ -n "$want" ] && [ "$want" = "$got" ]; then
  passed=$((passed + 1))
  echo "ok: a desktop's replay under node"
else
  failed=$((failed + 1))
  printf 'FAILED: a desktop replay under node\n  desktop: %s\n  web:     %s\n' "$want" "$got"
fi
echo "web simulate: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
