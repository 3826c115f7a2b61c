# Reads a drawing the embedded CAD saved after the frame generator ran, with ezdxf and shapely.
# Usage: frame_oracle.py FILE AREA... where each map area is "X0,Y0,H,W" in survey metres (the
# CAD's x is Y, its y is X). Prints the texts found and exits with 1 on a fault: a map area
# without its rectangle, or a stroke of the crosses outside every map area.
import sys

import ezdxf
from shapely.geometry import LineString, Polygon, box

TOLERANCE = 1e-3


def rectangles_of(doc):
    found = []
    for e in doc.modelspace().query("LWPOLYLINE POLYLINE"):
        points = [(p[0], p[1]) for p in e.get_points()] if e.dxftype() == "LWPOLYLINE" else [
            (v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
        if len(points) >= 4:
            found.append(Polygon(points[:4]))
    return found


def main():
    doc = ezdxf.readfile(sys.argv[1])
    areas = []
    for text in sys.argv[2:]:
        X0, Y0, H, W = (float(v) for v in text.split(","))
        areas.append(box(Y0, X0, Y0 + W, X0 + H))
    faults = []
    rectangles = rectangles_of(doc)
    for i, area in enumerate(areas):
        if not any(r.symmetric_difference(area).area < TOLERANCE for r in rectangles):
            faults.append(f"map area {i + 1} has no rectangle")
    strokes = 0
    for e in doc.modelspace().query("LINE"):
        line = LineString([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
        if not any(area.buffer(TOLERANCE).contains(line) for area in areas):
            faults.append(f"line {line.wkt} lies outside every map area")
        strokes += 1
    texts = sorted(e.dxf.text for e in doc.modelspace().query("TEXT"))
    texts += sorted(e.text for e in doc.modelspace().query("MTEXT"))
    print(f"rectangles: {len(rectangles)}")
    print(f"lines: {strokes}")
    for t in texts:
        print(f"text: {t}")
    for f in faults:
        print(f"fault: {f}")
    return 1 if faults else 0


sys.exit(main())
