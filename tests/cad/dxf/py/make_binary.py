"""Writes a small drawing with Japanese names as binary DXF, as ezdxf does:
make_binary.py VERSION OUT [ENCODING]. The line carries extended data of every value type."""
import sys

import ezdxf

version, out = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
if len(sys.argv) > 3:
    doc.encoding = sys.argv[3]
doc.appids.new("OTHER_APP")
doc.layers.add("地番", color=3)
msp = doc.modelspace()
line = msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "地番"})
line.set_xdata("OTHER_APP", [(1000, "筆界"), (1004, b"\x00\x01\xfe\xff"), (1040, 0.1), (1070, -2),
                             (1071, 999999), (1010, (1.5, -2.25, 0))])
msp.add_text("地番 12-3", dxfattribs={"height": 2.5, "layer": "地番"})
msp.add_circle((3, 4), 1 / 3)
doc.saveas(out, fmt="bin")
