"""Reads a DXF (text or binary) with ezdxf's strict reader and prints what the tests compare:
read_back.py FILE. Prints "errors N", then one line per model-space entity: its type, handle,
layer, text and the extended data of OTHER_APP."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    text = e.dxf.text if e.dxftype() == "TEXT" else ""
    xdata = e.get_xdata("OTHER_APP") if e.has_xdata("OTHER_APP") else []
    print(e.dxftype(), e.dxf.handle, e.dxf.layer, text, [(code, value) for code, value in xdata])
