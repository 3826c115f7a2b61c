# Checks an editing operation by its effect: the entities of the drawing before and after, each
# as its origin and the ends of its two axes scaled by its size (a line "HANDLE ox oy ax ay bx
# by"); every entity named is the one before scaled or turned about its own origin (shapely's
# affinity), every other entity is as it was.
# Usage: editing_oracle.py BEFORE AFTER scale|rotate VALUE HANDLE,HANDLE,...
#   scale VALUE: the factor; rotate VALUE: degrees counter-clockwise.
# Prints what it found and exits with 1 on a fault.
import sys

from shapely import affinity
from shapely.geometry import LineString

# Macros carry angles with six decimals.
TOLERANCE = 1e-5


def frames(path):
    result = {}
    with open(path) as f:
        for line in f:
            handle, *values = line.split()
            ox, oy, ax, ay, bx, by = (float(v) for v in values)
            result[handle.upper()] = ((ox, oy), LineString([(ax, ay), (ox, oy), (bx, by)]))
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
    print(f"{len(before)} entities, {len(changed)} edited")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
