#!/bin/sh
# The Windows build and its tests under Wine: cross-builds the missing libraries (once; cached
# outside the build tree), makes the headless Wine prefix (once), builds the windows preset and
# runs its tests. Expects the packages of scripts/setup-debian.sh. Says how long each step took.
set -eu
cd "$(dirname "$0")/.."
# step NAME COMMAND...: runs the command, then prints its wall time.
step() {
  name=$1
  shift
  start=$(date +%s)
  "$@"
  echo "windows: $name took $(($(date +%s) - start)) s"
}

step "cross dependencies" sh scripts/cross-deps.sh
step "Wine prefix" sh scripts/wine-prefix.sh
step "configure and build" sh -c "cmake --preset windows && cmake --build --preset windows"

export WINEPREFIX="$PWD/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One wineserver for the whole run: a test would otherwise start and stop its own (≈ 0.5 s
# each). Its output goes to a file, as all of Wine's: a pipe left open can hang the caller.
wineserver -p >build/wineserver.log 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
step "tests" ctest --preset windows
