#!/usr/bin/env bash
# Runs a Windows program under Wine, headless and quiet:
#   scripts/wine.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# PREFIX is the Wine prefix, a folder of the build's own; the first run sets
# it up, which takes a few seconds.
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
exec /usr/lib/wine/wine64 "$@"
