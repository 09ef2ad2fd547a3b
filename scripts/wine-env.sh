# Source this file (". scripts/wine-env.sh") before running the Windows build's programs.
# It points Wine at a prefix of its own in the user's cache, so the Windows tests never touch
# ~/.wine, and makes the prefix once: the first wineboot takes most of a minute, later ones none.
# Mono and Gecko are switched off because nothing here needs .NET or a browser, and their
# installers would otherwise open dialogs that wait for a click.

ZELVO_WINDOWS_CACHE="${ZELVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvo-config/windows}"
export WINEPREFIX="${ZELVO_WINEPREFIX:-$ZELVO_WINDOWS_CACHE/wine}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# wineboot writes system.reg last, so a prefix that has it finished its first start.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  zelvoWineStart=$(date +%s)
  echo "Creating the Wine prefix $WINEPREFIX" >&2
  wineboot -i >/dev/null 2>&1 </dev/null
  wineserver -w
  echo "Wine prefix ready in $(($(date +%s) - zelvoWineStart)) s" >&2
  unset zelvoWineStart
fi
