#!/usr/bin/env bash
# Starts the Windows zelvo-config.exe under Wine against a simulated 'U' board at display DPI 96,
# 144 and 192 (100, 150 and 200 % scaling), waits until the window has painted and checks its
# pixels: the green status field, the wiring picture, no control left unpainted (a black block)
# and the start-up question drawn over them, each at its scale. A screenshot of each is kept. Run inside an X server (xvfb-run) of at least
# 2560x1600.
#   windows-window-smoke.sh PROGRAM.exe SCREENSHOT_FOLDER
set -euo pipefail
program=$1
shots=$2
source "$(dirname "$0")/wine-env.sh"
# The colours the checks look for: the status field's "OK" background and the receiver board's
# green in the wiring picture.
status_green='#C3FFBE'
board_green='#1F6E43'

# A Wine server left from programs run without a display would keep this one's windows off the
# screen: wait until it is gone, so this program starts one that knows the display.
wineserver -w

# The display's DPI, as Windows' display settings keep it (Wine reads both places).
SetDpi() {
    local key
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    done
    wineserver -w
}
pid=
Finish() {
    wineserver -k 2>/dev/null || true
    if [ -n "$pid" ]; then wait "$pid" 2>/dev/null || true; fi
    SetDpi 96
}
trap Finish EXIT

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
# WIDTHxHEIGHT+X+Y of a window.
Geometry() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
Width() { cut -dx -f1 <<<"$1"; }
# Pixels of colour $3 in area $2 of image $1.
CountColour() {
    convert "$1" -crop "$2" +repage -format %c histogram:info:- |
        awk -v colour="$3" 'index(toupper($0), colour) { sum += $1 } END { print sum + 0 }'
}
# Pixels of area $2 of image $1 inside solid black blocks of at least 7x7: controls not painted
# (text strokes are thinner).
CountBlackBlocks() {
    convert "$1" -crop "$2" +repage -fill white +opaque black -morphology Dilate Square:3 \
        -format %c histogram:info:- | awk 'index($0, "#000000") { sum += $1 } END { print sum + 0 }'
}
# Percent of the pixels in area $2 of image $1 darker than $3 % grey.
PercentDarker() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold "$3%" -negate \
        -format '%[fx:round(100*mean)]' info:
}

failures=0
main_width_96=
for dpi in 96 144 192; do
    SetDpi "$dpi"
    wine "$program" --simulate U &
    pid=$!
    main=$(WaitForWindow '\(ver\.[0-9]+\.[0-9]+\.[0-9]+\)$')
    # The sample firmware is newer than the simulated board's: once the start-up read is done,
    # the upgrade question comes up over the filled window.
    question=$(WaitForWindow '^Firmware Upgrade$')
    # Areas in pixels grow with the square of the scale.
    minimum_status=$((1500 * dpi * dpi / 96 / 96))
    minimum_board=$((5000 * dpi * dpi / 96 / 96))
    shot="$shots/windows-dpi-$dpi.png"
    painted=no
    for _ in $(seq 1 60); do
        # The question box may still be sized as it shows its text.
        main_area=$(Geometry "$main")
        question_area=$(Geometry "$question")
        import -window root "$shot"
        status=$(CountColour "$shot" "$main_area" "$status_green")
        board=$(CountColour "$shot" "$main_area" "$board_green")
        # The question: mostly light, with its text and buttons dark on it; a box not yet
        # painted is one black block.
        black=$(PercentDarker "$shot" "$question_area" 10)
        text=$(PercentDarker "$shot" "$question_area" 50)
        blocks=$(CountBlackBlocks "$shot" "$main_area")
        if [ "$status" -ge "$minimum_status" ] && [ "$board" -ge "$minimum_board" ] &&
            [ "$black" -le 10 ] && [ "$text" -ge 1 ] && [ "$blocks" -eq 0 ]; then
            painted=yes
            break
        fi
        sleep 0.5
    done
    echo "DPI $dpi: window $main_area, question $question_area, status field $status px," \
        "wiring picture $board px, unpainted $blocks px, question ${black}% black and ${text}% text:" \
        "painted $painted"
    echo "screenshot: $shot"
    if [ "$painted" != yes ]; then
        echo "windows-window-smoke: the window at DPI $dpi did not paint within 30 s" >&2
        failures=$((failures + 1))
    fi
    # The layout follows the scale: the window is as much wider as the DPI is higher (the
    # widest texts may round a little).
    width=$(Width "$main_area")
    if [ -z "$main_width_96" ]; then
        main_width_96=$width
    else
        expected=$((main_width_96 * dpi / 96))
        if [ "$width" -lt $((expected * 9 / 10)) ] || [ "$width" -gt $((expected * 11 / 10)) ]; then
            echo "windows-window-smoke: at DPI $dpi the window is $width px wide," \
                "expected about $expected" >&2
            failures=$((failures + 1))
        fi
    fi
    wineserver -k 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    wineserver -w
done
exit $((failures > 0))
