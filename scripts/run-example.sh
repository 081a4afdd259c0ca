#!/bin/sh
# Installs, builds, and runs the main job on the bundled example drawing.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-debian.sh
cmake --preset release
cmake --build --preset release
./build/release/bench/geom_demo 2>/dev/null || true
