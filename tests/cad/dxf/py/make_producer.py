"""Writes a small drawing with Japanese names as ezdxf does: make_producer.py VERSION OUT [cp932]."""
import sys

import ezdxf

version, out = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
if len(sys.argv) > 3:
    doc.encoding = sys.argv[3]
doc.layers.add("地番", color=3)
msp = doc.modelspace()
msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "地番"})
msp.add_text("地番 12-3", dxfattribs={"height": 2.5, "layer": "地番"})
doc.saveas(out)
