#!/usr/bin/python3
"""Writes arc_lot.dxf: a lot on the outside of a road's curve, in millimetres.

The lot is 16 m wide and 12 m deep; its road side is an arc (radius 32.5 m, 1 m from its chord
at the middle) drawn as an ARC, the other three sides as lines. A boundary traced inside the lot
keeps the arc as one side with its bulge, and a split cuts along the chord, so the coordinate
area exceeds the triangles' by the arc segment (about 10.7 m²).
Run with Debian's interpreter (python3-ezdxf): /usr/bin/python3 examples/make_arc_lot.py
"""
import math
import pathlib

import ezdxf

WIDTH = 16000
DEPTH = 12000
RADIUS = 32500
SAGITTA = 1000


def main():
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.header["$MEASUREMENT"] = 1
    doc.layers.add("筆界", color=7)
    msp = doc.modelspace()

    # The road side: from the south-west corner to the south-east corner, bowing south.
    center = (WIDTH / 2, RADIUS - SAGITTA)
    half = math.degrees(math.asin(WIDTH / 2 / RADIUS))
    msp.add_arc(center, RADIUS, 270 - half, 270 + half, dxfattribs={"layer": "筆界"})
    corners = [(WIDTH, 0), (WIDTH, DEPTH), (0, DEPTH), (0, 0)]
    for a, b in zip(corners, corners[1:]):
        msp.add_line(a, b, dxfattribs={"layer": "筆界"})

    out = pathlib.Path(__file__).with_name("arc_lot.dxf")
    doc.saveas(out)
    print(out)


if __name__ == "__main__":
    main()
