#!/usr/bin/env bash
# The Windows side: installs what the cross build needs, builds the Windows libraries once (cached
# outside the tree), cross-builds both programs and the core tests for 64-bit Windows into
# build-windows/, and runs the tests and the programs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
bash scripts/setup.sh --windows
started=$SECONDS
deps=$(bash scripts/windows-deps.sh | tail -n 1)
echo "windows libraries: $((SECONDS - started)) s" >&2
source scripts/wine-env.sh
jobs=$(nproc)
BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}

started=$SECONDS
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
      -DZELVO_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DZELVO_WERROR=ON \
      $ZELVO_CACHE_ARGS >/dev/null
cmake --build "$BUILD_DIR" -j "$jobs"
echo "windows build: $((SECONDS - started)) s" >&2
bash scripts/slowest-units.sh "$BUILD_DIR"
bash scripts/unity-collisions.sh "$BUILD_DIR"

started=$SECONDS
# Verbose, so the suite's own closing lines are in the log.
(cd "$BUILD_DIR" && ctest --output-on-failure -V)

# The command-line program against a simulated board: a profile read into a file and shown.
smoke=$(mktemp -d)
trap 'rm -rf "$smoke"' EXIT
program=$(realpath "$BUILD_DIR/bin/zelvo-cli.exe")
(cd "$smoke" && wine "$program" --simulate R read -o x.dat && wine "$program" show x.dat | head -n 4)

# The window program on a simulated board, in a virtual X server large enough for 200 %: at
# 100, 150 and 200 % scaling its window must paint in full; the screenshots are kept for a look.
mkdir -p "$BUILD_DIR/screenshots"
xvfb-run -a -s "-screen 0 2560x1600x24" bash scripts/windows-window-smoke.sh \
    "$(realpath "$BUILD_DIR/bin/zelvo-config.exe")" "$(realpath "$BUILD_DIR/screenshots")"
echo "windows tests: $((SECONDS - started)) s" >&2
bash scripts/windows-planted-dll.sh "$BUILD_DIR"

# The programs' resources read back; the zip and the installer a Windows user downloads (the
# script checks that only Windows' own DLLs are imported); the installer installed, upgraded and
# removed under Wine, and signing with a throw-away certificate.
started=$SECONDS
bash scripts/windows-resources-check.sh "$BUILD_DIR"
packages=$(bash scripts/package-windows.sh)
unzip -l "$(head -n 1 <<<"$packages")"
bash scripts/windows-msi-check.sh "$BUILD_DIR"
echo "windows packages: $((SECONDS - started)) s" >&2
