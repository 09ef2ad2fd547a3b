#!/usr/bin/env bash
# Wine settings for running the Windows build's programs.
#   . scripts/wine-env.sh              sets them in the current shell
#   scripts/wine-env.sh prog.exe ...   runs one program with them (the cross build's test runner)
# Wine gets a prefix of its own in the user's cache, so the Windows programs never touch ~/.wine,
# and the prefix is made once: the first start takes about ten seconds, later ones none.
# Mono and Gecko are switched off because nothing here needs .NET or a browser, and their
# installers would otherwise open dialogs that wait for a click.

ZELVO_WINDOWS_CACHE="${ZELVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvo-config/windows}"
export WINEPREFIX="${ZELVO_WINEPREFIX:-$ZELVO_WINDOWS_CACHE/wine}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# wineboot writes system.reg last, so a prefix that has it finished its first start. Tests that
# start together on a new machine wait for one wineboot instead of running several.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 8
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      start=$(date +%s)
      echo "Creating the Wine prefix $WINEPREFIX" >&2
      wineboot -i >/dev/null 2>&1 </dev/null
      wineserver -w
      echo "Wine prefix ready in $(($(date +%s) - start)) s" >&2
    fi
  ) 8>"$WINEPREFIX.lock"
fi

if [ "${BASH_SOURCE[0]}" = "$0" ] && [ $# -gt 0 ]; then
  exec wine "$@"
fi
