"""Compares two drawings the embedded CAD saved as DXF, as ezdxf reads them: the one drawn and
the one an import made of it.

Usage: roundtrip_oracle.py DRAWN IMPORTED [--decimal-handles]
Every model-space entity is reduced to its kind and geometry (curves and rings by their
vertices and bulges in either direction, circles and arcs by centre, radius and angles, block
references by name, point, rotation, scale and attribute texts, texts by their string,
justified point, height, rotation and justification) and its properties: layer, colour (by
layer read as the layer's colour), line type (CONTINUOUS and MicroStation's 0 are both solid)
and the "OVRA" attribute string, whose handle items are replaced by what they name
(--decimal-handles: the handles are MicroStation's decimal element IDs).

Prints one JSON object of sorted lists of texts: "missing" (entities drawn that the import
lacks), "extra" (entities of the import that were not drawn), "differ" (entities of both whose
layer, colour or line type differ, or whose import lacks an attribute of the drawn one or holds
another value for it; more attributes in the import are allowed), and per drawing the faces
its lines and rings enclose, layer by layer ("faces": "LAYER area", holes taken out), and the
handles its attribute strings name that name no entity ("broken"), and every entity whose
attribute string names another, with that string ("links").
"""
import json
import sys

import ezdxf
from shapely.geometry import LineString
from shapely.ops import polygonize, unary_union

DIGITS = 3


def text(s):
    return ezdxf.decode_dxf_unicode(s) if ezdxf.has_dxf_unicode(s) else s


def num(v, digits=DIGITS):
    r = round(v, digits)
    return 0.0 if r == 0 else r


def pt(v):
    return (num(v[0]), num(v[1]))


def angle(degrees):
    return num(degrees % 360.0, 2) % 360.0


def canonical_curve(vertices, closed):
    """vertices: [(x, y, bulge of the segment to the next)]; the same line drawn either way, and
    a ring from any of its vertices, get one form."""
    n = len(vertices)
    # Drawn the other way, each segment keeps its arc with the sign turned.
    backwards = [(vertices[n - 1 - k][0], vertices[n - 1 - k][1],
                  -vertices[(n - 2 - k) % n][2] if closed or k < n - 1 else 0.0) for k in range(n)]
    forms = [vertices, backwards]
    if closed:
        forms = [run[k:] + run[:k] for run in forms for k in range(n)]
    return min(tuple((num(x), num(y), num(b, 4)) for x, y, b in form) for form in forms)


# TEXT alignment as (horizontal, vertical) names; "Middle" (4) is the centre of the middle.
HORIZONTAL = {0: "L", 1: "C", 2: "R", 3: "L", 4: "C", 5: "L"}
VERTICAL = {0: "B", 1: "D", 2: "M", 3: "T"}
MTEXT = {1: "CT", 2: "CT", 3: "RT", 4: "LM", 5: "CM", 6: "RM", 7: "LD", 8: "CD", 9: "RD"}


def justification(e):
    if e.dxftype() == "MTEXT":
        return MTEXT.get(e.dxf.get("attachment_point", 1), "?")
    h = e.dxf.get("halign", 0)
    if h == 4:
        return "CM"
    return HORIZONTAL.get(h, "?") + VERTICAL.get(e.dxf.get("valign", 0), "?")


def text_point(e):
    if e.dxftype() == "TEXT" and (e.dxf.get("halign", 0) or e.dxf.get("valign", 0)):
        return pt(e.dxf.get("align_point", e.dxf.insert))
    return pt(e.dxf.insert)


def outline(e):
    """The entity's vertices and whether it is closed, for lines and polylines."""
    t = e.dxftype()
    if t == "LINE":
        return [(e.dxf.start.x, e.dxf.start.y, 0.0), (e.dxf.end.x, e.dxf.end.y, 0.0)], False
    if t == "LWPOLYLINE":
        points = [(x, y, b) for x, y, b in e.get_points("xyb")]
        closed = e.closed
    elif t == "POLYLINE":
        points = [(v.dxf.location.x, v.dxf.location.y, v.dxf.get("bulge", 0.0)) for v in e.vertices]
        closed = e.is_closed
    else:
        return None, False
    if closed and len(points) > 1 and pt(points[0]) == pt(points[-1]):
        points = points[:-1]
    return points, closed


def geometry(e):
    t = e.dxftype()
    points, closed = outline(e)
    if points is not None:
        return ("ring " if closed else "curve ") + str(canonical_curve(points, closed))
    if t == "CIRCLE":
        return "circle %s r=%s" % (pt(e.dxf.center), num(e.dxf.radius))
    if t == "ARC":
        return "arc %s r=%s %s..%s" % (pt(e.dxf.center), num(e.dxf.radius),
                                       angle(e.dxf.start_angle), angle(e.dxf.end_angle))
    if t == "INSERT":
        attribs = sorted((a.dxf.tag, text(a.dxf.text)) for a in e.attribs)
        return "block %s %s rot=%s scale=%s attribs=%s" % (
            e.dxf.name, pt(e.dxf.insert), angle(e.dxf.get("rotation", 0.0)),
            num(e.dxf.get("xscale", 1.0)), attribs)
    if t in ("TEXT", "MTEXT"):
        if t == "TEXT":
            shown, height, rotation = text(e.dxf.text), e.dxf.height, e.dxf.get("rotation", 0.0)
        else:
            shown, height, rotation = e.plain_text(), e.dxf.char_height, e.get_rotation()
        return "text %r %s h=%s rot=%s %s" % (shown, text_point(e), num(height),
                                              angle(rotation), justification(e))
    return "%s %s" % (t, e.dxf.handle)


def split_items(attrs):
    """The items of a parameter string: ";" apart outside parentheses and quotes."""
    items, depth, quote, start = [], 0, None, 0
    for i, c in enumerate(attrs):
        if quote:
            if c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == ";" and depth == 0:
            items.append(attrs[start:i])
            start = i + 1
    items.append(attrs[start:])
    return [item for item in items if item]


def attribute_values(attrs):
    """Name (without prefix and parenthesised part) to value; a nil item's value is its
    reason, as the attribute window writes it."""
    values = {}
    for item in split_items(attrs):
        params = ""
        if item.find("(") != -1 and item.find("(") < item.find("="):
            # name(params)=value: the value starts after the parenthesis that closes params.
            name, _, rest = item.partition("(")
            depth, close = 1, len(rest)
            for i, c in enumerate(rest):
                depth += 1 if c == "(" else -1 if c == ")" else 0
                if depth == 0:
                    close = i
                    break
            params, value = rest[:close], rest[close + 1:].partition("=")[2]
        else:
            name, _, value = item.partition("=")
        name = name.split(":")[-1]
        if "xsi:nil='true'" in params and not value:
            value = params.split("nilReason='")[-1].split("'")[0] if "nilReason='" in params else ""
        values[name] = value
    return values


def line_type(e):
    name = e.dxf.get("linetype", "BYLAYER").upper()
    return "SOLID" if name in ("CONTINUOUS", "0") else name


def faces(doc):
    lines = {}
    for e in doc.modelspace():
        points, closed = outline(e)
        if points is None or len(points) < 2:
            continue
        coords = [(x, y) for x, y, _b in points] + ([(points[0][0], points[0][1])] if closed else [])
        lines.setdefault(text(e.dxf.layer).upper(), []).append(LineString(coords))
    found = []
    for layer, members in lines.items():
        for face in polygonize(unary_union(members)):
            found.append("%s %s" % (layer, num(face.area, 2)))
    return sorted(found)


def describe(doc, decimal_handles):
    layers = {text(layer.dxf.name).upper(): abs(layer.dxf.get("color", 7)) for layer in doc.layers}
    by_handle = {e.dxf.handle.upper(): e for e in doc.modelspace()}

    broken, links = [], []

    def named(handle):
        key = "%X" % int(handle) if decimal_handles and handle.isdigit() else handle.upper()
        target = by_handle.get(key)
        if target is None:
            broken.append(handle)
            return "<brak %s>" % handle
        return "<%s>" % geometry(target)

    entities = {}
    for e in doc.modelspace():
        layer = text(e.dxf.layer)
        colour = e.dxf.get("color", 256)
        attrs = ""
        if e.has_xdata("OVRA"):
            for code, value in e.get_xdata("OVRA"):
                attrs += text(str(value)) if code == 1000 else named(str(value)) if code == 1005 else ""
        if "<" in attrs:
            links.append("%s: %s" % (geometry(e), attrs))
        entities.setdefault(geometry(e), []).append({
            "layer": layer,
            "colour": layers.get(layer.upper(), 7) if colour == 256 else colour,
            "linetype": line_type(e),
            "attrs": attrs,
        })
    return entities, broken, sorted(links)


def compare(drawn, imported):
    result = {"missing": [], "extra": [], "differ": []}
    for key in sorted(set(drawn) | set(imported)):
        a, b = drawn.get(key, []), imported.get(key, [])
        for props in a[len(b):]:
            result["missing"].append("%s %s %s" % (key, props["layer"], props["attrs"]))
        for props in b[len(a):]:
            result["extra"].append("%s %s %s" % (key, props["layer"], props["attrs"]))
        for pa, pb in zip(a, b):
            for name in ("layer", "colour", "linetype"):
                if pa[name] != pb[name]:
                    result["differ"].append("%s %s: %r / %r" % (key, name, pa[name], pb[name]))
            va, vb = attribute_values(pa["attrs"]), attribute_values(pb["attrs"])
            for name, value in va.items():
                if vb.get(name) != value:
                    result["differ"].append("%s %s: %r / %r" % (key, name, value, vb.get(name)))
    return result


def main():
    decimal_handles = "--decimal-handles" in sys.argv[3:]
    docs = [ezdxf.readfile(path) for path in sys.argv[1:3]]
    described = [describe(doc, decimal_handles) for doc in docs]
    result = compare(described[0][0], described[1][0])
    result["faces"] = [faces(doc) for doc in docs]
    result["broken"] = [broken for _entities, broken, _links in described]
    result["links"] = [links for _entities, _broken, links in described]
    print(json.dumps(result, ensure_ascii=False, indent=1))


main()
