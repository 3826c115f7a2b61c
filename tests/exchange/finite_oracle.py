"""Reads a DXF the embedded CAD saved, as ezdxf reads it, and says whether every number that
places or sizes an entity is finite.

Usage: finite_oracle.py DRAWING
Walks the model space and every block: each entity's DXF attributes, the vertices of its
polylines and the attributes of its block references. Prints one JSON object: "entities" (the
number of model-space entities by DXF type) and "nonFinite" (one text per value that is not a
finite number: type, handle, name and value).
"""
import json
import math
import sys

import ezdxf


def numbers(value):
    if isinstance(value, (int, float)):
        yield float(value)
    elif isinstance(value, (tuple, list)) or hasattr(value, "__iter__") and not isinstance(value, str):
        for v in value:
            if isinstance(v, (int, float)):
                yield float(v)


def check(entity, found):
    where = "%s %s" % (entity.dxftype(), entity.dxf.get("handle", "?"))
    for name, value in entity.dxf.all_existing_dxf_attribs().items():
        for v in numbers(value):
            if not math.isfinite(v):
                found.append("%s %s=%r" % (where, name, value))
    kind = entity.dxftype()
    if kind == "LWPOLYLINE":
        for point in entity.get_points():
            if not all(math.isfinite(v) for v in point):
                found.append("%s vertex %r" % (where, point))
    elif kind == "POLYLINE":
        for vertex in entity.vertices:
            check(vertex, found)
    elif kind == "INSERT":
        for attrib in entity.attribs:
            check(attrib, found)


def main():
    doc = ezdxf.readfile(sys.argv[1])
    found = []
    kinds = {}
    for entity in doc.modelspace():
        kinds[entity.dxftype()] = kinds.get(entity.dxftype(), 0) + 1
        check(entity, found)
    for block in doc.blocks:
        for entity in block:
            check(entity, found)
    print(json.dumps({"entities": kinds, "nonFinite": found}, ensure_ascii=False))


if __name__ == "__main__":
    main()
