#!/usr/bin/env bash
# Starts the Windows zelvo-config.exe under Wine against a simulated 'U' board, waits for its main
# window by its caption and saves a screenshot of the screen. Run inside an X server (xvfb-run).
#   windows-window-smoke.sh PROGRAM.exe SCREENSHOT_FOLDER
set -euo pipefail
program=$1
shots=$2
source "$(dirname "$0")/wine-env.sh"
# A Wine server left from programs run without a display would keep this one's windows off the
# screen: wait until it is gone, so this program starts one that knows the display.
wineserver -w

wine "$program" --simulate U &
pid=$!
trap 'wineserver -k 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
# The id of the first window whose caption matches $1, once it is there (at most 60 s).
WaitForWindow() {
    local found
    for _ in $(seq 1 120); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.5
    done
    echo "windows-window-smoke: no window \"$1\" within 60 s" >&2
    return 1
}

window=$(WaitForWindow '\(ver\.[0-9]+\.[0-9]+\.[0-9]+\)$')
echo "window: $(xdotool getwindowname "$window")"
# The sample firmware is newer than the simulated board's: once the start-up read is done, the
# upgrade question comes up over the filled window.
WaitForWindow '^Firmware Upgrade$' >/dev/null
import -window root "$shots/windows-main-window.png"
echo "screenshot: $shots/windows-main-window.png"
