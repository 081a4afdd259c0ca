#!/bin/sh
# Fuzzes the DXF reader and writer with a fresh random seed on every core for MINUTES (default
# 10), keeping what it learns in build/fuzz/dxf-corpus. A finding is written to build/fuzz/ as
# crash-* (or leak-*, timeout-*); add its bytes to fuzz/corpus/dxf once the fault is mended.
set -eu
cd "$(dirname "$0")/.."
minutes=${1:-10}
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --target dxf_fuzz
mkdir -p build/fuzz/dxf-corpus
jobs=$(nproc)
./build/fuzz/fuzz/dxf_fuzz -max_total_time=$((minutes * 60)) -max_len=65536 -timeout=10 \
  -jobs="$jobs" -workers="$jobs" -artifact_prefix=build/fuzz/ build/fuzz/dxf-corpus fuzz/corpus/dxf
