#!/usr/bin/env bash
# Reads the resources back from the Windows build's programs (wrestool) and checks every entry:
# the manifest's settings, the icon's sizes and the version information. Any missing or wrong
# entry is named, and the check fails.
#   windows-resources-check.sh [BUILD_DIR]      (default: $WINDOWS_BUILD_DIR or build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${WINDOWS_BUILD_DIR:-build-windows}}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
[ -n "$version" ] || { echo "windows-resources-check: no project version in $BUILD_DIR" >&2; exit 1; }
IFS=. read -r major minor patch <<<"$version"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
Fail() {
    echo "windows-resources-check: $*" >&2
    failures=$((failures + 1))
}
# Expect WHAT GOT WANTED
Expect() {
    if [ "$2" != "$3" ]; then
        Fail "$1 is '$2', not '$3'"
    fi
}

# wrestool, with only the first of its complaints: on a damaged file it repeats one per entry.
Wrestool() {
    local status=0
    wrestool "$@" 2>"$work/wrestool.err" || status=$?
    if [ -s "$work/wrestool.err" ]; then
        head -n 1 "$work/wrestool.err" >&2
    fi
    return $status
}

# The text of the manifest's element NAME (any namespace), or nothing.
ManifestValue() {
    xmllint --xpath "string(//*[local-name()='$2'])" "$1" 2>/dev/null || true
}

# The value after KEY among the version information's strings (UTF-16 text between binary
# headers, which the conversion turns into line breaks).
VersionString() {
    iconv -c -f UTF-16LE -t UTF-8 "$1" | tr -c '[:print:]' '\n' | grep -v '^$' |
        sed -n "/^$2\$/{n;p;q}"
}

CheckManifest() {
    local program=$1 exe=$2 manifest=$work/$1.manifest
    # Resource type 24 (manifest), id 1: the one Windows reads when it starts the program.
    if ! Wrestool -x --raw --type=24 --name=1 "$exe" >"$manifest" || [ ! -s "$manifest" ]; then
        Fail "$program: no application manifest (type 24, id 1)"
        return
    fi
    xmllint --noout "$manifest" || { Fail "$program: the manifest is not well-formed XML"; return; }
    Expect "$program: dpiAware" "$(ManifestValue "$manifest" dpiAware)" "true/pm"
    Expect "$program: dpiAwareness" "$(ManifestValue "$manifest" dpiAwareness)" \
        "PerMonitorV2, PerMonitor"
    Expect "$program: longPathAware" "$(ManifestValue "$manifest" longPathAware)" "true"
    Expect "$program: activeCodePage" "$(ManifestValue "$manifest" activeCodePage)" "UTF-8"
    Expect "$program: requestedExecutionLevel" \
        "$(xmllint --xpath "string(//*[local-name()='requestedExecutionLevel']/@level)" "$manifest")" \
        "asInvoker"
    local os
    # Windows 7, 8, 8.1, 10 and 11.
    for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
        1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
        Expect "$program: supportedOS {$os}" \
            "$(xmllint --xpath "count(//*[local-name()='supportedOS'][@Id='{$os}'])" "$manifest")" 1
    done
    local controls
    controls=$(xmllint --xpath "string(//*[local-name()='dependentAssembly']/*[local-name()='assemblyIdentity'][@name='Microsoft.Windows.Common-Controls']/@version)" "$manifest" 2>/dev/null || true)
    if [ "$program" = zelvo-config ]; then
        Expect "$program: common controls version" "$controls" "6.0.0.0"
    else
        Expect "$program: common controls version" "$controls" ""
    fi
}

CheckIcon() {
    local program=$1 exe=$2 first
    # Explorer shows the first icon group (type 14) of the file.
    first=$(Wrestool -l --type=14 "$exe" | sed -n "1s/.*--name='\\([^']*\\)'.*/\\1/p")
    Expect "$program: first icon" "$first" APP_ICON
    if ! Wrestool -x --type=14 --name=APP_ICON "$exe" >"$work/$program.ico" ||
        [ ! -s "$work/$program.ico" ]; then
        Fail "$program: no icon APP_ICON"
        return
    fi
    local sizes
    sizes=$(icotool -l "$work/$program.ico" |
        sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32.*/\1x\2/p' | sort -n |
        tr '\n' ' ')
    Expect "$program: icon sizes (32-bit)" "$sizes" "16x16 24x24 32x32 48x48 64x64 256x256 "
}

CheckVersion() {
    local program=$1 exe=$2 info=$work/$1.version
    if ! Wrestool -x --raw --type=16 --name=1 "$exe" >"$info" || [ ! -s "$info" ]; then
        Fail "$program: no version information (type 16, id 1)"
        return
    fi
    # VS_FIXEDFILEINFO follows the header and its "VS_VERSION_INFO" key, at byte 40: signature,
    # structure version, file version (high, low), product version (high, low).
    local fixed
    read -r -a fixed < <(od -An -v -tu4 -w24 -j40 -N24 "$info")
    Expect "$program: fixed information signature" "${fixed[0]:-}" 4277077181
    local numbers="$major.$minor.$patch.0"
    Expect "$program: FILEVERSION" \
        "$((fixed[2] >> 16)).$((fixed[2] & 65535)).$((fixed[3] >> 16)).$((fixed[3] & 65535))" \
        "$numbers"
    Expect "$program: PRODUCTVERSION" \
        "$((fixed[4] >> 16)).$((fixed[4] & 65535)).$((fixed[5] >> 16)).$((fixed[5] & 65535))" \
        "$numbers"
    Expect "$program: FileVersion" "$(VersionString "$info" FileVersion)" "$version"
    Expect "$program: ProductVersion" "$(VersionString "$info" ProductVersion)" "$version"
    Expect "$program: OriginalFilename" "$(VersionString "$info" OriginalFilename)" \
        "$program.exe"
    local key
    for key in FileDescription ProductName CompanyName; do
        [ -n "$(VersionString "$info" "$key")" ] || Fail "$program: no $key"
    done
    echo "$program.exe: $(VersionString "$info" FileDescription)," \
        "$(VersionString "$info" ProductName) $(VersionString "$info" FileVersion)"
}

for program in zelvo-config zelvo-cli; do
    exe="$BUILD_DIR/bin/$program.exe"
    if [ ! -f "$exe" ]; then
        Fail "$exe is missing"
        continue
    fi
    CheckManifest "$program" "$exe"
    CheckIcon "$program" "$exe"
    CheckVersion "$program" "$exe"
done

if [ "$failures" -gt 0 ]; then
    echo "windows-resources-check: $failures failure(s)" >&2
    exit 1
fi
echo "windows-resources-check: manifest, icon and version information of both programs are right"
