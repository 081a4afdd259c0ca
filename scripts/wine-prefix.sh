#!/bin/sh
# Makes the headless Wine prefix that the windows preset's tests run in (WINEPREFIX, by default
# build/wineprefix as the preset says): a fresh prefix with Wine's null graphics driver, so windows,
# window messages and the clipboard work without a display, and "ＭＳ Ｐゴシック" drawn with
# IPAPGothic. Idempotent: a prefix made by the same recipe and Wine is kept.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix}"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts.
export WINEDLLOVERRIDES="mscoree,mshtml="
recipe="orvik prefix 1, $(wine --version)"
[ "$(cat "$WINEPREFIX/orvik-prefix" 2>/dev/null)" = "$recipe" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
# Test programs may ask for the prefix at the same time: one makes it.
exec 9>"$WINEPREFIX.lock"
flock 9
[ "$(cat "$WINEPREFIX/orvik-prefix" 2>/dev/null)" = "$recipe" ] && exit 0

log="$WINEPREFIX.log"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
# Wine's output goes to a file: its helper processes keep a pipe open.
wineboot --init >"$log" 2>&1
wineserver -w
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$log" 2>&1
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >>"$log" 2>&1
# The driver is chosen when the wineserver starts: restart it.
wineserver -k 2>/dev/null || true
wineserver -w
echo "$recipe" >"$WINEPREFIX/orvik-prefix"
