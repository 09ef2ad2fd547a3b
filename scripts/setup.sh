#!/usr/bin/env bash
# Installs the Debian packages zelvo-config needs to build, run and test.
# Only missing packages are installed, so a second run takes seconds.
#   --windows  also what the 64-bit Windows cross build needs (MinGW-w64, Wine, and the Debian
#              source packages scripts/windows-deps.sh builds the Windows libraries from)
set -euo pipefail

windows=0
for arg in "$@"; do
  case "$arg" in
    --windows) windows=1 ;;
    *)
      echo "usage: $0 [--windows]" >&2
      exit 2
      ;;
  esac
done

PACKAGES=(
  g++ make cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev
  libwxgtk3.2-dev libgtk-3-dev
  libusb-1.0-0-dev libudev-dev
  libcli11-dev nlohmann-json3-dev
  xvfb xauth xdotool libx11-dev imagemagick libjpeg-turbo-progs
  clang-format ccache
  clang libclang-rt-14-dev
  # The Linux installation and the Debian package (scripts/package-deb.sh, check-install.sh):
  # rsvg-convert draws the icons, dpkg-dev finds the package's dependencies.
  librsvg2-bin dpkg-dev file lintian desktop-file-utils appstream
)

# googletest ships the GoogleTest sources the Windows build compiles; dpkg-dev (above) unpacks
# source packages; nasm assembles libjpeg-turbo's SIMD code; wine runs the Windows tests; zip packs
# the Windows programs, and the -dev packages hold the licence texts that go with them.
# icoutils packs the programs' icon and reads their resources back; libxml2-utils reads their
# manifests; wixl builds the installer and msitools reads it; osslsigncode and openssl sign.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  libz-mingw-w64-dev
  wine wine64
  googletest nasm
  zip libjpeg62-turbo-dev
  icoutils libxml2-utils wixl msitools osslsigncode openssl
)

# Source entries for the Windows libraries, with the same mirrors and keys as the binary ones.
DEBIAN_SOURCES=/etc/apt/sources.list.d/debian.sources
ZELVO_SOURCES=/etc/apt/sources.list.d/zelvo-config-src.sources

if [ "$windows" -eq 1 ]; then
  PACKAGES+=("${WINDOWS_PACKAGES[@]}")
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

addSources=0
if [ "$windows" -eq 1 ] && [ ! -f "$ZELVO_SOURCES" ]; then
  addSources=1
fi

if [ ${#missing[@]} -eq 0 ] && [ "$addSources" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

if [ "$addSources" -eq 1 ]; then
  if [ ! -f "$DEBIAN_SOURCES" ]; then
    echo "No $DEBIAN_SOURCES to take the source mirrors from" >&2
    exit 1
  fi
  echo "Adding source entries: $ZELVO_SOURCES"
  { echo "# Debian source packages for zelvo-config's Windows build (scripts/windows-deps.sh)"
    sed -n 's/^Types:.*$/Types: deb-src/;/^\(Types\|URIs\|Suites\|Components\|Signed-By\):/p;/^$/p' \
      "$DEBIAN_SOURCES"; } | $SUDO tee "$ZELVO_SOURCES" >/dev/null
fi

# A new source entry needs a fresh index even when every package is already there.
$SUDO apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
