# Checks an editing operation by its effect: the drawing before and after, saved as DXF and read
# with ezdxf; each text, circle and block reference as its origin and the ends of its two axes
# scaled by its size (a text's width and height, a reference's scales, a circle's radius).
# Every entity named is the one before scaled or turned about its own origin (shapely's
# affinity); every other entity is as it was.
# Usage: editing_oracle.py BEFORE.dxf AFTER.dxf scale|rotate VALUE HANDLE,HANDLE,...
#   scale VALUE: the factor; rotate VALUE: degrees counter-clockwise.
# Prints what it found and exits with 1 on a fault.
import math
import sys

import ezdxf
from shapely import affinity
from shapely.geometry import LineString

# Macros carry angles with six decimals.
TOLERANCE = 1e-5


def frame(origin, along, up, degrees):
    turn = math.radians(degrees)
    ox, oy = origin
    return LineString([(ox + along * math.cos(turn), oy + along * math.sin(turn)), (ox, oy),
                       (ox - up * math.sin(turn), oy + up * math.cos(turn))])


# What scaling or turning changes; every other property must stay as it was.
GEOMETRY = {"insert", "height", "width", "rotation", "center", "radius", "xscale", "yscale", "zscale",
            "align_point", "handle"}


def properties(path):
    return {e.dxf.handle.upper(): {k: v for k, v in e.dxf.all_existing_dxf_attribs().items() if k not in GEOMETRY}
            for e in ezdxf.readfile(path).modelspace()}


def frames(path):
    result = {}
    for e in ezdxf.readfile(path).modelspace():
        kind = e.dxftype()
        if kind == "TEXT":
            o = e.dxf.insert
            height = e.dxf.height
            shape = frame((o.x, o.y), height * e.dxf.get("width", 1.0), height, e.dxf.get("rotation", 0.0))
        elif kind == "CIRCLE":
            o = e.dxf.center
            shape = frame((o.x, o.y), e.dxf.radius, e.dxf.radius, 0.0)
        elif kind == "INSERT":
            o = e.dxf.insert
            shape = frame((o.x, o.y), e.dxf.get("xscale", 1.0), e.dxf.get("yscale", 1.0),
                          e.dxf.get("rotation", 0.0))
        else:
            continue
        result[e.dxf.handle.upper()] = ((o.x, o.y), shape)
    return result


def main():
    before_path, after_path, operation, value, handles = sys.argv[1:6]
    value = float(value)
    changed = {h.upper() for h in handles.split(",") if h}
    before, after = frames(before_path), frames(after_path)
    faults = []
    if set(before) != set(after):
        faults.append(f"entities differ: {sorted(set(before) ^ set(after))}")
    for handle, (origin, shape) in before.items():
        if handle not in after:
            continue
        expected = shape
        if handle in changed:
            expected = (affinity.scale(shape, value, value, origin=origin) if operation == "scale"
                        else affinity.rotate(shape, value, origin=origin))
        result = after[handle][1]
        if not result.equals_exact(expected, TOLERANCE):
            faults.append(f"{handle}: {list(result.coords)} instead of {list(expected.coords)}")
    kept_before, kept_after = properties(before_path), properties(after_path)
    for handle, kept in kept_before.items():
        if handle in kept_after and kept_after[handle] != kept:
            faults.append(f"{handle}: properties {kept} became {kept_after[handle]}")
    print(f"{len(before)} entities, {len(changed)} edited")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
