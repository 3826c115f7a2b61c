# Reads a TANGO file (.tng) with a reader of its own and checks its structure; given the same
# drawing written as DXF and what the rules make of its layers (a JSON file: "layers" maps a
# drawing layer to {"tango": layer, "closed": bool}, "labels" a TANGO layer to the drawing layer
# of its labels, "tail" a TANGO layer to its attribute lines, "other_objects" the layers of
# objects that are no drawing element), it checks object by object that the file is the
# drawing. The northing comes before the easting: the third argument is a value above every
# northing of the drawing and not above any of its eastings. Prints "error:" lines and a JSON
# summary; exits 1 on any fault.
import json
import math
import re
import sys

import ezdxf

from windowstext import read_crlf_lines

errors = []


def error(message):
    errors.append(message)
    print("error:", message)


NUMBER = r"-?\d+\.\d\d"


def read_tng(name, split):
    _, lines = read_crlf_lines(name, error)
    head = ["[OPCJE]", "WersjaFormatu=1.00", "System=GEO-INFO V"]
    if lines[:3] != head or not lines[3].startswith("Skala=") or not lines[4].startswith("Układ="):
        error(f"header {lines[:5]}")
    if lines[5:7] != ["", "[OBIEKTY]"]:
        error(f"header end {lines[5:7]}")
    objects, current = [], None
    for number, line in enumerate(lines[7:], 8):
        if "\r" in line or "\n" in line:
            error(f"line {number}: a lone CR or LF")
        if line == "":
            if current is not None:
                objects.append(current)
            current = None
            continue
        kind = line[:2]
        if current is None:
            if kind != "A,":
                error(f"line {number}: an object starts with {line!r}")
                continue
            fields = line.split(",")
            if len(fields) != 6 or fields[2] not in ("1", "2", "3"):
                error(f"line {number}: A line {line!r}")
            current = {"layer": fields[1], "type": fields[2], "angle": fields[4], "B": [], "C": [], "D": []}
            continue
        if kind == "B,":
            fields = line.split(",")
            if len(fields) != 6:
                error(f"line {number}: B line of {len(fields)} fields: {line!r}")
                continue
            for value in fields[2:4]:
                if not re.fullmatch(NUMBER, value):
                    error(f"line {number}: not two decimals: {value!r}")
            n, e = float(fields[2]), float(fields[3])
            if split is not None and not n < split <= e:
                error(f"line {number}: the northing does not come first: {line!r}")
            if fields[4] and not re.fullmatch(NUMBER, fields[4]):
                error(f"line {number}: height {fields[4]!r}")
            current["B"].append((n, e, fields[5], fields[1]))
        elif kind == "C,":
            if current["D"]:
                error(f"line {number}: a C line after the label")
            current["C"].append(line[2:])
        elif kind == "D,":
            match = re.fullmatch(r'D,(2\.1|1\.3),"([^"\r\n]*)",(' + NUMBER + r'),(' + NUMBER + r'),(' + NUMBER +
                                 r'),([1-9]),(' + NUMBER + r'),,,1', line)
            if not match:
                error(f"line {number}: D line {line!r}")
                continue
            current["D"].append(match.groups())
        else:
            error(f"line {number}: {line!r}")
    if current is not None:
        error("the last object has no empty line after it")
    return objects


def grads(radians):
    return (radians * 200 / math.pi + 100) % 400


def at(n, e, tolerance=0.006):
    return lambda b: abs(b[0] - n) <= tolerance and abs(b[1] - e) <= tolerance


def expected_points(e):
    """The drawing element's "B" points as (northing, easting, flag), by the description of
    the format: circles from the west point round by north, arcs counter-clockwise from their
    start, a polyline's vertices with a point on each arc it starts, closed back to its first
    vertex."""
    t = e.dxftype()
    if t == "CIRCLE":
        c, r = e.dxf.center, e.dxf.radius
        return [(c.y, c.x - r, "33"), (c.y + r, c.x, "1"), (c.y, c.x + r, "33"), (c.y - r, c.x, "1"),
                (c.y, c.x - r, "1")]
    if t == "ARC":
        c, r = e.dxf.center, e.dxf.radius
        a1 = math.radians(e.dxf.start_angle)
        a2 = a1 + (math.radians(e.dxf.end_angle) - a1) % (2 * math.pi)
        return [(c.y + r * math.sin(a), c.x + r * math.cos(a), flag)
                for a, flag in ((a1, "33"), ((a1 + a2) / 2, "1"), (a2, "1"))]
    if t == "LINE":
        return [(p.y, p.x, "1") for p in (e.dxf.start, e.dxf.end)]
    if t == "LWPOLYLINE":
        vertices = []
        for x, y, b in e.get_points("xyb"):
            if vertices and (x, y) == vertices[-1][:2]:
                continue
            vertices.append((x, y, b))
        points = []
        for i, (x, y, b) in enumerate(vertices):
            has_next = i + 1 < len(vertices) or (e.closed and len(vertices) > 1)
            if b == 0 or not has_next:
                points.append((y, x, "1"))
                continue
            x2, y2, _ = vertices[(i + 1) % len(vertices)]
            centre, s, t_, r = ezdxf.math.bulge_to_arc((x, y), (x2, y2), b)
            middle = s + ((t_ - s) % (2 * math.pi)) / 2
            points += [(y, x, "33"), (centre.y + r * math.sin(middle), centre.x + r * math.cos(middle), "1")]
        if e.closed and len(vertices) > 1 and vertices[0][:2] != vertices[-1][:2]:
            points.append((vertices[0][1], vertices[0][0], "1"))
        return points
    if t == "INSERT":
        return [(e.dxf.insert.y, e.dxf.insert.x, "1")]
    return None


def text_point(text):
    # A justified text stands at its alignment point, a left-aligned one at its insertion point.
    if (text.dxf.get("halign", 0) or text.dxf.get("valign", 0)) and text.dxf.hasattr("align_point"):
        return text.dxf.align_point
    return text.dxf.insert


def nearest_label(texts, n, e):
    # The nearest text within 20 drawing units; of equally near ones the first.
    best, distance = None, 20.0
    for text in texts:
        p = text_point(text)
        d = math.hypot(p.y - n, p.x - e)
        if d < distance:
            best, distance = text, d
    return best


def check_object(o, e, layer, texts, tail):
    name = f"{e.dxftype()} on {e.dxf.layer}"
    points = expected_points(e)
    closed = layer.get("closed", False)
    if e.dxftype() == "INSERT":
        kind = "1"
    elif e.dxftype() == "CIRCLE" or (e.dxftype() == "LWPOLYLINE" and e.closed):
        kind = "3" if closed else "2"
    else:
        kind = "2"
    if o["type"] != kind:
        error(f"{name}: object type {o['type']}, expected {kind}")
    got = [(n, east, flag) for n, east, flag, _ in o["B"]]
    if len(got) != len(points) or not all(
            at(p[0], p[1])(g) and g[2] == p[2] for p, g in zip(points, got)):
        error(f"{name}: B points {got}, expected {[(round(n, 2), round(x, 2), f) for n, x, f in points]}")
    # The definition's attribute lines stand together, in order, before the operat's lines.
    attributes = [c for c in o["C"] if re.match(r"(ROS|RDZ|PRZ)=", c)]
    if attributes != tail:
        error(f"{name}: attribute lines {attributes}, expected {tail}")
    if e.dxftype() != "INSERT":
        if o["D"]:
            error(f"{name}: a label on an object that is no symbol")
        return
    # DXF turns counter-clockwise in degrees; the drawing's symbols, and TANGO, clockwise.
    rotation = e.dxf.rotation
    angle = "" if rotation == 0 else f"{grads(-math.radians(rotation)):.7f}"
    if layer.get("check_angle", True) and o["angle"] != angle:
        error(f"{name}: angle {o['angle']!r}, expected {angle!r}")
    label = nearest_label(texts, e.dxf.insert.y, e.dxf.insert.x)
    if label is None:
        if o["D"]:
            error(f"{name}: a label with no text near it: {o['D']}")
        return
    if len(o["D"]) != 1:
        error(f"{name}: {len(o['D'])} labels, expected the text {label.dxf.text!r}")
        return
    _, text, n, east, _, _, _ = o["D"][0]
    p = text_point(label)
    if text != label.dxf.text.replace('"', "''") or not at(float(n), float(east))((p.y, p.x)):
        error(f"{name}: label {o['D'][0]}, expected {label.dxf.text!r} at {p.y:.2f},{p.x:.2f}")


def compare(objects, dxf_name, expect):
    """Record by record: every element of the drawing on a layer of the rules is one object of
    its TANGO layer, in its place, with the attribute lines of its definition and, for a
    symbol, the nearest text of the label layer; no object stands for nothing."""
    layers = {k.upper(): v for k, v in expect["layers"].items()}
    labels = {k: v.upper() for k, v in expect.get("labels", {}).items()}
    elements = list(ezdxf.readfile(dxf_name).modelspace())
    used = set(i for i, o in enumerate(objects) if o["layer"] in expect.get("other_objects", []))
    compared = 0
    for e in elements:
        layer = layers.get(e.dxf.layer.upper())
        if layer is None or e.dxftype() in ("TEXT", "MTEXT"):
            continue
        points = expected_points(e)
        if points is None:
            continue
        first = at(points[0][0], points[0][1])
        found = next((i for i, o in enumerate(objects) if i not in used and o["layer"] == layer["tango"]
                      and o["B"] and first(o["B"][0])), None)
        if found is None:
            error(f"{e.dxftype()} on {e.dxf.layer} at {points[0][:2]} has no object of {layer['tango']}")
            continue
        used.add(found)
        compared += 1
        label_layer = labels.get(layer["tango"])
        texts = [t for t in elements if t.dxftype() == "TEXT" and label_layer and t.dxf.layer.upper() == label_layer]
        check_object(objects[found], e, layer, texts, expect.get("tail", {}).get(layer["tango"], []))
    for i, o in enumerate(objects):
        if i not in used:
            error(f"object of {o['layer']} at {o['B'][:1]} stands for no element of the drawing")
    return compared


def main():
    objects = read_tng(sys.argv[1], float(sys.argv[3]) if len(sys.argv) > 3 else None)
    summary = {"objects": objects}
    if len(sys.argv) > 2 and sys.argv[2]:
        expect = json.load(open(sys.argv[4], encoding="utf-8"))
        summary["compared"] = compare(objects, sys.argv[2], expect)
    print(json.dumps(summary, ensure_ascii=False))
    sys.exit(1 if errors else 0)


main()
