# Reads an EwMapa layer file (.war) with a reader of its own, checks its structure and, given
# the same drawing written as DXF, that the records and the drawing match one to one: every
# straight segment, circle and arc (or the parts of an arc longer than a half circle) has its
# record and every record its piece, arcs read by the sign rule of their radius, and the closed
# outlines keep their areas. Prints one "error:" line per fault and a summary; exits 1 on any
# fault.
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


# The sign of an arc record's radius, as the file's writer is to give it: a segment of a
# polyline carries its bulge's sign (positive turns counter-clockwise from the first point to
# the second, as the map is seen: east to the right, north up); an arc element carries the
# opposite of its sweep's sign (negative turns counter-clockwise). A record never spans more
# than a half circle: it is the shorter arc between its points.
POLYLINE, ARC = "polyline", "arc"


def turns_ccw(r, source):
    return r > 0 if source == POLYLINE else r < 0


def centre_of(n1, e1, n2, e2, r, ccw):
    x1, y1, x2, y2 = e1, n1, e2, n2
    chord = math.hypot(x2 - x1, y2 - y1)
    half = chord / 2
    h = math.sqrt(max(r * r - half * half, 0.0))
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    ux, uy = (x2 - x1) / chord, (y2 - y1) / chord
    side = 1 if ccw else -1
    return mx - uy * h * side, my + ux * h * side


def ccw_span(a_from, a_to):
    return (a_to - a_from) % (2 * math.pi)


def record_arc(v, source):
    """Centre, radius and the counter-clockwise interval (start angle, span) of a record read
    by the rule of its source, and whether it turns counter-clockwise."""
    n1, e1, n2, e2, r = v
    ccw = turns_ccw(r, source)
    cx, cy = centre_of(n1, e1, n2, e2, r, ccw)
    a1 = math.atan2(n1 - cy, e1 - cx)
    a2 = math.atan2(n2 - cy, e2 - cx)
    start, span = (a1, ccw_span(a1, a2)) if ccw else (a2, ccw_span(a2, a1))
    return (cx, cy), abs(r), start, span, ccw


def arc_points(v, source, steps=64):
    (cx, cy), r, start, span, ccw = record_arc(v, source)
    angles = [start + span * i / steps for i in range(steps + 1)]
    if not ccw:
        angles.reverse()
    return [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in angles]


def near(a, b, tol=1e-6):
    return all(abs(x - y) <= tol * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))


def dxf_geometry(name):
    """The drawing's pieces: straight segments, arc pieces (of a polyline, with their turn, or
    arc elements, which DXF keeps counter-clockwise) and circles, with the closed outlines'
    areas."""
    doc = ezdxf.readfile(name)
    arcs, circles, lines, areas = [], [], [], []
    for e in doc.modelspace():
        t = e.dxftype()
        if t == "CIRCLE":
            circles.append((e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
        elif t == "ARC":
            c = e.dxf.center
            start = math.radians(e.dxf.start_angle)
            arcs.append({"source": ARC, "centre": (c.x, c.y), "radius": e.dxf.radius, "start": start,
                         "span": ccw_span(start, math.radians(e.dxf.end_angle)) or 2 * math.pi, "ccw": None,
                         "records": []})
        elif t == "LINE":
            lines.append((tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]))
        elif t == "LWPOLYLINE":
            points = list(e.get_points("xyb"))
            n = len(points)
            count = n if e.closed else n - 1
            for i in range(count):
                x1, y1, b = points[i]
                x2, y2, _ = points[(i + 1) % n]
                if b == 0:
                    lines.append(((x1, y1), (x2, y2)))
                    continue
                centre, a_start, a_end, radius = ezdxf.math.bulge_to_arc((x1, y1), (x2, y2), b)
                # bulge_to_arc gives the counter-clockwise angles whichever way the bulge turns
                arcs.append({"source": POLYLINE, "centre": (centre.x, centre.y), "radius": radius,
                             "start": a_start, "span": ccw_span(a_start, a_end), "ccw": b > 0,
                             "records": []})
            if e.closed:
                flat = [(v.x, v.y) for v in ezpath.make_path(e).flattening(0.0005)]
                areas.append(Polygon(flat).area)
    return arcs, circles, lines, areas


def inside(piece, start, span):
    offset = (start - piece["start"]) % (2 * math.pi)
    if offset > 2 * math.pi - 1e-6:
        offset = 0.0
    return offset + span <= piece["span"] + 1e-6


def match_arc(v, pieces):
    """The drawing's piece a record stands for, read by that piece's rule: the same circle,
    lying within the piece, turning as a polyline's piece turns."""
    for piece in pieces:
        (cx, cy), r, start, span, ccw = record_arc(v, piece["source"])
        if not (near((cx, cy), piece["centre"], 1e-9) and abs(r - piece["radius"]) <= 1e-6 * max(1.0, r)):
            continue
        if not inside(piece, start, span):
            continue
        if piece["ccw"] is not None and ccw != piece["ccw"]:
            continue
        return piece, span
    return None, 0.0


def compare(blocks, drawing):
    d_arcs, d_circles, d_lines, d_areas = drawing
    used_lines, used_circles, outline = set(), set(), []
    for block in blocks:
        if block["kind"] != "151":
            continue
        for r in block["records"]:
            if r is None:
                continue
            v = r["values"]
            if r["type"] == "20":
                segment = ((v[1], v[0]), (v[3], v[2]))
                found = next((i for i, d in enumerate(d_lines)
                              if i not in used_lines and near(d[0] + d[1], segment[0] + segment[1], 1e-9)), None)
                if found is None:
                    error(f"line record {segment} is no segment of the drawing")
                    continue
                used_lines.add(found)
                outline.append(list(segment))
            elif r["type"] == "21":
                piece, span = match_arc(v, d_arcs)
                if piece is None:
                    error(f"arc record {v} is no arc of the drawing read with its radius's sign")
                    continue
                piece["records"].append((span, turns_ccw(v[4], piece["source"])))
                outline.append(arc_points(v, piece["source"]))
            elif r["type"] == "22":
                found = next((i for i, d in enumerate(d_circles)
                              if i not in used_circles and near(d, (v[1], v[0], v[2]), 1e-9)), None)
                if found is None:
                    error(f"circle record {v} is no circle of the drawing")
                    continue
                used_circles.add(found)
    for i, line in enumerate(d_lines):
        if i not in used_lines:
            error(f"segment {line} of the drawing has no record")
    for i, c in enumerate(d_circles):
        if i not in used_circles:
            error(f"circle {c} of the drawing has no record")
    for piece in d_arcs:
        spans = sum(s for s, _ in piece["records"])
        turns = {ccw for _, ccw in piece["records"]}
        if abs(spans - piece["span"]) > 1e-6:
            error(f"arc of centre {piece['centre']} radius {piece['radius']:.4f}: records cover "
                  f"{spans:.6f} of {piece['span']:.6f} rad")
        if len(turns) > 1:
            error(f"arc of centre {piece['centre']}: its records turn both ways")
    w_areas = rings_of(outline)
    for area in d_areas:
        if not any(abs(area - w) <= 1e-3 * max(1.0, area) for w in w_areas):
            error(f"DXF area {area:.4f} not among {['%.4f' % w for w in w_areas]}")
    return {"arcs": len(d_arcs), "circles": len(d_circles), "lines": len(d_lines), "areas": len(d_areas),
            "counter_clockwise_arc_records": sum(1 for p in d_arcs for _, ccw in p["records"] if ccw),
            "clockwise_arc_records": sum(1 for p in d_arcs for _, ccw in p["records"] if not ccw)}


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
        # Record by record: every record is a piece of the drawing and every piece is written.
        summary["compared"] = compare(blocks, dxf_geometry(sys.argv[2]))
    print(json.dumps(summary, ensure_ascii=False))
    sys.exit(1 if errors else 0)


main()
