#!/usr/bin/env bash
# Checks that a Windows program needs no DLL beside it: it may load only
# those that come with Windows.
#   scripts/check_windows_program.sh PROGRAM.exe
set -euo pipefail
system_dlls='^(KERNEL32|msvcrt|ucrtbase|api-ms-win-.*|SHELL32|USER32|ADVAPI32|WS2_32)\.dll$'
others=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | grep -viE "$system_dlls" || true)
if [ -n "$others" ]; then
    echo "$1 needs DLLs that Windows does not bring: $others" >&2
    exit 1
fi
echo "$1 needs only Windows's own DLLs"
