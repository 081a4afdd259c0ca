#!/bin/sh
# The main job: installs what is needed, builds the release preset, and runs orvik on the
# bundled example lot: 自動 splits the lot into triangles and writes their side lengths and
# numbers, 作成 builds the area table. The drawing, a picture of it and the table's rows are
# saved under out/.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-debian.sh
cmake --preset release
cmake --build --preset release --target orvik
mkdir -p out
# 自動 with a point inside the lot, 作成 with the table's top-left corner.
./build/release/app/cli/orvik -o out/lot.dxf --png out/lot.png --table-csv out/lot-table.csv \
  examples/lot.dxf 自動 9000,8000 作成 24000,30000
echo "Done. Drawing: $(pwd)/out/lot.dxf  picture: $(pwd)/out/lot.png  table: $(pwd)/out/lot-table.csv"
