#!/bin/sh
# Screenshots of the tool window's five tabs into docs/ (docs/tool-window-tab1.png … tab5.png),
# taken under Xvfb and Wine's X11 driver. Needs xvfb, x11-apps (xwd) and netpbm.
# Usage: make-screenshots.sh BUILD_DIR   (a windows-preset build with orvik_ui_show_tab built)
set -eu
root=$(cd "$(dirname "$0")/../../../.." && pwd)
build=$(cd "$1" && pwd)
show="$build/tests/win/ui/orvik_ui_show_tab.exe"
# A prefix of its own: the tests' prefix uses the null driver, which draws nothing.
export WINEPREFIX="${ORVIK_SHOT_PREFIX:-$build/wineprefix-x11}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/orvik-shots" ]; then
  wineboot --init >"$build/wineprefix-x11.log" 2>&1
  wineserver -w
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >>"$build/wineprefix-x11.log" 2>&1
  # No window manager under Xvfb: Wine draws the frames itself.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$build/wineprefix-x11.log" 2>&1
  wineserver -w
  touch "$WINEPREFIX/orvik-shots"
fi

shoot() {
  tab=$1
  out="$root/docs/tool-window-tab$((tab + 1)).png"
  : >"$build/show-tab.txt"
  wine "$show" "$tab" >"$build/show-tab.txt" 2>"$build/show-tab.log" &
  # The window writes its place once shown; then a moment for its first paint.
  tries=0
  until grep -q '[0-9] [0-9]' "$build/show-tab.txt" 2>/dev/null || [ $tries -ge 60 ]; do
    sleep 1
    tries=$((tries + 1))
  done
  sleep 3
  set -- $(tr -d '\r' <"$build/show-tab.txt")
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left "$1" -top "$2" -width "$3" -height "$4" | pnmtopng >"$out"
  wineserver -k
  wait || true
  echo "$out"
}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$@"
fi
for tab in 0 1 2 3 4; do shoot $tab; done
