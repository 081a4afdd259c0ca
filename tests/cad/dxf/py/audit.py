"""Audits a DXF with ezdxf and prints what the tests check: audit.py FILE.

Prints "errors N", then per text entity "text <handle> <xdata of LT_ORVIK as a,b,c or ->",
then "layers" and "texts" lines with the layer names and text strings (escaped)."""
import sys

import ezdxf
from ezdxf import recover

path = sys.argv[1]
doc, auditor = recover.readfile(path)
result = doc.audit()
errors = list(auditor.errors) + list(result.errors)
print("errors", len(errors))
for e in errors:
    print("error", e.code, e.message)
for e in doc.modelspace():
    if e.dxftype() == "TEXT":
        try:
            data = e.get_xdata("LT_ORVIK")
            print("xdata", e.dxf.text, ",".join(repr(tuple(v)) if code == 1010 else str(v) for code, v in data))
        except ezdxf.DXFValueError:
            print("xdata", e.dxf.text, "-")
print("layers", "|".join(sorted(layer.dxf.name for layer in doc.layers)))
print("texts", "|".join(sorted(e.dxf.text for e in doc.modelspace() if e.dxftype() == "TEXT")))
print("count", len(doc.modelspace()))
print("version", doc.dxfversion)
