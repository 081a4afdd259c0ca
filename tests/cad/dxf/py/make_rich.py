"""Writes a drawing rich in entity types with ezdxf: make_rich.py VERSION OUT [CODEPAGE]."""
import sys

import ezdxf
from ezdxf.math import Vec3

version, out = sys.argv[1], sys.argv[2]
codepage = sys.argv[3] if len(sys.argv) > 3 else None
doc = ezdxf.new(version, setup=version != "R12")
if codepage == "ANSI_932":
    doc.encoding = "cp932"
msp = doc.modelspace()
japanese = codepage == "ANSI_932"
layer = "敷地境界" if japanese else "Boundary"
doc.layers.add(layer, color=3)
doc.appids.new("OTHERAPP")

line = msp.add_line((0, 0), (100, 50), dxfattribs={"layer": layer, "color": 1})
line.set_xdata("OTHERAPP", [(1000, "kept"), (1040, 2.5), (1070, 7), (1010, (1, 2, 3))])
msp.add_circle((10, 10), 5)
msp.add_arc((20, 20), 4, 30, 120)
msp.add_text("地番 12-3" if japanese else "Lot 12-3", dxfattribs={"height": 2.5, "layer": layer}).set_placement(
    (5, 5), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], close=True)
msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])

blk = doc.blocks.new("MARK", base_point=(0, 0))
blk.add_circle((0, 0), 1)
blk.add_attdef("NO", (0, 0), dxfattribs={"height": 1})
ref = msp.add_blockref("MARK", (50, 50))
ref.add_auto_attribs({"NO": "7"})

if version != "R12":
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (30, 0, 1, 1, 0), (30, 20)], format="xyseb", close=True)
    msp.add_mtext("多行\\P文字" if japanese else "Multi\\Pline", dxfattribs={"char_height": 2}).set_location((60, 60))
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    dim = msp.add_linear_dim(base=(0, -10), p1=(0, 0), p2=(100, 0))
    dim.render()
    msp.add_leader([(0, 0), (10, 10), (20, 10)])
    msp.add_spline([(0, 0), (10, 20), (30, 10), (40, 40)])
    msp.add_point((3, 4))
    layout = doc.layouts.new("Sheet2")
    layout.add_line((0, 0), (100, 100))
    doc.groups.new("GROUP1").extend([line])
    doc.objects.add_dictionary_var(doc.rootdict.dxf.handle, "KEPT")
doc.saveas(out)
