#!/usr/bin/env bash
# Installs the Debian packages zelvo-config needs to build, run and test.
# Only missing packages are installed, so a second run takes seconds.
set -euo pipefail

PACKAGES=(
  g++ make cmake pkg-config git
  libgtest-dev libgmock-dev
  libwxgtk3.2-dev libgtk-3-dev
  libusb-1.0-0-dev libudev-dev
  libcli11-dev nlohmann-json3-dev
  xvfb xauth xdotool libx11-dev imagemagick libjpeg-turbo-progs
  clang-format ccache
  clang libclang-rt-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
