#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, libFuzzer and the address and undefined-behaviour
# sanitizers into build-fuzz/, then runs each one for SECONDS (default 60) on a copy of its seed
# corpus, so the corpus in the tree does not grow; as many run at once as there are processors.
# Prints the executions and executions per second of every target and exits non-zero when any
# target crashed; the input that did it is kept under build-fuzz/crashes/<target>/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 20 profile_file intel_hex
#   FUZZ_RUNS=1000000 scripts/fuzz.sh 600     stop each target after that many executions too
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
seconds=${1:-60}
shift || true
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}

# Line tables only: a crash's stack still names file and line.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
      -DZELVO_FUZZ=ON -DZELVO_BUILD_GUI=OFF -DZELVO_BUILD_TESTS=OFF -DZELVO_WERROR=ON \
      $ZELVO_CACHE_ARGS >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target zelvo_fuzz >/dev/null
bash scripts/slowest-units.sh "$BUILD_DIR" 5
bash scripts/unity-collisions.sh "$BUILD_DIR"

# Longest input per target: somewhat above the largest input the parser reads as a whole.
max_len() {
    case "$1" in
        profile_file) echo 1024 ;;        # header and seven records: 608 bytes
        settings_area) echo 2049 ;;       # board selector and a 2048-byte area
        settings_write) echo 6000 ;;      # area, board block and the seven sets' slots
        elf_image | image_coding) echo 40000 ;;  # the sample ELF files are 31 KB
        sim_state) echo 40000 ;;          # a family U board's state is 35 KB
        report_descriptor | usb_strings) echo 1024 ;;
        settings_text) echo 4096 ;;       # a dump of two sets is 1.5 KB, of all seven 5.7 KB
        backup_files) echo 4200 ;;        # both files are read up to 4096 bytes
        *) echo 8192 ;;
    esac
}

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for source in tests/fuzz/*_fuzz.cpp; do
        name=$(basename "$source" _fuzz.cpp)
        targets+=("$name")
    done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
extra=()
if [ -n "${FUZZ_RUNS:-}" ]; then
    extra+=("-runs=$FUZZ_RUNS")
fi

# Where a target's crashing input and log are kept.
Artifacts() {
    echo "$BUILD_DIR/crashes/$1/"
}

# Runs one target on a copy of its corpus; leaves its log, its exit status and its processor time
# in the work folder.
FuzzOne() {
    local target=$1 corpus="$work/corpus/$1" artifacts status=0
    artifacts=$(Artifacts "$target")
    mkdir -p "$corpus" "$artifacts"
    cp -r "tests/fuzz/corpus/$target/." "$corpus/"
    { time "$BUILD_DIR/bin/fuzz_$target" "$corpus" -max_total_time="$seconds" \
            -max_len="$(max_len "$target")" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$artifacts" "${extra[@]}" >"$work/$target.log" 2>&1 ||
        status=$?; } 2>"$work/$target.time"
    echo "$status" >"$work/$target.status"
}

# The targets run side by side, one per processor (FUZZ_JOBS to change that); each still has its
# SECONDS to itself.
TIMEFORMAT='%U %S'
jobs=${FUZZ_JOBS:-$(nproc)}
for target in "${targets[@]}"; do
    while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    FuzzOne "$target" &
done
wait

failed=()
# exec/s is over the wall-clock time; with other work on the machine the executions per second
# of processor time (cpu exec/s) tell the target's own speed.
printf '%-18s %12s %10s %14s  %s\n' target executions exec/s "cpu exec/s" result
for target in "${targets[@]}"; do
    log="$work/$target.log"
    artifacts=$(Artifacts "$target")
    result=ok
    if [ "$(cat "$work/$target.status" 2>/dev/null || echo missing)" != 0 ]; then
        result="CRASH (input and log in $artifacts)"
        cp "$log" "$artifacts/fuzz.log"
        failed+=("$target")
    fi
    executions=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
    cpu_rate=$(awk -v n="${executions:-0}" '{ t = $1 + $2; print (t > 0 ? int(n / t) : "?") }' \
                   "$work/$target.time")
    printf '%-18s %12s %10s %14s  %s\n' "$target" "${executions:-?}" "${rate:-?}" "$cpu_rate" \
           "$result"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: crashed: ${failed[*]}" >&2
    exit 1
fi
