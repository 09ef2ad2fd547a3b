#!/usr/bin/env bash
# Builds the Debian package dist/zelvo-config_<version>_<arch>.deb: a release build in its own
# folder (build-deb/ unless DEB_BUILD_DIR says otherwise) with Debian's hardening flags, installed
# under /usr and packed by CPack, which asks dpkg-shlibdeps for the dependencies of what the
# programs link. Prints the package's path on standard output, the build's lines on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
BUILD_DIR=${DEB_BUILD_DIR:-build-deb}
version=$(sed -n 's/^project(zelvo_config VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package-deb.sh: no version in CMakeLists.txt" >&2; exit 1; }
package="dist/zelvo-config_${version}_$(dpkg --print-architecture).deb"

# The dates in the package are the last commit's, so the same sources give the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

# Debian's flags for packages: fortified, stack-protected, read-only relocations bound at start.
# CMake takes CFLAGS, CXXFLAGS and LDFLAGS from the environment on the first configure only.
# The checkout's own path is left out of the flags, so that another clone reuses the compiler
# cache; the stripped programs carry no source paths anyway.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
CXXFLAGS="$CPPFLAGS ${CXXFLAGS//-ffile-prefix-map=$PWD=./}"
export CXXFLAGS LDFLAGS

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DZELVO_BUILD_TESTS=OFF $ZELVO_CACHE_ARGS ${ZELVO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" >&2
rm -f "$package"
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
[ -f "$package" ] || { echo "package-deb.sh: CPack made no $package" >&2; exit 1; }
echo "$package"
