#!/usr/bin/env python3
"""Reference faces for the polygon assembly tests, from GEOS (shapely).

Reads lines "S x1 y1 x2 y2" (segments) and "Q x y" (query points) from the file named on the
command line and prints JSON: every face with its shell, holes, area and shell centroid, and
for every query point the index of the face that contains it (-1 for none).
"""
import json
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union


def main(path):
    segments, queries = [], []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] == "S":
                x1, y1, x2, y2 = map(float, parts[1:5])
                segments.append(LineString([(x1, y1), (x2, y2)]))
            elif parts and parts[0] == "Q":
                queries.append(Point(float(parts[1]), float(parts[2])))
    faces = list(polygonize(unary_union(segments)))
    out = {"polygons": [], "queries": []}
    for face in faces:
        shell = Polygon(face.exterior)
        out["polygons"].append({
            "shell": [list(c) for c in face.exterior.coords[:-1]],
            "holes": [[list(c) for c in ring.coords[:-1]] for ring in face.interiors],
            "area": face.area,
            "centroid": [shell.centroid.x, shell.centroid.y],
        })
    for q in queries:
        out["queries"].append(next((i for i, face in enumerate(faces) if face.contains(q)), -1))
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
