#!/bin/sh
# Installs what is missing, then builds and runs every test in the normal and the sanitizer build.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-debian.sh
for preset in release sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j2
done
