#!/bin/sh
# Fuzzes the readers with a fresh random seed on every core for MINUTES each (default 10): the
# DXF reader and writer, the SIMA reader and writer, the settings file reader (or only the
# TARGETs named: dxf, sima, settings), keeping what each learns in build/fuzz/<target>-corpus.
# A finding is written to build/fuzz/ as crash-* (or leak-*, timeout-*); once the fault is
# mended, add its bytes to fuzz/corpus/<target> and a test of it.
set -eu
cd "$(dirname "$0")/.."
minutes=${1:-10}
[ $# -gt 0 ] && shift
targets=${*:-dxf sima settings}
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --target dxf_fuzz sima_fuzz settings_fuzz
jobs=$(nproc)
for name in $targets; do
  mkdir -p "build/fuzz/$name-corpus"
  dict=""
  [ -f "fuzz/$name.dict" ] && dict="-dict=fuzz/$name.dict"
  # shellcheck disable=SC2086
  "./build/fuzz/fuzz/${name}_fuzz" -max_total_time=$((minutes * 60)) -max_len=65536 -timeout=10 $dict \
    -jobs="$jobs" -workers="$jobs" -artifact_prefix=build/fuzz/ "build/fuzz/$name-corpus" "fuzz/corpus/$name"
done
