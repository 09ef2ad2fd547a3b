#!/usr/bin/env bash
# Times zelvo-cli's long operations against simulated boards on the real clock, each transfer
# taking 1 ms as on a full-speed bus, and compares them with their floor: the waits the
# operation mandates plus one latency per transfer. Then the window's start: the times from the
# process's start until its main window is mapped (cold-ms, map-ms) and until it has painted
# itself (cold-paint-ms, paint-ms), its private memory and its idle CPU share with a board and
# without.
# Not a test; needs a build (made with scripts/build.sh when missing) and, for the window,
# xvfb-run, xdotool, xprop and python3. Nothing is written outside a temporary folder.
#   bash scripts/bench.sh [IDLE_SECONDS]      (default 5 per idle measurement)
# ZELVO_BENCH_BOARDS (default "R U B") names the boards, ZELVO_BENCH_RUNS (default 3) how often
# each operation runs (the table shows the run of median wall time); ZELVO_BENCH_CLI and
# ZELVO_BENCH_CONFIG time another build of zelvo-cli and zelvo-config.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-5}
cli=${ZELVO_BENCH_CLI:-$root/build/bin/zelvo-cli}
config=${ZELVO_BENCH_CONFIG:-$root/build/bin/zelvo-config}
boards=${ZELVO_BENCH_BOARDS:-R U B}
runs=${ZELVO_BENCH_RUNS:-3}
latency_ms=1

if [ "${ZELVO_BENCH_INNER:-}" != 1 ]; then
    if [ ! -x "$cli" ] || [ ! -x "$config" ]; then
        bash "$root/scripts/build.sh"
    fi
fi

now_ns() { date +%s%N; }

# --- zelvo-cli ------------------------------------------------------------------------------

# Runs one operation and prints its table row: reports out/in, strings, the waits the program
# mandated, the board's time-outs, the floor, the wall time of the whole process, the session's
# time on the board's clock, the process's CPU time and the ratios of wall and session time to
# the floor. The floor counts every transfer (reports and strings) at the latency.
run_operation() {
    local board=$1 state=$2 err=$3
    shift 3
    local times stats status=0
    times=$(
        TIMEFORMAT='%R %U %S'
        { time "$cli" --simulate "$board" --sim-real-time --sim-latency "$latency_ms" --sim-stats \
            --sim-state "$state" "$@" >/dev/null 2>"$err"; } 2>&1
    ) || status=$?
    if [ "$status" != 0 ]; then
        echo "bench.sh: zelvo-cli $* on board $board failed:" >&2
        cat "$err" >&2
        exit 1
    fi
    stats=$(grep '^sim-stats: ' "$err" | tail -n 1)
    [ -n "$stats" ] || { echo "bench.sh: no sim-stats line from $*" >&2; exit 1; }
    awk -v board="$board" -v times="$times" -v latency="$latency_ms" -v line="$stats" '
        BEGIN {
            n = split(line, fields, /[ =]/)
            for (i = 2; i < n; i += 2) { v[fields[i]] = fields[i + 1] }
            split(times, t, " ")
            transfers = v["reports-out"] + v["reports-in"] + v["strings"]
            floor = v["program-waits-ms"] + v["board-timeouts-ms"] + transfers * latency
            wall = t[1] * 1000
            printf "%-5s %6d %6d %7d %8d %10d %8d %8.0f %10d %6.0f %7.3f %7.3f\n", board,
                   v["reports-out"], v["reports-in"], v["strings"], v["program-waits-ms"],
                   v["board-timeouts-ms"], floor, wall, v["elapsed-ms"], (t[2] + t[3]) * 1000,
                   (floor > 0 ? wall / floor : 0), (floor > 0 ? v["elapsed-ms"] / floor : 0)
        }'
}

print_header() {
    echo
    echo "== $1 (latency $latency_ms ms per transfer, real clock)"
    printf "%-5s %6s %6s %7s %8s %10s %8s %8s %10s %6s %7s %7s\n" board out in strings \
        waits-ms timeout-ms floor-ms wall-ms session-ms cpu-ms ratio s-ratio
}

# Each round starts from boards fresh from the factory: read (keeping the profiles in a file),
# write that file back, total clear, firmware update. A row shows the round of median wall time.
bench_cli() {
    local work=$1 round board operation state profile err
    for round in $(seq "$runs"); do
        for board in $boards; do
            state="$work/round$round-$board.sim"
            profile="$work/round$round-$board.dat"
            err="$work/err.txt"
            run_operation "$board" "$state" "$err" read -o "$profile" >>"$work/rows-read-$board"
            run_operation "$board" "$state" "$err" write "$profile" --yes \
                >>"$work/rows-write-$board"
            run_operation "$board" "$state" "$err" total-clear --yes \
                >>"$work/rows-total-clear-$board"
            run_operation "$board" "$state" "$err" update-firmware --yes \
                >>"$work/rows-update-firmware-$board"
        done
    done
    for operation in read write total-clear update-firmware; do
        print_header "$operation"
        for board in $boards; do
            sort -n -k 8 "$work/rows-$operation-$board" | sed -n "$(((runs + 1) / 2))p"
        done
    done
    echo
    echo "floor = waits + time-outs + (out + in + strings) x $latency_ms ms; wall = the whole"
    echo "process; session = from opening the board session to its end; cpu = user + system;"
    echo "ratio = wall / floor; s-ratio = session / floor (without the process's start and end);"
    echo "each row the median of $runs runs by wall time"
}

# --- the window -----------------------------------------------------------------------------

# The main window's title starts so; a message box the program shows is not the window.
main_title="Zelvo Parachute"

# Microseconds since the epoch, without starting a process.
now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

# Reports, from the X server's own events, "map TIME WINDOW" as a top-level window of the display
# maps and "paint TIME WINDOW" when the program's first drawing reaches that window's pixels
# (XDamage): the toolkit draws a whole frame off the screen and puts it on in one go, so that is
# when the window shows what the program drew. The window's own background, which the server puts
# in as it maps the window, is not the program's drawing. "ready" follows every change of a root
# window property: a change made after starting this shows when it is listening. TIME is in
# microseconds since the epoch.
watch_windows() {
    python3 - <<'PYTHON'
import ctypes, time

x = ctypes.CDLL("libX11.so.6")
damage = ctypes.CDLL("libXdamage.so.1")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 2
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
SUBSTRUCTURE_NOTIFY, PROPERTY_CHANGE = 1 << 19, 1 << 22
MAP_NOTIFY, PROPERTY_NOTIFY, RAW_RECTANGLES = 19, 28, 0
BACKGROUND_US = 1000

display = None
for _ in range(50):  # a display just started may not take connections yet
    display = x.XOpenDisplay(None)
    if display:
        break
    time.sleep(0.1)
events, errors = ctypes.c_int(), ctypes.c_int()
if not display or not damage.XDamageQueryExtension(display, events, errors):
    raise SystemExit("no X display with the DAMAGE extension")
x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY | PROPERTY_CHANGE)
x.XFlush(display)
event = (ctypes.c_ulong * 24)()
mapped = {}  # window: (map time, damage handle)
while True:
    x.XNextEvent(display, event)
    at = int(time.time() * 1e6)
    kind = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0]
    if kind == MAP_NOTIFY:
        window = event[5]
        mapped[window] = (at, damage.XDamageCreate(display, window, RAW_RECTANGLES))
        x.XFlush(display)
        print("map", at, hex(window), flush=True)
    elif kind == PROPERTY_NOTIFY:
        print("ready", flush=True)
    elif kind == events.value and event[4] in mapped:
        window = event[4]
        mappedAt, handle = mapped[window]
        if at - mappedAt >= BACKGROUND_US:
            damage.XDamageDestroy(display, handle)
            x.XFlush(display)
            del mapped[window]
            print("paint", at, hex(window), flush=True)
PYTHON
}

# Starts watch_windows on file descriptor $windows and waits until it listens.
start_watching_windows() {
    local line
    exec {windows}< <(watch_windows)
    watcher_pid=$!
    for _ in $(seq 1 100); do
        xprop -root -f _ZELVO_BENCH 8s -set _ZELVO_BENCH ready
        if read -r -t 0.1 line <&"$windows" && [ "$line" = ready ]; then
            return 0
        fi
    done
    echo "bench.sh: the display's windows cannot be watched (python3, X DAMAGE)" >&2
    exit 1
}

# Starts the window with "$@" and sets map_ms and paint_ms to the times from the process's start
# until its main window was mapped and until it was painted, then ends it. Its pid is left in
# $window_pid when asked to keep it running. The times come from the X server's events, to the
# millisecond: nothing polls the display and takes the processor from the program measured (and
# xdotool's --sync looks only twice a second).
start_window() {
    local keep=$1 start pid what at window
    shift
    start=$(now_us)
    "$config" "$@" >/dev/null 2>&1 &
    pid=$!
    window_id=
    paint_ms=
    while [ -z "$paint_ms" ]; do
        if ! read -r -t 60 what at window <&"$windows"; then
            echo "bench.sh: no window \"$main_title\" from $config $*" >&2
            exit 1
        fi
        # Message boxes and other programs' windows are not it.
        if [ "$what" = map ] && [ -z "$window_id" ] &&
            [ "$(xdotool getwindowpid "$window" 2>/dev/null)" = "$pid" ] &&
            [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$main_title"* ]]; then
            map_ms=$(((at - start) / 1000))
            window_id=$((window))
        elif [ "$what" = paint ] && [ -n "$window_id" ] && [ $((window)) = "$window_id" ]; then
            paint_ms=$(((at - start) / 1000))
        fi
    done
    window_pid=$pid
    if [ "$keep" != keep ]; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    fi
}

# Starts the window with "$@" once to fill the caches of a fresh home (those times are "cold"),
# then again: prints the times until its main window is mapped and until it is painted and, as scripts/idle-cpu.sh does,
# declines the question a board with old firmware is asked, lets it settle and prints its CPU
# share over $seconds and its private memory.
bench_window() {
    local label=$1 cold cold_paint pid name ticks0 ticks1 t0 t1 stat rss
    shift
    start_window stop "$@"
    cold=$map_ms
    cold_paint=$paint_ms
    start_window keep "$@"
    pid=$window_pid
    name=$(xdotool getwindowname "$window_id" 2>/dev/null || true)
    sleep 4
    xdotool key Escape
    sleep 2
    read -r -a stat </proc/$pid/stat
    ticks0=$((stat[13] + stat[14]))
    t0=$(now_ns)
    sleep "$seconds"
    read -r -a stat </proc/$pid/stat
    ticks1=$((stat[13] + stat[14]))
    t1=$(now_ns)
    rss=$(awk '/^RssAnon:/ { print $2 " " $3 }' /proc/$pid/status)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v label="$label" -v cold="$cold" -v map="$map_ms" -v t="$((ticks1 - ticks0))" \
        -v hz="$(getconf CLK_TCK)" -v ns="$((t1 - t0))" -v rss="$rss" -v name="$name" \
        -v coldpaint="$cold_paint" -v paint="$paint_ms" \
        'BEGIN { printf "%-24s %8d %8d %12s %8.2f %% %13d %8d   %s\n", label, cold, map, rss,
                        100 * t / hz / (ns / 1e9), coldpaint, paint, name }'
}

if [ "${ZELVO_BENCH_INNER:-}" = 1 ]; then
    cd "$ZELVO_BENCH_WORK"
    echo
    echo "== zelvo-config under Xvfb (idle over $seconds s)"
    printf "%-24s %8s %8s %12s %10s %13s %8s   %s\n" run cold-ms map-ms RssAnon idle-cpu \
        cold-paint-ms paint-ms "first window"
    start_watching_windows
    bench_window "simulated board U" --simulate U
    bench_window "simulated bus, no board" --simulate none
    kill "$watcher_pid" 2>/dev/null || true
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/state" "$work/config" "$work/cache"
# The programs keep nothing in the user's home: whatever they write goes to the temporary folder.
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" \
    XDG_CACHE_HOME="$work/cache"
cd "$work"
bench_cli "$work"
ZELVO_BENCH_INNER=1 ZELVO_BENCH_WORK="$work" NO_AT_BRIDGE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/scripts/bench.sh" "$seconds"
