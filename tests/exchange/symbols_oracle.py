"""Reads a drawing the embedded CAD saved as DXF with ezdxf and tells, for every block that a
model-space reference uses, whether its geometry is that of the configuration's symbol, and
which polylines are closed.

Usage: symbols_oracle.py DRAWING LIBRARY
LIBRARY is a folder of block files (NAME.dxf, the AutoCAD family) or a cell library (a DXF
whose blocks are the cells, MicroStation).

Prints one JSON object: "blocks" maps each used block name (upper case) to
{"drawing": [...], "library": [...]}, each a sorted list of the block's entities reduced to
their kind and geometry (rounded); "polylines" lists every model-space polyline as
{"layer", "closed", "points", "repeatsFirst"} where repeatsFirst says that its last vertex
lies on its first.
"""
import json
import os
import sys

import ezdxf

DIGITS = 3


def num(v):
    r = round(float(v), DIGITS)
    return 0.0 if r == 0 else r


def pt(v):
    return [num(v[0]), num(v[1])]


def reduce(e):
    kind = e.dxftype()
    if kind == "LINE":
        ends = sorted([pt(e.dxf.start), pt(e.dxf.end)])
        return f"LINE {ends}"
    if kind == "CIRCLE":
        return f"CIRCLE {pt(e.dxf.center)} r={num(e.dxf.radius)}"
    if kind == "ARC":
        return f"ARC {pt(e.dxf.center)} r={num(e.dxf.radius)} {num(e.dxf.start_angle)}-{num(e.dxf.end_angle)}"
    if kind == "LWPOLYLINE":
        return f"POLYLINE {[pt(p) for p in e.get_points('xy')]} closed={bool(e.closed)}"
    if kind == "POLYLINE":
        return f"POLYLINE {[pt(v.dxf.location) for v in e.vertices]} closed={bool(e.is_closed)}"
    if kind in ("TEXT", "ATTDEF"):
        return f"{kind} '{e.dxf.text}' {pt(e.dxf.insert)} h={num(e.dxf.height)}"
    if kind == "POINT":
        return f"POINT {pt(e.dxf.location)}"
    if kind == "SOLID":
        return f"SOLID {[pt(e.dxf.get(v)) for v in ('vtx0', 'vtx1', 'vtx2', 'vtx3')]}"
    return kind


def entities(layout):
    return sorted(reduce(e) for e in layout)


def library_block(library, name):
    if os.path.isdir(library):
        for file in os.listdir(library):
            stem, ext = os.path.splitext(file)
            if stem.upper() == name and ext.lower() in (".dxf", ".dwg"):
                return entities(ezdxf.readfile(os.path.join(library, file)).modelspace())
        return None
    doc = ezdxf.readfile(library)
    for block in doc.blocks:
        if block.name.upper() == name:
            return entities(block)
    return None


def main():
    drawing = ezdxf.readfile(sys.argv[1])
    library = sys.argv[2]
    blocks = {}
    polylines = []
    for e in drawing.modelspace():
        kind = e.dxftype()
        if kind == "INSERT":
            name = e.dxf.name.upper()
            if name not in blocks:
                blocks[name] = {"drawing": entities(drawing.blocks.get(e.dxf.name)),
                                "library": library_block(library, name)}
        elif kind in ("LWPOLYLINE", "POLYLINE"):
            points = [pt(p) for p in e.get_points("xy")] if kind == "LWPOLYLINE" else \
                [pt(v.dxf.location) for v in e.vertices]
            closed = bool(e.closed) if kind == "LWPOLYLINE" else bool(e.is_closed)
            polylines.append({"layer": e.dxf.layer, "closed": closed, "points": points,
                              "repeatsFirst": len(points) > 1 and points[0] == points[-1]})
    print(json.dumps({"blocks": blocks, "polylines": polylines}, ensure_ascii=False))


if __name__ == "__main__":
    main()
