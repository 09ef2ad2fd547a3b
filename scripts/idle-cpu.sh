#!/usr/bin/env bash
# Measures how much of one core the configurator window uses while nothing happens, with a
# simulated board attached and without one. Needs a build (scripts/build.sh) and xvfb-run.
#   bash scripts/idle-cpu.sh [SECONDS]      (default 30 per measurement)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
program=build/bin/zelvo-config
[ -x "$program" ] || { echo "idle-cpu.sh: $program is missing; run scripts/build.sh" >&2; exit 1; }

# Prints the CPU share of "$@" over $seconds. The question a board with old firmware is asked
# at start is declined first (Escape), so that the board is polled as in everyday use.
measure() {
    "$@" >/dev/null 2>&1 &
    local pid=$! ticks0 ticks1 start end stat
    sleep 4
    xdotool key Escape
    sleep 2
    read -r -a stat </proc/$pid/stat
    ticks0=$((stat[13] + stat[14]))
    start=$(date +%s%N)
    sleep "$seconds"
    read -r -a stat </proc/$pid/stat
    ticks1=$((stat[13] + stat[14]))
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v t="$((ticks1 - ticks0))" -v hz="$(getconf CLK_TCK)" -v ns="$((end - start))" \
        'BEGIN { printf "%.2f %%\n", 100 * t / hz / (ns / 1e9) }'
}

if [ "${ZELVO_IDLE_INNER:-}" != 1 ]; then
    export ZELVO_IDLE_INNER=1 NO_AT_BRIDGE=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$seconds"
fi
echo "idle, simulated board U: $(measure "$program" --simulate U)"
echo "idle, no board:          $(measure "$program")"
