#!/usr/bin/env bash
# Packs the Windows build (scripts/test-windows.sh builds it into build-windows/) into dist/:
#   zelvo-config-<version>-windows-x86_64.zip  both programs, statically linked and stripped, the
#                                              README and the licence texts of everything linked in
#   zelvo-config-<version>-windows-x86_64.msi  the installer of the same files (wixl): Program
#                                              Files, a Start-menu entry, an uninstall entry, and it
#                                              replaces an older version in place
# Refuses programs that import anything but Windows' own DLLs, since both must run on a bare
# Windows. Prints the zip's path, then the installer's.
#
# Signing: with ZELVO_SIGN_PFX (a PKCS#12 file with the key and its certificate) and
# ZELVO_SIGN_PASSWORD in the environment, both programs and the installer are signed with
# osslsigncode; ZELVO_SIGN_TIMESTAMP may name an RFC 3161 time-stamping server.
#
# Options:
#   --version X.Y.Z  the installer's version instead of the project's (to try an upgrade)
#   --dist DIR       where the packages go (default: dist)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}
version=$(sed -n 's/^project(zelvo_config VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=dist
while [ $# -gt 0 ]; do
    case "$1" in
        --version) version=${2:?--version needs a version}; shift 2 ;;
        --dist) dist=${2:?--dist needs a folder}; shift 2 ;;
        *) echo "usage: $0 [--version X.Y.Z] [--dist DIR]" >&2; exit 2 ;;
    esac
done
[ -n "$version" ] || { echo "package-windows.sh: no version in CMakeLists.txt" >&2; exit 1; }
# Windows Installer compares the first three fields, each at most 255, 255 and 65535.
if ! [[ "$version" =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] || [ "${BASH_REMATCH[1]}" -gt 255 ] ||
    [ "${BASH_REMATCH[2]}" -gt 255 ] || [ "${BASH_REMATCH[3]}" -gt 65535 ]; then
    echo "package-windows.sh: '$version' is no installer version (X.Y.Z, up to 255.255.65535)" >&2
    exit 2
fi
name="zelvo-config-$version-windows-x86_64"
triplet=x86_64-w64-mingw32
wxs="$BUILD_DIR/generated/windows/zelvo-config.wxs"
[ -f "$wxs" ] || { echo "package-windows.sh: $wxs is missing; run scripts/test-windows.sh" >&2; exit 1; }

product=$(sed -n 's/^ZELVO_PRODUCT_NAME:INTERNAL=//p' "$BUILD_DIR/CMakeCache.txt")

sign=0
if [ -n "${ZELVO_SIGN_PFX:-}" ]; then
    [ -f "$ZELVO_SIGN_PFX" ] || { echo "package-windows.sh: ZELVO_SIGN_PFX names no file" >&2; exit 1; }
    [ -n "${ZELVO_SIGN_PASSWORD+set}" ] ||
        { echo "package-windows.sh: ZELVO_SIGN_PFX is set, ZELVO_SIGN_PASSWORD is not" >&2; exit 1; }
    sign=1
fi

# Windows' own DLLs; a DLL of MinGW's or of a library would have to travel with the programs.
system_dlls='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|ole32|oleacc|oleaut32|rpcrt4|setupapi|shell32|shlwapi|user32|uxtheme|version|winmm|winspool\.drv|ws2_32|winhttp|imm32|hid|bcrypt|crypt32)(\.dll)?$'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
mkdir -p "$stage/$name/licences"

# Signs FILE in place. The password reaches osslsigncode through a file only this user reads,
# never on a command line, where other users' process lists would show it.
Sign() {
    local file=$1 passfile="$work/signing-password"
    (umask 077 && printf '%s' "$ZELVO_SIGN_PASSWORD" >"$passfile")
    local timestamp=()
    if [ -n "${ZELVO_SIGN_TIMESTAMP:-}" ]; then
        timestamp=(-ts "$ZELVO_SIGN_TIMESTAMP")
    fi
    if ! osslsigncode sign -pkcs12 "$ZELVO_SIGN_PFX" -readpass "$passfile" -h sha256 \
        -n "$product" "${timestamp[@]}" \
        -in "$file" -out "$file.signed" >"$work/sign.log" 2>&1; then
        rm -f "$passfile"
        cat "$work/sign.log" >&2
        echo "package-windows.sh: signing $(basename "$file") failed" >&2
        exit 1
    fi
    rm -f "$passfile"
    mv "$file.signed" "$file"
}

for program in zelvo-config zelvo-cli; do
    exe="$BUILD_DIR/bin/$program.exe"
    [ -f "$exe" ] || { echo "package-windows.sh: $exe is missing; run scripts/test-windows.sh" >&2; exit 1; }
    "$triplet-strip" -o "$stage/$name/$program.exe" "$exe"
    while read -r dll; do
        if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system_dlls"; then
            echo "package-windows.sh: $program.exe imports $dll, which is not part of Windows" >&2
            exit 1
        fi
    done < <("$triplet-objdump" -p "$stage/$name/$program.exe" | sed -n 's/^\s*DLL Name: //p')
    # After stripping: the signature covers the file as shipped.
    if [ "$sign" -eq 1 ]; then
        Sign "$stage/$name/$program.exe"
    fi
done
cp README.md "$stage/$name/README.md"
# What is linked in, with the Debian copyright file of the package it comes from.
while read -r package notice; do
    cp "/usr/share/doc/$package/copyright" "$stage/$name/licences/$notice.txt"
done <<'LIST'
libwxgtk3.2-dev wxWidgets
libjpeg62-turbo-dev libjpeg-turbo
libz-mingw-w64-dev zlib
mingw-w64-x86-64-dev mingw-w64-runtime
gcc-mingw-w64-x86-64-posix-runtime gcc-runtime-libraries
libcli11-dev CLI11
nlohmann-json3-dev nlohmann-json
LIST

mkdir -p "$dist"
rm -f "$dist/$name.zip" "$dist/$name.msi"
(cd "$stage" && zip -q -r -X "$work/$name.zip" "$name")
mv "$work/$name.zip" "$dist/$name.zip"

# The installer holds the zip's files: wixl-heat lists them as components of the install folder.
# wixl takes only paths relative to the source that names them, here from $work to the stage.
find "$stage/$name" -type f | sort |
    wixl-heat --var var.StageDir -p "$stage/$name/" --directory-ref INSTALLDIR \
        --component-group StagedFiles --win64 >"$work/files.wxs"
if ! wixl --arch x64 -D Version="$version" -D StageDir="stage/$name" -D Win64=yes \
    -o "$work/$name.msi" "$wxs" "$work/files.wxs" >"$work/wixl.log" 2>&1; then
    cat "$work/wixl.log" >&2
    echo "package-windows.sh: wixl failed" >&2
    exit 1
fi
if [ "$sign" -eq 1 ]; then
    Sign "$work/$name.msi"
fi
mv "$work/$name.msi" "$dist/$name.msi"
echo "$dist/$name.zip"
echo "$dist/$name.msi"
