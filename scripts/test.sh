#!/bin/sh
# Installs what is missing, then builds and runs every test in the normal and the sanitizer build,
# fuzzes the DXF reader, and builds the Windows programs and runs their tests under Wine.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-debian.sh
for preset in release sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j2
done
# Fuzz the DXF reader and writer for about a minute from the committed seeds; a finding fails.
cmake --preset fuzz
cmake --build --preset fuzz --target dxf_fuzz
mkdir -p build/fuzz/dxf-corpus
./build/fuzz/fuzz/dxf_fuzz -max_total_time=60 -max_len=65536 -timeout=10 -artifact_prefix=build/fuzz/ \
  build/fuzz/dxf-corpus fuzz/corpus/dxf
# The Windows build (mingw-w64) and its tests under Wine.
sh scripts/test-windows.sh
