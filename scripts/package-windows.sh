#!/usr/bin/env bash
# Packs the Windows build (scripts/test-windows.sh builds it into build-windows/) into
# dist/zelvo-config-<version>-windows-x86_64.zip: both programs, statically linked and stripped,
# the README and the licence texts of everything linked into them. Refuses programs that import
# anything but Windows' own DLLs, since the zip must run on a bare Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}
triplet=x86_64-w64-mingw32
version=$(sed -n 's/^project(zelvo_config VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package-windows.sh: no version in CMakeLists.txt" >&2; exit 1; }
name="zelvo-config-$version-windows-x86_64"

# Windows' own DLLs; a DLL of MinGW's or of a library would have to travel with the programs.
system_dlls='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|ole32|oleacc|oleaut32|rpcrt4|setupapi|shell32|shlwapi|user32|uxtheme|version|winmm|winspool\.drv|ws2_32|winhttp|imm32|hid|bcrypt|crypt32)(\.dll)?$'

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/licences"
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

mkdir -p dist
rm -f "dist/$name.zip"
(cd "$stage" && zip -q -r -X "$OLDPWD/dist/$name.zip" "$name")
echo "dist/$name.zip"
