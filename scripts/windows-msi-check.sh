#!/usr/bin/env bash
# Checks the Windows installer and signing:
#   - with a throw-away certificate, package-windows.sh signs both programs (in the zip and in the
#     installer) and the installer, and every signature verifies; without one it signs nothing;
# and, under Wine, in a Wine prefix made for the check and removed after:
#   - a silent install puts both programs under Program Files, with a Start-menu entry and an
#     uninstall entry, and the installed zelvo-cli.exe runs;
#   - a newer installer (the same build, packed with a higher version) replaces it in place: one
#     copy and one uninstall entry left, of the new version;
#   - a silent uninstall leaves nothing under Program Files, in the Start menu, nor among the
#     uninstall entries.
#   windows-msi-check.sh [BUILD_DIR]      (default: $WINDOWS_BUILD_DIR or build-windows)
# ZELVO_MSI_CHECK_KEEP=1 keeps the check's folder (packages, Wine prefix, msiexec's log) to look at.
set -euo pipefail
cd "$(dirname "$0")/.."
export WINDOWS_BUILD_DIR=${1:-${WINDOWS_BUILD_DIR:-build-windows}}
cache="$WINDOWS_BUILD_DIR/CMakeCache.txt"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
folder=$(sed -n 's/^ZELVO_INSTALL_FOLDER:STRING=//p' "$cache")
if [ -z "$version" ] || [ -z "$folder" ]; then
    echo "windows-msi-check: no version or install folder in $cache" >&2
    exit 1
fi
IFS=. read -r major minor patch <<<"$version"
newer="$major.$minor.$((patch + 1))"

work=$(mktemp -d)
export ZELVO_WINEPREFIX="$work/wine"
Cleanup() {
    if [ -d "$ZELVO_WINEPREFIX" ]; then
        WINEPREFIX="$ZELVO_WINEPREFIX" wineserver -k 2>/dev/null || true
    fi
    if [ -n "${ZELVO_MSI_CHECK_KEEP:-}" ]; then
        echo "windows-msi-check: kept $work" >&2
        return
    fi
    rm -rf "$work"
}
trap Cleanup EXIT
failures=0
Fail() {
    echo "windows-msi-check: $*" >&2
    failures=$((failures + 1))
}

# A throw-away code-signing certificate; the first version is signed with it, the newer one not.
# A real certificate in the caller's environment is never used here.
unset ZELVO_SIGN_PFX ZELVO_SIGN_TIMESTAMP
export ZELVO_SIGN_PASSWORD
ZELVO_SIGN_PASSWORD=$(openssl rand -hex 16)
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=zelvo-config throw-away signer" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -addext "basicConstraints=critical,CA:FALSE" \
    -keyout "$work/signer.key" -out "$work/signer.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/signer.key" -in "$work/signer.pem" \
    -passout env:ZELVO_SIGN_PASSWORD -out "$work/signer.pfx"
signed=$(ZELVO_SIGN_PFX="$work/signer.pfx" bash scripts/package-windows.sh --dist "$work/first")
signedZip=$(sed -n 1p <<<"$signed")
first=$(sed -n 2p <<<"$signed")
second=$(bash scripts/package-windows.sh --version "$newer" --dist "$work/second" | tail -n 1)

# Digest OUTPUT WHICH LABEL: the hex digits after "WHICH LABEL :" in osslsigncode's OUTPUT.
Digest() {
    sed -n "s/^$2 $3 *: *\([0-9A-F]*\).*/\1/p" <<<"$1"
}

# Verify FILE WHAT: the file carries a signature by the throw-away certificate, and the digest
# it signed is the file's own. Whether the chain counts as trusted is left out: a self-signed
# certificate may or may not pass as its own authority, depending on osslsigncode's version.
Verify() {
    local result label current pairs=0 matching=0
    result=$(osslsigncode verify -in "$1" -CAfile "$work/signer.pem" 2>&1) || true
    # Programs show "Current message digest : ..."; installers "Current DigitalSignature : ...".
    for label in 'message digest' DigitalSignature; do
        current=$(Digest "$result" Current "$label")
        [ -n "$current" ] || continue
        pairs=$((pairs + 1))
        if [ "$current" = "$(Digest "$result" Calculated "$label")" ]; then
            matching=$((matching + 1))
        fi
    done
    if ! grep -q 'Subject: /CN=zelvo-config throw-away signer' <<<"$result" || [ "$pairs" -eq 0 ] ||
        [ "$matching" -ne "$pairs" ] || grep -q MISMATCH <<<"$result"; then
        echo "$result" >&2
        Fail "signing: $2 has no signature of the throw-away certificate that matches its digest"
        return
    fi
    echo "signed: $2 ($(sed -n 's/^Signature verification: //p' <<<"$result" | head -n 1))"
}
echo "== signatures"
unzip -q "$signedZip" -d "$work/zip"
msiextract -C "$work/msi" "$first" >/dev/null
for program in zelvo-config.exe zelvo-cli.exe; do
    Verify "$(find "$work/zip" -name "$program")" "$program in the zip"
    Verify "$(find "$work/msi" -name "$program")" "$program in the installer"
done
Verify "$first" "$(basename "$first")"
if osslsigncode verify -in "$second" -CAfile "$work/signer.pem" >/dev/null 2>&1; then
    Fail "signing: $(basename "$second") is signed, though no certificate was given"
fi
# MsiProperty MSI NAME
MsiProperty() {
    msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"
}
product=$(MsiProperty "$first" ProductName)
vendor=$(MsiProperty "$first" Manufacturer)
firstCode=$(MsiProperty "$first" ProductCode)
secondCode=$(MsiProperty "$second" ProductCode)
[ "$(MsiProperty "$first" UpgradeCode)" = "$(MsiProperty "$second" UpgradeCode)" ] ||
    Fail "the two versions' installers have different upgrade codes"
[ "$firstCode" != "$secondCode" ] || Fail "the two versions' installers share a product code"

started=$SECONDS
source scripts/wine-env.sh
echo "wine prefix: $((SECONDS - started)) s"
drive="$WINEPREFIX/drive_c"
installed="$drive/Program Files/$folder"
# The Start-menu entries of the product: all users' on Windows; Wine puts them in the user's.
Shortcuts() {
    find "$drive" -path "*/Start Menu/Programs/$product.lnk" | wc -l
}

# Msiexec OPTION MSI: runs one silent installer action; its log is shown when it fails.
Msiexec() {
    local log="$work/msiexec.log"
    if ! wine msiexec "$1" "$(winepath -w "$2")" /qn /l*v "$(winepath -w "$log")"; then
        tail -n 40 "$log" >&2
        Fail "msiexec $1 $(basename "$2") failed"
        return 1
    fi
    wineserver -w
}

# The uninstall entries of this product, one line each: "key|DisplayName|DisplayVersion", from
# both registry views and from the user's entries, found by product code or by name.
UninstallEntries() {
    local root
    for root in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
        'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall' \
        'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
        { wine reg query "$root" /s 2>/dev/null || true; } | tr -d '\r' |
            awk -v product="$product" -v codes="$firstCode $secondCode" '
                function flush() {
                    n = split(key, parts, "\\");
                    if (key != "" && (name == product || index(codes, parts[n]) > 0))
                        print key "|" name "|" version;
                    name = ""; version = "";
                }
                /^HKEY_/ { flush(); key = $0; next }
                $1 == "DisplayName" { sub(/^[ \t]*DisplayName[ \t]+REG_SZ[ \t]*/, ""); name = $0 }
                $1 == "DisplayVersion" { sub(/^[ \t]*DisplayVersion[ \t]+REG_SZ[ \t]*/, ""); version = $0 }
                END { flush() }'
    done
    return 0
}

# Every copy of the command-line program anywhere on the Windows drive.
Copies() {
    find "$drive" -iname zelvo-cli.exe -not -path "$drive/windows/*" | wc -l
}

echo "== install $(basename "$first")"
if Msiexec /i "$first"; then
    for file in zelvo-config.exe zelvo-cli.exe README.md; do
        [ -f "$installed/$file" ] || Fail "install: $folder/$file is missing"
    done
    [ -n "$(find "$installed/licences" -name '*.txt' 2>/dev/null)" ] ||
        Fail "install: no licence texts in $folder/licences"
    [ "$(Shortcuts)" -eq 1 ] || Fail "install: not one Start-menu entry $product.lnk"
    entries=$(UninstallEntries)
    echo "$entries"
    [ "$entries" = "$(printf '%s|%s|%s' \
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$firstCode" \
        "$product" "$version")" ] || Fail "install: the uninstall entry is not the one expected"
    output=$(cd "$work" && wine "$installed/zelvo-cli.exe" --version | tr -d '\r') ||
        Fail "install: the installed zelvo-cli.exe --version failed"
    echo "$output"
    [ "$output" = "zelvo-cli $version" ] || Fail "install: zelvo-cli --version said '$output'"
fi

echo "== upgrade with $(basename "$second")"
if Msiexec /i "$second"; then
    entries=$(UninstallEntries)
    echo "$entries"
    [ "$entries" = "$(printf '%s|%s|%s' \
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$secondCode" \
        "$product" "$newer")" ] ||
        Fail "upgrade: not exactly one uninstall entry, of version $newer"
    [ "$(Copies)" -eq 1 ] || Fail "upgrade: $(Copies) copies of zelvo-cli.exe, not one"
    [ -f "$installed/zelvo-config.exe" ] || Fail "upgrade: $folder/zelvo-config.exe is missing"
    [ "$(Shortcuts)" -eq 1 ] || Fail "upgrade: not one Start-menu entry $product.lnk"
fi

echo "== uninstall"
if Msiexec /x "$second"; then
    [ ! -e "$installed" ] || Fail "uninstall: $folder is still there: $(find "$installed" | head)"
    [ "$(Copies)" -eq 0 ] || Fail "uninstall: zelvo-cli.exe is still on the drive"
    [ "$(Shortcuts)" -eq 0 ] || Fail "uninstall: the Start-menu entry is still there"
    if wine reg query "HKLM\\Software\\$vendor\\$folder" >/dev/null 2>&1; then
        Fail "uninstall: the registry key Software\\$vendor\\$folder is still there"
    fi
    leftover=$(UninstallEntries)
    [ -z "$leftover" ] || Fail "uninstall: uninstall entries are left: $leftover"
fi

if [ "$failures" -gt 0 ]; then
    echo "windows-msi-check: $failures failure(s)" >&2
    exit 1
fi
echo "windows-msi-check: install, upgrade to $newer and uninstall are clean"
