# Reads a TANGO file (.tng) with a reader of its own, checks its structure and, given the same
# drawing written as DXF, that both hold the same circles, arcs and closed outlines. The
# northing comes before the easting: the third argument is a value above every northing of the
# drawing and not above any of its eastings. Prints "error:" lines and a JSON summary; exits 1 on any fault.
import json
import math
import re
import sys

import ezdxf
from ezdxf import path as ezpath
from shapely.geometry import Polygon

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


def circle_through(p1, p2, p3):
    (x1, y1), (x2, y2), (x3, y3) = p1, p2, p3
    d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2))
    ux = ((x1 * x1 + y1 * y1) * (y2 - y3) + (x2 * x2 + y2 * y2) * (y3 - y1) + (x3 * x3 + y3 * y3) * (y1 - y2)) / d
    uy = ((x1 * x1 + y1 * y1) * (x3 - x2) + (x2 * x2 + y2 * y2) * (x1 - x3) + (x3 * x3 + y3 * y3) * (x2 - x1)) / d
    return ux, uy, math.hypot(x1 - ux, y1 - uy)


def tng_shapes(objects):
    circles, arcs, rings = [], [], []
    for o in objects:
        points = [(e, n) for n, e, _, _ in o["B"]]
        flags = [f for _, _, f, _ in o["B"]]
        if o["type"] == "1":
            continue
        if len(points) == 5 and flags == ["33", "1", "33", "1", "1"] and points[0] == points[-1]:
            circles.append(circle_through(points[0], points[1], points[2]))
            continue
        if len(points) == 3 and flags[0] == "33" and len(o["B"]) == 3 and o["type"] == "2" and points[0] != points[-1]:
            arcs.append(circle_through(*points))
            continue
        if o["type"] == "3":
            ring = flatten(points, flags)
            polygon = Polygon(ring)
            if not polygon.is_valid:
                error(f"closed object of layer {o['layer']} is not a valid ring")
            if ring[0] != ring[-1]:
                error(f"closed object of layer {o['layer']} does not come back to its first point")
            rings.append(polygon.area)
    return circles, arcs, rings


def flatten(points, flags):
    # "33" starts an arc through the next point to the one after it.
    ring, i = [], 0
    while i < len(points):
        if flags[i] == "33" and i + 2 < len(points):
            cx, cy, r = circle_through(points[i], points[i + 1], points[i + 2])
            a1 = math.atan2(points[i][1] - cy, points[i][0] - cx)
            am = math.atan2(points[i + 1][1] - cy, points[i + 1][0] - cx)
            a2 = math.atan2(points[i + 2][1] - cy, points[i + 2][0] - cx)
            ccw = (am - a1) % (2 * math.pi) < (a2 - a1) % (2 * math.pi)
            sweep = (a2 - a1) % (2 * math.pi) if ccw else -((a1 - a2) % (2 * math.pi))
            ring += [(cx + r * math.cos(a1 + sweep * k / 64), cy + r * math.sin(a1 + sweep * k / 64)) for k in range(64)]
            i += 2
            continue
        ring.append(points[i])
        i += 1
    return ring


def dxf_shapes(name):
    circles, arcs, areas = [], [], []
    for e in ezdxf.readfile(name).modelspace():
        if e.dxftype() == "CIRCLE":
            circles.append((e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
        elif e.dxftype() == "ARC":
            arcs.append((e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
        elif e.dxftype() == "LWPOLYLINE" and e.closed:
            areas.append(Polygon([(v.x, v.y) for v in ezpath.make_path(e).flattening(0.0005)]).area)
    return circles, arcs, areas


def main():
    objects = read_tng(sys.argv[1], float(sys.argv[3]) if len(sys.argv) > 3 else None)
    summary = {"objects": objects}
    if len(sys.argv) > 2 and sys.argv[2]:
        t_circles, t_arcs, t_rings = tng_shapes(objects)
        d_circles, d_arcs, d_areas = dxf_shapes(sys.argv[2])
        for kind, ds, ts in (("circle", d_circles, t_circles), ("arc", d_arcs, t_arcs)):
            for d in ds:
                if not any(all(abs(a - b) < 0.011 for a, b in zip(d, t)) for t in ts):
                    error(f"DXF {kind} {d} not in the file: {ts}")
        for area in d_areas:
            if not any(abs(area - t) <= 0.02 * max(1.0, area) for t in t_rings):
                error(f"DXF area {area:.3f} not among {t_rings}")
        summary["compared"] = {"circles": len(d_circles), "arcs": len(d_arcs), "areas": len(d_areas)}
    print(json.dumps(summary, ensure_ascii=False))
    sys.exit(1 if errors else 0)


main()
