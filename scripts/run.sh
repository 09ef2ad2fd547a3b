#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator against a simulated board.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/bin/zelvo-config "$@"
