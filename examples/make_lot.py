#!/usr/bin/python3
"""Writes lot.dxf: a lot along a road, in millimetres, for the area-calculation example.

The lot's outline (9 corners) is drawn partly as an open polyline and partly as lines. The road
edge runs along its south side and past both ends; two neighbouring lot lines end on the middle
of its east and west sides, so a boundary traced inside the lot gets 11 vertices. Run with
Debian's interpreter (python3-ezdxf): /usr/bin/python3 examples/make_lot.py
"""
import pathlib

import ezdxf

# Corners of the lot, counter-clockwise from the south-west corner on the road.
LOT = [
    (0, 0), (18500, 0), (19200, 7800), (17600, 14200), (11800, 17300),
    (6900, 16100), (1200, 15000), (-900, 9800), (400, 4100),
]
ROAD_WIDTH = 6000


def midpoint(a, b):
    return ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)


def main():
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.header["$MEASUREMENT"] = 1
    doc.layers.add("筆界", color=7)
    doc.layers.add("道路", color=5)
    doc.layers.add("隣地境界", color=3)
    doc.layers.add("文字", color=7)
    msp = doc.modelspace()

    # The outline: an open polyline over the road side and the east side, lines for the rest.
    msp.add_lwpolyline([LOT[8], LOT[0], LOT[1], LOT[2], LOT[3]], dxfattribs={"layer": "筆界"})
    for a, b in zip(LOT[3:], LOT[4:]):
        msp.add_line(a, b, dxfattribs={"layer": "筆界"})

    # The road: its north edge runs along the lot's south side and past both corners.
    msp.add_line((-12000, 0), (31000, 0), dxfattribs={"layer": "道路"})
    msp.add_line((-12000, -ROAD_WIDTH), (31000, -ROAD_WIDTH), dxfattribs={"layer": "道路"})

    # Neighbouring lots: lines meeting the outline in the middle of two sides and at a corner.
    east = midpoint(LOT[2], LOT[3])
    west = midpoint(LOT[6], LOT[7])
    msp.add_line(east, (30000, 11800), dxfattribs={"layer": "隣地境界"})
    msp.add_line(west, (-12000, 13300), dxfattribs={"layer": "隣地境界"})
    msp.add_line(LOT[4], (12300, 27000), dxfattribs={"layer": "隣地境界"})

    texts = [
        ("123番4", (7000, 1300), 700),
        ("123番5", (25000, 5000), 600),
        ("123番6", (24000, 17000), 600),
        ("124番1", (-7000, 6000), 600),
        ("125番2", (3000, 21000), 600),
        ("市道 2-15 号線", (9000, -3400), 600),
    ]
    for text, at, height in texts:
        msp.add_text(text, dxfattribs={"layer": "文字", "height": height}).set_pos(
            at, align="MIDDLE_CENTER")

    out = pathlib.Path(__file__).with_name("lot.dxf")
    doc.saveas(out)
    print(out)


if __name__ == "__main__":
    main()
