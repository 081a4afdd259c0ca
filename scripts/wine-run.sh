#!/bin/sh
# Runs a Windows program under Wine for ctest and GoogleTest's discovery (the windows preset's
# emulator). Wine's output goes to a file that is copied out when the program ends: Wine's helper
# processes (services, explorer), started by whichever program comes first, would otherwise
# inherit ctest's pipe and keep it open, and ctest would wait for them forever.
# The prefix (WINEPREFIX, as the preset sets it) is made on first use.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ -f "${WINEPREFIX:?WINEPREFIX is not set}/orvik-prefix" ] || sh "$here/wine-prefix.sh" || exit 1
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit "$status"
