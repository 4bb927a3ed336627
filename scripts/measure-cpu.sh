#!/usr/bin/env bash
# measure-cpu.sh: the game's CPU use on one screen, from the process's own CPU time (user + system,
# every thread) over a stretch of wall time after the screen has settled. Run under a display
# (xvfb-run -a scripts/measure-cpu.sh ...). Prints the share of one core.
#   scripts/measure-cpu.sh GLYPHRUN SETTLE_SECONDS MEASURE_SECONDS [glyphrun play options...]
set -euo pipefail
bin=$1 settle=$2 measure=$3
shift 3
"$bin" play --quit-after $((settle + measure + 5)) "$@" >/dev/null 2>&1 &
pid=$!
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
sleep "$settle"
a=$(ticks)
sleep "$measure"
b=$(ticks)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$measure" 'BEGIN { printf "%.1f%% of one core\n", 100 * (b - a) / hz / s }'
