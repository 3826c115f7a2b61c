# Reads a DXF file with ezdxf, audits it and prints what it holds as JSON: the audit's errors
# and fixes, then every model-space entity with its geometry and its "OVRA" extended data.
import json
import math
import sys

import ezdxf


def text(s):
    # Characters outside the file's code page stand as \U+XXXX, as DXF of this version has it.
    return ezdxf.decode_dxf_unicode(s) if ezdxf.has_dxf_unicode(s) else s


def point(v):
    return [v[0], v[1], v[2] if len(v) > 2 else 0.0]


def describe(e):
    t = e.dxftype()
    d = {"type": t, "handle": e.dxf.handle, "layer": text(e.dxf.layer)}
    if e.dxf.hasattr("linetype"):
        d["linetype"] = e.dxf.linetype
    if e.dxf.hasattr("color"):
        d["color"] = e.dxf.color
    if e.dxf.hasattr("lineweight"):
        d["lineweight"] = e.dxf.lineweight
    if e.dxf.hasattr("extrusion"):
        d["extrusion"] = point(e.dxf.extrusion)
    if e.has_xdata("OVRA"):
        d["xdata"] = [[code, value] for code, value in e.get_xdata("OVRA")]
    if t == "LWPOLYLINE":
        d["closed"] = e.closed
        d["points"] = [[x, y, b] for x, y, b in e.get_points("xyb")]
    elif t == "POLYLINE":
        d["closed"] = e.is_closed
        d["points"] = [point(v.dxf.location) for v in e.vertices]
    elif t == "MLINE":
        d["closed"] = e.is_closed
        d["style"] = e.dxf.style_name
        d["style_found"] = e.style is not None
        d["points"] = [point(v) for v in e.get_locations()]
    elif t == "LINE":
        d["points"] = [point(e.dxf.start), point(e.dxf.end)]
    elif t == "POINT":
        d["location"] = point(e.dxf.location)
    elif t in ("CIRCLE", "ARC"):
        d["center"] = point(e.dxf.center)
        d["radius"] = e.dxf.radius
        if t == "ARC":
            d["start"] = e.dxf.start_angle
            d["end"] = e.dxf.end_angle
    elif t == "TEXT":
        d["text"] = text(e.dxf.text)
        d["insert"] = point(e.dxf.insert)
        d["height"] = e.dxf.height
        d["rotation"] = e.dxf.rotation
        d["halign"] = e.dxf.halign
        d["valign"] = e.dxf.valign
        if e.dxf.hasattr("align_point"):
            d["align"] = point(e.dxf.align_point)
    elif t == "MTEXT":
        d["text"] = e.text
        d["insert"] = point(e.dxf.insert)
        d["height"] = e.dxf.char_height
        d["rotation"] = e.get_rotation()
        d["attachment"] = e.dxf.attachment_point
        d["background"] = e.dxf.get("bg_fill", 0)
    elif t == "INSERT":
        d["name"] = e.dxf.name
        d["insert"] = point(e.dxf.insert)
        d["rotation"] = e.dxf.rotation
        d["scale"] = [e.dxf.xscale, e.dxf.yscale, e.dxf.zscale]
        d["attribs"] = [
            {"tag": a.dxf.tag, "text": a.dxf.text, "insert": point(a.dxf.insert),
             "height": a.dxf.height, "valign": a.dxf.valign, "halign": a.dxf.halign}
            for a in e.attribs]
    return d


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
result = {
    "errors": [error.message for error in auditor.errors],
    "fixes": [fix.message for fix in auditor.fixes],
    "handseed": doc.header.get("$HANDSEED", ""),
    "layers": sorted(text(layer.dxf.name) for layer in doc.layers),
    "linetypes": sorted(lt.dxf.name for lt in doc.linetypes),
    "blocks": sorted(b.name for b in doc.blocks if not b.name.startswith("*")),
    "mlinestyles": sorted(s.dxf.name for s in doc.objects.query("MLINESTYLE")),
    "entities": [describe(e) for e in doc.modelspace()],
}
print(json.dumps(result, ensure_ascii=False))
