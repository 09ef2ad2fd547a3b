#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator window against a simulated
# receiver board. Extra arguments go to zelvo-config.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY is not set): the configurator window needs an X server." >&2
    echo "        Start it from a desktop session, or under xvfb-run." >&2
    exit 1
fi
exec build/bin/zelvo-config --simulate U "$@"
