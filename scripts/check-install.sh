#!/usr/bin/env bash
# Checks the Linux installation: builds the Debian package (scripts/package-deb.sh), installs the
# same build with `cmake --install` under a prefix and with DESTDIR, and checks that every file is
# where the desktop and udev look for it; validates the desktop entry, the AppStream metainfo and
# the package (lintian: no errors), then runs the programs unpacked from the package.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DEB_BUILD_DIR:-build}
export DEB_BUILD_DIR=$BUILD_DIR
package=$(bash scripts/package-deb.sh)
app_id=$(sed -n 's/^ZELVO_APP_ID:STRING=//p' "$BUILD_DIR/CMakeCache.txt")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
Fail() {
    echo "check-install: $*" >&2
    failures=$((failures + 1))
}

# Every file the installation must hold, below the prefix.
expected=(
    bin/zelvo-config
    bin/zelvo-cli
    lib/udev/rules.d/70-zelvo-config.rules
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    share/icons/hicolor/scalable/apps/zelvo-config.svg
    share/icons/hicolor/48x48/apps/zelvo-config.png
    share/icons/hicolor/128x128/apps/zelvo-config.png
    share/icons/hicolor/256x256/apps/zelvo-config.png
    share/man/man1/zelvo-config.1.gz
    share/man/man1/zelvo-cli.1.gz
    share/doc/zelvo-config/copyright
)
CheckTree() {
    local root=$1 what=$2 file
    for file in "${expected[@]}"; do
        [ -f "$root/$file" ] || Fail "$what: $file is missing"
    done
    for file in bin/zelvo-config bin/zelvo-cli; do
        [ -x "$root/$file" ] || Fail "$what: $file is not executable"
    done
}

echo "== cmake --install --prefix"
cmake --install "$BUILD_DIR" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . -type f | sort)
CheckTree "$work/prefix" "--prefix"

echo "== DESTDIR (prefix /usr)"
DESTDIR="$work/destdir" cmake --install "$BUILD_DIR" --prefix /usr >/dev/null
CheckTree "$work/destdir/usr" "DESTDIR"
[ "$(cd "$work/destdir" && ls)" = usr ] || Fail "DESTDIR: something was installed outside /usr"
# The rule's ids are checked against the discovery table by the tests (linux_install_files_test).
grep -c 'TAG+="uaccess"' "$work/destdir/usr/lib/udev/rules.d/70-zelvo-config.rules" |
    sed 's/^/udev rule lines with uaccess: /'
for size in 48 128 256; do
    png="$work/destdir/usr/share/icons/hicolor/${size}x$size/apps/zelvo-config.png"
    file "$png" | grep "$size x $size" >/dev/null || Fail "icon $png is not $size x $size"
done

echo "== desktop-file-validate"
desktop-file-validate "$work/destdir/usr/share/applications/$app_id.desktop" || Fail "desktop entry"

echo "== appstreamcli validate"
appstreamcli validate --no-net --explain "$work/destdir/usr/share/metainfo/$app_id.metainfo.xml" ||
    Fail "metainfo"
# The tree as a software centre reads it: the metainfo's launchable finds the desktop entry.
appstreamcli validate-tree --no-net "$work/destdir" || Fail "metainfo and desktop entry together"

echo "== lintian $package"
# Errors fail the check; today the package has no warnings. Shown, and accepted: the information
# tag binary-has-unneeded-section (.comment), since CPack strips the programs with plain `strip`,
# which keeps the compiler's version note that dh_strip would remove; it costs a few bytes.
lintian --fail-on error --display-info "$package" || Fail "lintian reported errors"

echo "== $package"
dpkg-deb --field "$package"
dpkg-deb --contents "$package"
dpkg -x "$package" "$work/unpacked"
cli="$work/unpacked/usr/bin/zelvo-cli"
"$cli" --version || Fail "zelvo-cli --version from the package failed"
(cd "$work" && "$cli" --simulate U version) || Fail "zelvo-cli from the package failed"
# The window program needs a display; that it starts at all shows its libraries are there.
config="$work/unpacked/usr/bin/zelvo-config"
if ldd "$config" "$cli" | grep 'not found'; then
    Fail "the packaged programs miss libraries"
fi
status=0
(cd "$work" && "$config" -c >/dev/null 2>&1) || status=$?
[ "$status" -eq 2 ] || Fail "zelvo-config -c without a file ended with $status, not 2"

if [ "$failures" -gt 0 ]; then
    echo "check-install: $failures failure(s)" >&2
    exit 1
fi
echo "check-install: all good"
