#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the normal build with
# warnings as errors, then the core and its tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Linux installation and the Debian package, packed from the
# normal build (scripts/check-install.sh), then every fuzz target for 20 seconds, then the Windows
# build with its tests under Wine (scripts/test-windows.sh). Each build prints its slowest files
# (scripts/slowest-units.sh) and each stage's time is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
jobs=$(nproc)

timings=()
# Runs one stage of the test command and notes how long it took.
Stage() {
    local name=$1 started=$SECONDS
    shift
    "$@"
    timings+=("$(printf '%-28s %5d s' "$name" $((SECONDS - started)))")
}

LinuxBuildAndTests() {
    ZELVO_CMAKE_ARGS="-DZELVO_WERROR=ON" BUILD_DIR=build bash scripts/build.sh
    bash scripts/slowest-units.sh build
    bash scripts/unity-collisions.sh build
    (cd build && ctest --output-on-failure -j "$jobs")
}

SanitizerBuildAndTests() {
    # Line tables (-g1) are all the sanitizers' reports need to name the file and line. The
    # programs are not position-independent: the sanitizers describe every global and string
    # literal with pointers, over a million of them, which a position-independent program
    # relocates at each start, and the tests start the programs thousands of times.
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" \
          -DCMAKE_CXX_FLAGS=-fno-pie -DCMAKE_EXE_LINKER_FLAGS=-no-pie \
          -DZELVO_WERROR=ON -DZELVO_SANITIZE=ON -DZELVO_BUILD_GUI=OFF $ZELVO_CACHE_ARGS >/dev/null
    cmake --build build-asan -j "$jobs"
    bash scripts/slowest-units.sh build-asan
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest --output-on-failure -j "$jobs")
}

Stage "setup" bash scripts/setup.sh
Stage "linux build and tests" LinuxBuildAndTests
Stage "sanitizer build and tests" SanitizerBuildAndTests
Stage "linux install and package" bash scripts/check-install.sh
Stage "fuzzing" bash scripts/fuzz.sh 20
Stage "windows" bash scripts/test-windows.sh

echo "stage times:"
printf '  %s\n' "${timings[@]}"
