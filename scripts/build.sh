#!/usr/bin/env bash
# Configures and builds zelvo-config into build/ (programs in build/bin/), or into BUILD_DIR.
# This build is also the one the Debian package is made of (scripts/package-deb.sh): it takes
# Debian's hardening flags for packages (fortified, stack-protected, read-only relocations bound
# at start), so the programs the tests run are the programs that are shipped.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
source scripts/source-date.sh
BUILD_DIR=${BUILD_DIR:-build}

# The checkout's own path is left out of the flags, so that another clone reuses the compiler
# cache; the stripped programs in the package carry no source paths anyway.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cxxflags="$CPPFLAGS ${CXXFLAGS//-ffile-prefix-map=$PWD=./}"

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS" \
      $ZELVO_CACHE_ARGS \
      ${ZELVO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
