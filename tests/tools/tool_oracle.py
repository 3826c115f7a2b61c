# Reads a drawing the embedded CAD saved and checks what a drafting tool drew there, with
# ezdxf and shapely. Usage: tool_oracle.py FILE slope|ditch|centre TOP/LEFT FOOT/RIGHT
# where each line is "x,y;x,y;...". Prints what it found and exits with 1 on a fault.
import math
import sys

import ezdxf
from shapely.geometry import LineString, Point

# Key-ins carry coordinates to four decimals.
TOLERANCE = 1e-4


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


def main():
    doc = ezdxf.readfile(sys.argv[1])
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
