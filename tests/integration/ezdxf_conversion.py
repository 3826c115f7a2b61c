# Reads a DXF file with ezdxf and prints its model-space entities as JSON: kind, layer, colour,
# line type and weight as the file has them, text heights, block names and rotations, polyline
# widths and the "OVRA" extended data.
import json
import sys

import ezdxf


def describe(e):
    t = e.dxftype()
    d = {
        "type": t,
        "handle": e.dxf.handle,
        "layer": e.dxf.layer,
        "color": e.dxf.get("color", 256),
        "linetype": e.dxf.get("linetype", "BYLAYER"),
        "lineweight": e.dxf.get("lineweight", -1),
    }
    if t == "TEXT":
        d["height"] = e.dxf.height
    elif t == "MTEXT":
        d["height"] = e.dxf.char_height
    elif t == "INSERT":
        d["name"] = e.dxf.name
        d["rotation"] = e.dxf.get("rotation", 0.0)
        d["xscale"] = e.dxf.get("xscale", 1.0)
    elif t == "LWPOLYLINE":
        d["widths"] = [[s, w] for s, w in e.get_points("se")]
        d["const_width"] = e.dxf.get("const_width", 0.0)
    if e.has_xdata("OVRA"):
        d["xdata"] = [str(value) for _code, value in e.get_xdata("OVRA")]
    return d


doc = ezdxf.readfile(sys.argv[1])
print(json.dumps([describe(e) for e in doc.modelspace()]))
