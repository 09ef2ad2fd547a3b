#!/usr/bin/env bash
# Builds the Debian package dist/zelvo-config_<version>_<arch>.deb from the normal build
# (scripts/build.sh, in build/ unless DEB_BUILD_DIR says otherwise), which already has Debian's
# hardening flags: installed under /usr and packed by CPack, which asks dpkg-shlibdeps for the
# dependencies of what the programs link. After scripts/test.sh's own build this only packs.
# Prints the package's path on standard output, the build's lines on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DEB_BUILD_DIR:-build}
version=$(sed -n 's/^project(zelvo_config VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package-deb.sh: no version in CMakeLists.txt" >&2; exit 1; }
package="dist/zelvo-config_${version}_$(dpkg --print-architecture).deb"

source scripts/source-date.sh
BUILD_DIR=$BUILD_DIR bash scripts/build.sh >&2
rm -f "$package"
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
[ -f "$package" ] || { echo "package-deb.sh: CPack made no $package" >&2; exit 1; }
echo "$package"
