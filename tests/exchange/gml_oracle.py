"""Reads a GML file of the writer as an outside reader would and reports its features.

Usage: gml_oracle.py file.gml
Prints one JSON object: the collection's description and, per feature member, its element
name, gml:id, the geometry's kind, its area, length and bounds (shapely), the number of its
interior rings, and its text children by local name. Arcs are read by their definition
(three points of an arc string, or centre, radius and angles in radians) and densified.
The parse is namespace-aware: an undeclared prefix fails it.
"""
import json
import math
import sys
import xml.etree.ElementTree as ET

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union

GML = "{http://www.opengis.net/gml/3.2}"
STEPS = 720


def local(tag):
    return tag.split("}", 1)[1] if "}" in tag else tag


def numbers(text):
    return [float(v) for v in (text or "").split()]


class Reader:
    def __init__(self, geodetic):
        self.geodetic = geodetic

    def pairs(self, text):
        v = numbers(text)
        pts = [(v[i], v[i + 1]) for i in range(0, len(v) - 1, 2)]
        # x is the easting: the geodetic order writes the northing first
        return [(b, a) for a, b in pts] if self.geodetic else pts

    def pos(self, element):
        return self.pairs(element.find(GML + "pos").text)[0]

    @staticmethod
    def arc3(p1, p2, p3):
        ax, ay = p1
        bx, by = p2
        cx, cy = p3
        d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
        if abs(d) < 1e-12:
            return [p1, p3]
        ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
        uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
        r = math.hypot(ax - ux, ay - uy)
        a1 = math.atan2(ay - uy, ax - ux)
        a2 = math.atan2(by - uy, bx - ux)
        a3 = math.atan2(cy - uy, cx - ux)
        ccw = ((a2 - a1) % (2 * math.pi)) < ((a3 - a1) % (2 * math.pi))
        sweep = (a3 - a1) % (2 * math.pi) if ccw else -((a1 - a3) % (2 * math.pi))
        n = max(2, int(abs(sweep) / (2 * math.pi) * STEPS))
        pts = [(ux + r * math.cos(a1 + sweep * i / n), uy + r * math.sin(a1 + sweep * i / n)) for i in range(n + 1)]
        pts[0], pts[-1] = p1, p3
        return pts

    def segments(self, segs):
        points = []
        for seg in segs:
            name = local(seg.tag)
            if name == "LineStringSegment":
                posList = seg.find(GML + "posList")
                pts = (self.pairs(posList.text) if posList is not None
                       else [self.pairs(p.text)[0] for p in seg.findall(GML + "pos")])
            elif name == "ArcString":
                v = self.pairs(seg.find(GML + "posList").text)
                pts = [v[0]]
                for i in range(0, len(v) - 2, 2):
                    pts += self.arc3(v[i], v[i + 1], v[i + 2])[1:]
            elif name == "CircleByCenterPoint":
                c = self.pos(seg)
                r = float(seg.find(GML + "radius").text)
                pts = [(c[0] + r * math.cos(2 * math.pi * i / STEPS), c[1] + r * math.sin(2 * math.pi * i / STEPS))
                       for i in range(STEPS + 1)]
            elif name == "ArcByCenterPoint":
                c = self.pos(seg)
                r = float(seg.find(GML + "radius").text)
                a = float(seg.find(GML + "startAngle").text)
                b = float(seg.find(GML + "endAngle").text)
                n = max(2, int(abs(b - a) / (2 * math.pi) * STEPS))
                pts = [(c[0] + r * math.cos(a + (b - a) * i / n), c[1] + r * math.sin(a + (b - a) * i / n))
                       for i in range(n + 1)]
            else:
                raise ValueError("segment " + name)
            points += pts if not points else pts[1:]
        return points

    def ring(self, element):
        lin = element.find(GML + "LinearRing")
        if lin is not None:
            return self.pairs(lin.find(GML + "posList").text)
        curve = element.find(GML + "Ring/" + GML + "curveMember/" + GML + "Curve")
        return self.segments(curve.find(GML + "segments"))

    def polygon(self, element):
        exterior = self.ring(element.find(GML + "exterior"))
        holes = [self.ring(i) for i in element.findall(GML + "interior")]
        return Polygon(exterior, holes), len(holes)

    def geometry(self, prop):
        """The geometry of a geometry property: its GML object, or the property typed as one."""
        objects = [c for c in prop if c.tag.startswith(GML) and local(c.tag) in
                   ("Curve", "Surface", "MultiSurface", "Point", "Polygon")]
        target = objects[0] if objects else prop
        kind = local(target.tag) if objects else "typed"
        segs = target.find(GML + "segments")
        patches = target.find(GML + "patches")
        members = target.findall(GML + "surfaceMember")
        if segs is not None:
            return "Curve", LineString(self.segments(segs)), 0
        if patches is not None:
            poly, holes = self.polygon(patches.find(GML + "PolygonPatch"))
            return "Surface", poly, holes
        if members:
            polys = [self.polygon(m.find(GML + "Polygon")) for m in members]
            return "MultiSurface", unary_union([p for p, _ in polys]), sum(h for _, h in polys)
        if target.find(GML + "pos") is not None:
            return "Point", Point(self.pos(target)), 0
        return kind, None, 0


def texts(element):
    out = {}
    for child in element.iter():
        if len(child) == 0 and child.text and child.text.strip() and not child.tag.startswith(GML):
            out.setdefault(local(child.tag), []).append(child.text)
    return out


def main():
    tree = ET.parse(sys.argv[1])
    root = tree.getroot()
    description = root.find(GML + "description").text or ""
    reader = Reader("Ukl.Geod." in description)
    features = []
    ids = []
    for element in root.iter():
        gid = element.get(GML + "id")
        if gid is not None:
            ids.append(gid)
    for member in root.findall(GML + "featureMember"):
        feature = member[0]
        entry = {"name": feature.tag, "id": feature.get(GML + "id"), "texts": texts(feature)}
        prop = [c for c in feature if local(c.tag) == "geometria"]
        if prop:
            kind, geom, holes = reader.geometry(prop[0])
            entry.update(kind=kind, holes=holes)
            if geom is not None:
                entry.update(area=geom.area, length=geom.length, bounds=list(geom.bounds), valid=geom.is_valid)
        features.append(entry)
    print(json.dumps({"description": description, "features": features,
                      "uniqueIds": len(ids) == len(set(ids)), "ids": len(ids)}))


if __name__ == "__main__":
    main()
