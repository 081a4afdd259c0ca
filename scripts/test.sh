#!/bin/sh
# Installs what is missing, then builds and runs every test in the normal and the sanitizer build,
# fuzzes the DXF, SIMA and settings file readers, and builds the Windows programs and runs their tests under Wine. Prints
# each phase's wall time at the end, also when a phase fails.
set -eu
cd "$(dirname "$0")/.."

timings=$(mktemp)
trap 'echo "--- phase wall times (s)"; cat "$timings"; rm -f "$timings"' EXIT
# phase NAME COMMAND...: runs the command and notes how long it took.
phase() {
  name=$1
  shift
  start=$(date +%s)
  "$@"
  printf '%6d  %s\n' "$(($(date +%s) - start))" "$name" >>"$timings"
}

phase "setup (Debian packages)" sh scripts/setup-debian.sh
for preset in release sanitize; do
  phase "$preset: configure and build" sh -c "cmake --preset $preset && cmake --build --preset $preset"
  phase "$preset: tests" ctest --preset "$preset" -j2
done
# Fuzz the DXF, SIMA and settings file readers from the committed seeds; a finding fails. The
# seed is fixed so that a run here repeats on every machine (a slow one stops early on the same
# path); longer runs with fresh seeds are for finding new faults: scripts/fuzz-long.sh.
phase "fuzz: build" sh -c "cmake --preset fuzz && cmake --build --preset fuzz --target dxf_fuzz sima_fuzz settings_fuzz"
rm -rf build/fuzz/dxf-corpus && mkdir -p build/fuzz/dxf-corpus
phase "fuzz: run dxf" ./build/fuzz/fuzz/dxf_fuzz -seed=1 -runs=120000 -max_total_time=150 -max_len=65536 \
  -timeout=10 -artifact_prefix=build/fuzz/ build/fuzz/dxf-corpus fuzz/corpus/dxf
for target in sima:60000 settings:20000; do
  name=${target%:*}
  rm -rf "build/fuzz/$name-corpus" && mkdir -p "build/fuzz/$name-corpus"
  phase "fuzz: run $name" "./build/fuzz/fuzz/${name}_fuzz" -seed=1 -runs="${target#*:}" -max_total_time=60 \
    -max_len=16384 -timeout=10 -dict="fuzz/$name.dict" -artifact_prefix=build/fuzz/ "build/fuzz/$name-corpus" \
    "fuzz/corpus/$name"
done
# The Windows build (mingw-w64) and its tests under Wine.
phase "windows: cross dependencies, build and tests" sh scripts/test-windows.sh
