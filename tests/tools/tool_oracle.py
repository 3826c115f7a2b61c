# Reads a drawing the embedded CAD saved and checks what a drafting tool drew there, with
# ezdxf and shapely. Usage: tool_oracle.py FILE CHECK ARGUMENTS... where lines are
# "x,y;x,y;..." in the drawing's plane:
#   slope|ditch|centre TOP/LEFT FOOT/RIGHT  a slope's strokes, a ditch's marks, a route's centre
#   inserts  "x,y,rotation;..."          every symbol (INSERT) is one of these (degrees
#                                          counter-clockwise), and each of these is there
#   chords   SIZE TRACK1 TRACK2          every line is SIZE long, from one track to the other
#   leader   TEXTBOX SIDE ANCHOR         one leader: its first segment is the text box's lower
#                                          or upper side, its last vertex the anchor
#   stairs   OUTLINE COUNT               COUNT lines, each across the closed outline
#   wall     FIRST SECOND                every line runs from the first line to the second at
#                                          45 degrees to the first
#   outlines RING|RING...                every polyline is a valid closed ring (closed, or
#                                          ending on its first vertex), each one of these polygons
#   bands    SIDE:WIDTH:LINE|...         the same for bands of the lines with flat ends, WIDTH
#                                          wide, on SIDE (left, centre, right) looking along them
#   description JSON                     the texts of a description: "texts" each there once
#                                          (text, x, y of its alignment point, height, rotation,
#                                          halign, valign), no other text; "lines" every line or
#                                          polyline not in "keep" is one of these; "links" text ->
#                                          its extended data; "along" {points, pick, text}: the
#                                          text lies on the segment nearest the pick, along it
#   front    CHAIN DECIMALS              one text per side of the chain with its length (between
#                                          "-" for negative decimals), at its middle, along it
#   ortho    LINE POINTS DECIMALS        the texts are the start "0", the length of the line and,
#                                          for each point, its measure along the line and, when it
#                                          rounds to more than 0, its distance from the line
#   fill     OUTLINE LABEL MODE NORTH EAST RADIUS
#                                          every symbol's box (RADIUS each way) lies inside the
#                                          outline, and there are as many as the grid of the mode
#                                          and the spacings through the label point has boxes the
#                                          outline contains
#   switch   P0;P1;P2 [TOLERANCE]        one polyline: P2, then the crossings of the parallel 0.75
#                                          to P2's side of P0-P1 with P1-P2 and with P0-P2
#   offset   SOURCE SIDE:DISTANCE KEPT   one linear element besides the source lies within 1e-6
#                                          (Hausdorff) of the source's parallel offset; the
#                                          source is still there when KEPT is "kept"
# Prints what it found and exits with 1 on a fault.
import math
import sys

import ezdxf
from shapely.geometry import LineString, Point, Polygon

# Key-ins and macros carry coordinates to four decimals: a point is off by up to 1e-4, a length
# between two of them by up to 2e-4.
TOLERANCE = 1e-4
LENGTH_TOLERANCE = 2e-4


def line_of(text):
    return LineString([tuple(float(v) for v in point.split(",")) for point in text.split(";")])


def strokes_of(doc):
    return [LineString([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
            for e in doc.modelspace().query("LINE")]


def faults_of_slope(strokes, top, foot):
    faults = []
    strokes.sort(key=lambda s: top.project(Point(s.coords[0])))
    for i, stroke in enumerate(strokes):
        start, end = Point(stroke.coords[0]), Point(stroke.coords[-1])
        if start.distance(top) > TOLERANCE:
            faults.append(f"stroke {i} does not start on the top line")
        on_foot = end.distance(foot) <= TOLERANCE
        # Kind 1: long strokes reach the foot line, short ones end halfway.
        if on_foot != (i % 2 == 0):
            faults.append(f"stroke {i} {'reaches' if on_foot else 'misses'} the foot line")
        for j in range(i):
            meet = stroke.intersection(strokes[j])
            if not meet.is_empty and meet.distance(Point(stroke.coords[-1])) > TOLERANCE:
                faults.append(f"strokes {j} and {i} cross")
    return faults


def faults_of_ditch(strokes, left, right):
    faults = []
    by_start = {}
    for stroke in strokes:
        key = tuple(round(v, 6) for v in stroke.coords[0])
        by_start.setdefault(key, []).append(stroke)
    for key, pair in by_start.items():
        if len(pair) != 2:
            faults.append(f"{len(pair)} lines start at {key}")
            continue
        ends = [Point(s.coords[-1]) for s in pair]
        sides = sorted("left" if e.distance(left) <= TOLERANCE else
                       "right" if e.distance(right) <= TOLERANCE else "none" for e in ends)
        if sides != ["left", "right"]:
            faults.append(f"the mark at {key} ends on {sides}")
        start = Point(key)
        if abs(start.distance(left) - start.distance(right)) > 1e-3:
            faults.append(f"the mark at {key} is not midway")
        a = [math.atan2(s.coords[-1][1] - s.coords[0][1], s.coords[-1][0] - s.coords[0][0])
             for s in pair]
        between = abs((a[0] - a[1] + math.pi) % (2 * math.pi) - math.pi)
        if abs(between - math.pi / 2) > 1e-6:
            faults.append(f"the mark at {key} opens {math.degrees(between)} degrees")
    return faults, len(by_start)


def points_of(text):
    return [tuple(float(v) for v in point.split(",")) for point in text.split(";") if point]


def lines_of(doc):
    return [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))
            for e in doc.modelspace().query("LINE")]


def polylines_of(doc):
    result = []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LWPOLYLINE":
            result.append([(p[0], p[1]) for p in e.get_points("xy")])
        elif kind == "POLYLINE":
            result.append([(v.dxf.location.x, v.dxf.location.y) for v in e.vertices])
        elif kind == "LINE":
            result.append([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
    return result


def near(a, b, tolerance=LENGTH_TOLERANCE):
    return math.dist(a, b) <= tolerance


def turn(angle):
    return angle % 360.0


def check_inserts(doc, expected_text):
    expected = points_of(expected_text)
    found = [(e.dxf.insert.x, e.dxf.insert.y, turn(e.dxf.rotation))
             for e in doc.modelspace().query("INSERT")]
    faults = []
    left = list(expected)
    for x, y, rotation in found:
        match = next((e for e in left if near((x, y), e[:2]) and
                      min(abs(turn(e[2]) - rotation), 360 - abs(turn(e[2]) - rotation)) < 1e-6),
                     None)
        if match is None:
            faults.append(f"symbol at {x:.4f},{y:.4f} turned {rotation:.4f} is not expected")
        else:
            left.remove(match)
    faults += [f"no symbol at {e[0]},{e[1]} turned {e[2]}" for e in left]
    print(f"inserts: {len(found)}")
    return faults


def check_chords(doc, size, first, second):
    size = float(size)
    one, two = LineString(points_of(first)), LineString(points_of(second))
    faults = []
    chords = lines_of(doc)
    for a, b in chords:
        if abs(math.dist(a, b) - size) > LENGTH_TOLERANCE:
            faults.append(f"chord {a}-{b} is {math.dist(a, b):.6f} long")
        ends = sorted([one.distance(Point(a)) + two.distance(Point(b)),
                       one.distance(Point(b)) + two.distance(Point(a))])
        if ends[0] > TOLERANCE:
            faults.append(f"chord {a}-{b} does not join the tracks")
    print(f"chords: {len(chords)}")
    return faults


def check_leader(doc, box_text, side, anchor_text):
    lower_start, lower_end, upper_start, upper_end = points_of(box_text)
    edge = (lower_start, lower_end) if side == "lower" else (upper_start, upper_end)
    anchor = points_of(anchor_text)[0] if anchor_text != "-" else None
    leaders = polylines_of(doc)
    if len(leaders) != 1:
        return [f"{len(leaders)} leaders drawn"]
    leader = leaders[0]
    faults = []
    first = (leader[0], leader[1])
    if not ((near(first[0], edge[0]) and near(first[1], edge[1])) or
            (near(first[0], edge[1]) and near(first[1], edge[0]))):
        faults.append(f"the first segment {first} is not the {side} side {edge}")
    if anchor is not None and not near(leader[-1], anchor):
        faults.append(f"the leader ends at {leader[-1]}, not at the anchor {anchor}")
    print(f"leader: {len(leader)} vertices, base {math.dist(*first):.4f} long")
    return faults


def check_stairs(doc, outline_text, count):
    outline = points_of(outline_text)
    polygon = Polygon(outline)
    boundary = polygon.exterior
    faults = []
    steps = lines_of(doc)
    if len(steps) != int(count):
        faults.append(f"{len(steps)} step lines, not {count}")
    for a, b in steps:
        for end in (a, b):
            if boundary.distance(Point(end)) > TOLERANCE:
                faults.append(f"step {a}-{b} ends off the outline at {end}")
        if not polygon.buffer(TOLERANCE).covers(LineString([a, b])):
            faults.append(f"step {a}-{b} leaves the outline")
    print(f"stairs: {len(steps)} lines")
    return faults


def check_wall(doc, first_text, second_text):
    first, second = LineString(points_of(first_text)), LineString(points_of(second_text))
    faults = []
    strokes = lines_of(doc)
    for a, b in strokes:
        if first.distance(Point(a)) > TOLERANCE:
            faults.append(f"stroke {a}-{b} does not start on the first line")
        if second.distance(Point(b)) > TOLERANCE:
            faults.append(f"stroke {a}-{b} does not end on the second line")
        # The direction of the first line where the stroke starts.
        along = first.project(Point(a))
        p = first.interpolate(max(0.0, along - 1e-3))
        q = first.interpolate(min(first.length, along + 1e-3))
        edge = math.atan2(q.y - p.y, q.x - p.x)
        stroke = math.atan2(b[1] - a[1], b[0] - a[0])
        if abs(abs(math.sin(2 * (stroke - edge))) - 1.0) > 1e-3:
            faults.append(f"stroke {a}-{b} is not at 45 degrees to the first line")
    print(f"wall: {len(strokes)} strokes")
    return faults


def closed_rings(doc):
    """Every polyline of the drawing as a polygon, and the faults that keep one from a ring."""
    rings, faults = [], []
    for e in doc.modelspace():
        if e.dxftype() == "LWPOLYLINE":
            points, closed = [(p[0], p[1]) for p in e.get_points("xy")], e.closed
        elif e.dxftype() == "POLYLINE":
            points, closed = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices], e.is_closed
        else:
            continue
        if not closed and not (len(points) > 3 and near(points[0], points[-1], 1e-9)):
            faults.append(f"the polyline {points} is open")
            continue
        ring = Polygon(points)
        if not ring.is_valid:
            faults.append(f"the ring {points} is not valid")
            continue
        rings.append(ring)
    print(f"rings: {len(rings)}")
    return rings, faults


def faults_of_rings(doc, expected):
    """Each expected polygon is one ring of the drawing, and the drawing has no other."""
    rings, faults = closed_rings(doc)
    for what, polygon in expected:
        match = next((r for r in rings if r.symmetric_difference(polygon).area <=
                      1e-6 * max(1.0, polygon.area)), None)
        if match is None:
            faults.append(f"no ring is {what}")
        else:
            rings.remove(match)
    faults += [f"the ring {list(r.exterior.coords)} is not expected" for r in rings]
    return faults


def check_outlines(doc, rings_text):
    return faults_of_rings(doc, [(f"the outline {text}", Polygon(points_of(text)))
                                 for text in rings_text.split("|")])


def check_bands(doc, bands_text):
    expected = []
    for text in bands_text.split("|"):
        side, width, line_text = text.split(":")
        line, width = LineString(points_of(line_text)), float(width)
        if side == "centre":
            band = line.buffer(width / 2, cap_style=2, join_style=2, mitre_limit=100.0)
        else:
            band = line.buffer(width if side == "left" else -width, single_sided=True,
                               cap_style=2, join_style=2, mitre_limit=100.0)
        expected.append((f"the {side} band {width} of {line_text}", band))
    return faults_of_rings(doc, expected)


def text_faults(doc, expected):
    faults = []
    found = [e for e in doc.modelspace() if e.dxftype() == "TEXT"]
    for want in expected:
        matching = [e for e in found if e.dxf.text == want["text"]]
        if len(matching) != 1:
            faults.append(f"{len(matching)} texts {want['text']!r}")
            continue
        e = matching[0]
        halign, valign = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
        at = e.dxf.align_point if (halign or valign) else e.dxf.insert
        if not near((at.x, at.y), (want["x"], want["y"]), TOLERANCE):
            faults.append(f"text {want['text']!r} at {at.x},{at.y}, not {want['x']},{want['y']}")
        if abs(e.dxf.height - want["h"]) > TOLERANCE:
            faults.append(f"text {want['text']!r} is {e.dxf.height} high, not {want['h']}")
        off = turn(e.dxf.get("rotation", 0.0) - want.get("rot", 0.0))
        if min(off, 360.0 - off) > 1e-6:
            faults.append(f"text {want['text']!r} turned {e.dxf.get('rotation', 0.0)}")
        if "halign" in want and (halign, valign) != (want["halign"], want["valign"]):
            faults.append(f"text {want['text']!r} aligned {halign},{valign}")
    if len(found) != len(expected):
        faults.append(f"{len(found)} texts drawn: {[e.dxf.text for e in found]}")
    return faults


def drawn_lines(doc):
    lines = [[(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)]
             for e in doc.modelspace().query("LINE")]
    for e in doc.modelspace():
        if e.dxftype() == "LWPOLYLINE":
            lines.append([(p[0], p[1]) for p in e.get_points()])
        elif e.dxftype() == "POLYLINE":
            lines.append([(v.dxf.location.x, v.dxf.location.y) for v in e.vertices])
    return lines


def same_line(a, b):
    return len(a) == len(b) and all(near(p, q, TOLERANCE) for p, q in zip(a, b))


def plain_text(e):
    return e.plain_text() if e.dxftype() == "MTEXT" else e.dxf.text


def along_faults(doc, along):
    line = LineString(along["points"])
    pick = Point(along["pick"])
    texts = [e for e in doc.modelspace() if e.dxftype() in ("TEXT", "MTEXT") and plain_text(e) == along["text"]]
    if len(texts) != 1:
        return [f"{len(texts)} labels {along['text']!r}"]
    e = texts[0]
    if e.dxftype() == "MTEXT":
        at = e.dxf.insert
    else:
        at = e.dxf.align_point if (e.dxf.get("halign", 0) or e.dxf.get("valign", 0)) else e.dxf.insert
    segments = [LineString([line.coords[i], line.coords[i + 1]]) for i in range(len(line.coords) - 1)]
    nearest = min(segments, key=lambda seg: seg.distance(pick))
    faults = []
    if nearest.distance(Point(at.x, at.y)) > TOLERANCE:
        faults.append(f"the label at {at.x},{at.y} is off the segment nearest the pick")
    (x1, y1), (x2, y2) = nearest.coords
    direction = math.atan2(y2 - y1, x2 - x1)
    if e.dxftype() == "MTEXT" and e.dxf.hasattr("text_direction"):
        rotation = math.atan2(e.dxf.text_direction.y, e.dxf.text_direction.x)
    else:
        rotation = math.radians(e.dxf.get("rotation", 0.0))
    # Along the segment either way, and never upside down.
    if abs(math.sin(rotation - direction)) > 1e-6:
        faults.append(f"the label turned {math.degrees(rotation)}, the segment {math.degrees(direction)}")
    if math.cos(rotation) < -1e-9:
        faults.append(f"the label reads upside down ({math.degrees(rotation)})")
    return faults


def check_description(doc, spec_text):
    import json
    spec = json.loads(spec_text)
    faults = text_faults(doc, spec.get("texts", [])) if "texts" in spec else []
    if "lines" in spec:
        keep = spec.get("keep", [])
        drawn = [line for line in drawn_lines(doc) if not any(same_line(line, k) for k in keep)]
        for want in spec["lines"]:
            if not any(same_line(line, want) for line in drawn):
                faults.append(f"no line {want}; drawn {drawn}")
        if len(drawn) != len(spec["lines"]):
            faults.append(f"{len(drawn)} lines drawn: {drawn}")
    for text, xdata in spec.get("links", {}).items():
        for e in doc.modelspace():
            if e.dxftype() in ("TEXT", "MTEXT") and plain_text(e) == text:
                values = [v for _, v in e.get_xdata("OVRA")] if e.has_xdata("OVRA") else []
                if xdata not in "".join(str(v) for v in values):
                    faults.append(f"text {text!r} has extended data {values}, not {xdata!r}")
    if "along" in spec:
        faults += along_faults(doc, spec["along"])
    if not faults:
        print("description ok")
    return faults


def measure_text(value, decimals, separator=","):
    text = f"{round(value, abs(decimals)):.{abs(decimals)}f}"
    if text.startswith("-") and float(text) == 0:
        text = text[1:]
    return text.replace(".", separator)


def texts_of(doc):
    found = []
    for e in doc.modelspace().query("TEXT"):
        aligned = e.dxf.get("halign", 0) or e.dxf.get("valign", 0)
        at = e.dxf.align_point if aligned and e.dxf.hasattr("align_point") else e.dxf.insert
        found.append((e.dxf.text, (at.x, at.y), turn(e.dxf.get("rotation", 0.0))))
    return found


def check_front(doc, chain_text, decimals, separator=","):
    decimals = int(decimals)
    chain = points_of(chain_text)
    texts = texts_of(doc)
    faults = []
    for a, b in zip(chain, chain[1:]):
        if a == b:
            continue
        expected = measure_text(LineString([a, b]).length, decimals, separator)
        if decimals < 0:
            expected = f"-{expected}-"
        middle = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        along = turn(math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])))
        match = [t for t in texts if t[0] == expected and near(t[1], middle) and
                 min(abs(t[2] - along), 360 - abs(t[2] - along)) < 1e-6]
        if len(match) != 1:
            faults.append(f"side {a}-{b}: {len(match)} texts {expected} along it at its middle")
    if len(texts) != sum(1 for a, b in zip(chain, chain[1:]) if a != b):
        faults.append(f"{len(texts)} texts")
    print(f"texts: {len(texts)}")
    return faults


def check_ortho(doc, line_text, points_text, decimals):
    decimals = int(decimals)
    (x1, y1), (x2, y2) = points_of(line_text)
    length = math.dist((x1, y1), (x2, y2))
    ux, uy = (x2 - x1) / length, (y2 - y1) / length
    # The measures run along the whole line through P1 and P2, not the segment alone.
    far = 1e6
    line = LineString([(x1 - far * ux, y1 - far * uy), (x2 + far * ux, y2 + far * uy)])
    expected = [measure_text(0, decimals), measure_text(length, decimals)]
    for p in points_of(points_text):
        expected.append(measure_text(line.project(Point(p)) - far, decimals))
        offset = line.distance(Point(p))
        if round(offset, abs(decimals)) != 0:
            expected.append(measure_text(offset, decimals))
    found = sorted(t[0] for t in texts_of(doc))
    print("texts:", " ".join(found))
    return [] if found == sorted(expected) else [f"expected texts {sorted(expected)}"]


def grid_places(minimum, maximum, label, spacing, adjust):
    n = int((label - minimum) / spacing)
    if adjust == 2:
        n = 2 * (n // 2) + 1
    elif adjust == 4:
        n = 4 * (n // 4) + 3
    return label - n * spacing


def check_fill(doc, outline_text, label_text, mode, north, east, radius):
    outline = Polygon(points_of(outline_text))
    label = points_of(label_text)[0]
    north, east, radius = float(north), float(east), float(radius)
    adjust = {"H": 0, "H2": 2, "H4": 4}[mode]
    shift = {0: 0.0, 2: east / 2, 4: 3 * east / 4}[adjust]
    min_e, min_n, max_e, max_n = outline.bounds
    start_n = grid_places(min_n, max_n, label[1], north, adjust)
    start_e = grid_places(min_e, max_e, label[0], east, adjust)

    def box(x, y):
        return Polygon([(x - radius, y - radius), (x + radius, y - radius),
                        (x + radius, y + radius), (x - radius, y + radius)])

    expected = 0
    k = 0
    while k == 0 or start_n + k * north <= max_n:
        y = start_n + k * north
        first = start_e - (k + 1) * shift
        r = 0
        while r == 0 or first + r * east <= max_e:
            expected += 1 if outline.contains(box(first + r * east, y)) else 0
            r += 1
        k += 1
    found = [(e.dxf.insert.x, e.dxf.insert.y) for e in doc.modelspace().query("INSERT")]
    faults = [f"the symbol at {x:.4f},{y:.4f} reaches out of the outline"
              for x, y in found if not outline.contains(box(x, y))]
    if len(found) != expected:
        faults.append(f"{len(found)} symbols, the grid has {expected} places inside")
    print(f"symbols: {len(found)} of {expected}")
    return faults


def check_switch(doc, points_text, tolerance="1e-6"):
    p0, p1, p2 = points_of(points_text)
    left = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0]) > 0
    far = 1000.0

    def long_line(a, b):
        length = math.dist(a, b)
        ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
        return LineString([(a[0] - far * ux, a[1] - far * uy), (b[0] + far * ux, b[1] + far * uy)])

    rail = long_line(p0, p1).parallel_offset(0.75, "left" if left else "right")
    r2 = rail.intersection(long_line(p1, p2))
    r1 = rail.intersection(long_line(p0, p2))
    expected = [p2, (r2.x, r2.y), (r1.x, r1.y)]
    drawn = polylines_of(doc)
    if len(drawn) != 1:
        return [f"{len(drawn)} polylines"]
    print("rail:", drawn[0])
    if len(drawn[0]) != 3 or not all(near(a, b, float(tolerance))
                                     for a, b in zip(drawn[0], expected)):
        return [f"the rail {drawn[0]} is not {expected}"]
    return []


def check_offset(doc, source_text, side_text, kept):
    source = line_of(source_text)
    side, distance = side_text.split(":")
    expected = source.parallel_offset(float(distance), side, join_style=2, mitre_limit=100.0)
    lines = [LineString(p) for p in polylines_of(doc)]
    others = [l for l in lines if l.hausdorff_distance(source) > 1e-9]
    faults = []
    if len(others) != 1:
        faults.append(f"{len(others)} elements beside the source")
    for l in others:
        print(f"offset: hausdorff {l.hausdorff_distance(expected):.3g}")
        if l.hausdorff_distance(expected) > 1e-6:
            faults.append(f"{list(l.coords)} is not the {side} offset {distance}")
    if (len(lines) - len(others) == 1) != (kept == "kept"):
        faults.append("the source is " + ("gone" if kept == "kept" else "still there"))
    return faults


def main():
    doc = ezdxf.readfile(sys.argv[1])
    checks = {"inserts": check_inserts, "chords": check_chords, "leader": check_leader,
              "stairs": check_stairs, "wall": check_wall, "outlines": check_outlines,
              "bands": check_bands, "description": check_description, "front": check_front,
              "ortho": check_ortho, "offset": check_offset, "fill": check_fill,
              "switch": check_switch}
    if sys.argv[2] in checks:
        faults = checks[sys.argv[2]](doc, *sys.argv[3:])
        for fault in faults:
            print("fault:", fault)
        sys.exit(1 if faults else 0)
    kind, first, second = sys.argv[2], line_of(sys.argv[3]), line_of(sys.argv[4])
    strokes = strokes_of(doc)
    if kind == "slope":
        faults = faults_of_slope(strokes, first, second)
        print("strokes:", len(strokes))
    elif kind == "ditch":
        faults, marks = faults_of_ditch(strokes, first, second)
        print("marks:", marks)
    else:
        faults = []
        polylines = [e for e in doc.modelspace() if e.dxftype() in ("LWPOLYLINE", "POLYLINE")]
        drawn = [LineString([(p[0], p[1]) for p in e.get_points()]) if e.dxftype() == "LWPOLYLINE"
                 else LineString([(v.dxf.location.x, v.dxf.location.y) for v in e.vertices])
                 for e in polylines]
        centre = [line for line in drawn
                  if not line.equals(first) and not line.equals(second)]
        print("centre lines:", len(centre))
        for line in centre:
            for point in line.coords:
                p = Point(point)
                # At a bend the pair of nearest points leans a little to the outer edge.
                left, right = p.distance(first), p.distance(second)
                if abs(left - right) > 0.05 * (left + right):
                    faults.append(f"centre vertex {point} is not midway")
    for fault in faults:
        print("fault:", fault)
    sys.exit(1 if faults else 0)


main()
