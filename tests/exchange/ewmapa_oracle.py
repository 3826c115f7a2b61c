# Reads an EwMapa layer file (.war) with a reader of its own, checks its structure and, given
# the same drawing written as DXF, that both hold the same geometry: centres, radii and end
# points of the arcs, the circles, the end points of the lines and the areas of closed outlines.
# Prints one "error:" line per fault and a summary; exits 1 on any fault.
import json
import math
import re
import sys

import ezdxf
from ezdxf import path as ezpath
from shapely.geometry import Polygon

from windowstext import read_crlf_lines

REAL = r"[ -]\d\.\d{14}E[+-]\d{4}"
errors = []


def error(message):
    errors.append(message)
    print("error:", message)


def read_war(name):
    raw, lines = read_crlf_lines(name, error)
    for number, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            error(f"line {number}: a lone CR or LF")
    if lines[:2] != ["mtTypExportu=2", "****"]:
        error(f"head {lines[:2]}")
    blocks, keys, current = [], set(), None
    for number, line in enumerate(lines[2:], 3):
        if line == "**":
            if current is None:
                error(f"line {number}: ** outside a block")
            current = None
            continue
        if current is None:
            match = re.fullmatch(r"(.+) (151|249)", line)
            if not match:
                error(f"line {number}: not a block key: {line!r}")
                continue
            if line in keys:
                error(f"block key twice: {line}")
            keys.add(line)
            current = {"key": line, "kind": match.group(2), "records": []}
            blocks.append(current)
            continue
        current["records"].append(parse_record(number, line, current["kind"], raw_line(raw, number)))
    if current is not None:
        error("the last block has no closing **")
    return blocks


def raw_line(raw, number):
    return raw.split(b"\r\n")[number - 1]


def parse_record(number, line, kind, raw):
    quoted = None
    body = line
    match = re.search(r' "([^"\r\n]*)" ', line)
    if kind == "249":
        if not match or line.count('"') != 2:
            error(f"line {number}: the text is not one quoted field without quotes inside: {line!r}")
            return None
        quoted = match.group(1)
        body = line[: match.start()] + " Q " + line[match.end():]
    elif '"' in line:
        error(f"line {number}: a quote in a line record")
    reals = re.findall(r"(?<= )" + REAL, body)
    fields = body.split()
    # Each real is one 23-character field: its sign's place then the digits.
    for field in fields:
        if "E" in field and not re.fullmatch(r"-?\d\.\d{14}E[+-]\d{4}", field):
            error(f"line {number}: real {field!r}")
    if len([f for f in fields if "E" in f]) != len(reals):
        error(f"line {number}: a real is not in its 23-character form: {line!r}")
    values = [float(f) if "E" in f else f for f in fields]
    if values[0] != "1":
        error(f"line {number}: first field {values[0]!r}")
    record = {"layer": int(values[1])}
    if kind == "151":
        counts = {"20": 10, "21": 11, "22": 9}
        if values[2] not in counts or len(values) != counts[values[2]]:
            error(f"line {number}: {len(values)} fields for record {values[2]}")
            return None
        record["type"] = values[2]
        record["values"] = [v for v in values[3:-3]]
        record["operat"] = values[-1]
    else:
        if quoted.startswith("\u0163"):
            if b'"\xfe' not in raw:
                error(f"line {number}: the symbol's name has no byte 0xFE before it")
            record["type"] = "symbol"
            record["name"] = quoted[1:]
            if len(values) != 9:
                error(f"line {number}: {len(values)} fields for a symbol")
        else:
            record["type"] = "text"
            record["text"] = quoted
            code = int(values[6])
            if len(values) != (11 if code >= 48 else 9):
                error(f"line {number}: {len(values)} fields for a text of code {code}")
            record["code"] = code
        record["values"] = [v for v in values[2:] if isinstance(v, float)]
        record["operat"] = values[-1]
    return record


def centre_of(n1, e1, n2, e2, r):
    # A positive radius turns counter-clockwise from the first point to the second, as the map
    # is seen (east to the right, north up); the arc is the shorter one.
    x1, y1, x2, y2 = e1, n1, e2, n2
    chord = math.hypot(x2 - x1, y2 - y1)
    half = chord / 2
    h = math.sqrt(max(r * r - half * half, 0.0))
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    ux, uy = (x2 - x1) / chord, (y2 - y1) / chord
    side = 1 if r > 0 else -1
    return mx - uy * h * side, my + ux * h * side


def war_arc_points(n1, e1, n2, e2, r, steps=64):
    cx, cy = centre_of(n1, e1, n2, e2, r)
    a1 = math.atan2(n1 - cy, e1 - cx)
    a2 = math.atan2(n2 - cy, e2 - cx)
    sweep = a2 - a1
    if r > 0 and sweep <= 0:
        sweep += 2 * math.pi
    if r < 0 and sweep >= 0:
        sweep -= 2 * math.pi
    return [(cx + abs(r) * math.cos(a1 + sweep * i / steps), cy + abs(r) * math.sin(a1 + sweep * i / steps))
            for i in range(steps + 1)]


def near(a, b, tol=1e-6):
    return all(abs(x - y) <= tol * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))


def dxf_geometry(name):
    doc = ezdxf.readfile(name)
    arcs, circles, lines, areas = [], [], [], []
    for e in doc.modelspace():
        t = e.dxftype()
        if t == "CIRCLE":
            circles.append((e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
        elif t == "ARC":
            c = e.dxf.center
            arcs.append((c.x, c.y, e.dxf.radius, tuple(e.start_point)[:2], tuple(e.end_point)[:2]))
        elif t == "LWPOLYLINE":
            points = list(e.get_points("xyb"))
            n = len(points)
            count = n if e.closed else n - 1
            for i in range(count):
                x1, y1, b = points[i]
                x2, y2, _ = points[(i + 1) % n]
                if b == 0:
                    lines.append(((x1, y1), (x2, y2)))
                else:
                    centre, _, _, radius = ezdxf.math.bulge_to_arc((x1, y1), (x2, y2), b)
                    arcs.append((centre.x, centre.y, radius, (x1, y1), (x2, y2)))
            if e.closed:
                flat = [(v.x, v.y) for v in ezpath.make_path(e).flattening(0.0005)]
                areas.append(Polygon(flat).area)
    return arcs, circles, lines, areas


def war_geometry(blocks):
    arcs, circles, lines, outline = [], [], [], []
    for block in blocks:
        if block["kind"] != "151":
            continue
        for r in block["records"]:
            if r is None:
                continue
            v = r["values"]
            if r["type"] == "20":
                lines.append(((v[1], v[0]), (v[3], v[2])))
                outline.append([(v[1], v[0]), (v[3], v[2])])
            elif r["type"] == "21":
                cx, cy = centre_of(*v)
                arcs.append((cx, cy, abs(v[4]), (v[1], v[0]), (v[3], v[2])))
                outline.append(war_arc_points(*v))
            elif r["type"] == "22":
                circles.append((v[1], v[0], v[2]))
    return arcs, circles, lines, outline


def rings_of(pieces):
    # Consecutive pieces that end where the next starts make a ring once they come back.
    rings, ring = [], []
    for piece in pieces:
        if ring and not near(ring[-1], piece[0], 1e-9):
            ring = []
        ring = ring + piece if not ring else ring + piece[1:]
        if len(ring) > 3 and near(ring[0], ring[-1], 1e-9):
            rings.append(Polygon(ring).area)
            ring = []
    return rings


def main():
    blocks = read_war(sys.argv[1])
    summary = {"blocks": [b["key"] for b in blocks],
               "records": [r for b in blocks for r in b["records"] if r is not None]}
    if len(sys.argv) > 2:
        d_arcs, d_circles, d_lines, d_areas = dxf_geometry(sys.argv[2])
        w_arcs, w_circles, w_lines, w_outline = war_geometry(blocks)
        # An arc of the DXF may stand in the .war as two halves: compare their centres, radii
        # and the points where they start and end.
        w_arc_ends = {}
        for a in w_arcs:
            w_arc_ends.setdefault((round(a[0], 4), round(a[1], 4), round(a[2], 4)), []).append(a)
        for a in d_arcs:
            key = (round(a[0], 4), round(a[1], 4), round(a[2], 4))
            found = w_arc_ends.get(key)
            if not found:
                error(f"DXF arc centre {a[0]:.4f},{a[1]:.4f} radius {a[2]:.4f} has no arc of the same centre")
                continue
            starts = [w[3] for w in found]
            ends = [w[4] for w in found]
            if not (any(near(s, a[3], 1e-8) for s in starts + ends) and any(near(e, a[4], 1e-8) for e in starts + ends)):
                error(f"DXF arc end points {a[3]} {a[4]} differ from {starts} {ends}")
        for c in d_circles:
            if not any(near(c, w, 1e-9) for w in w_circles):
                error(f"DXF circle {c} not in the file")
        for line in d_lines:
            if not any(near(line[0] + line[1], w[0] + w[1], 1e-9) for w in w_lines):
                error(f"DXF line {line} not in the file")
        w_areas = rings_of(w_outline)
        for area in d_areas:
            if not any(abs(area - w) <= 1e-3 * max(1.0, area) for w in w_areas):
                error(f"DXF area {area:.4f} not among {['%.4f' % w for w in w_areas]}")
        summary["compared"] = {"arcs": len(d_arcs), "circles": len(d_circles), "lines": len(d_lines),
                               "areas": len(d_areas)}
    print(json.dumps(summary, ensure_ascii=False))
    sys.exit(1 if errors else 0)


main()
