# Reads a drawing the embedded CAD saved after a reference was placed on a sheet, with ezdxf.
# Usage: reference_oracle.py FILE. Prints, one a line:
#   line: x1,y1,x2,y2                      every LINE of model space
#   insert: block x,y scale                every INSERT of model space
#   clip: x,y x,y ...                      its XCLIP boundary (spatial filter), after its insert
#   inverse: 12 numbers                    the filter's inverse insert matrix
# and exits with 1 when the file does not audit clean.
import sys

import ezdxf


def spatial_filter(insert):
    if not insert.has_extension_dict:
        return None
    xdict = insert.get_extension_dict()
    if "ACAD_FILTER" not in xdict:
        return None
    filters = xdict["ACAD_FILTER"]
    if "SPATIAL" not in filters:
        return None
    return filters["SPATIAL"]


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    for e in doc.modelspace():
        if e.dxftype() == "LINE":
            s, t = e.dxf.start, e.dxf.end
            print(f"line: {s.x:.3f},{s.y:.3f},{t.x:.3f},{t.y:.3f}")
        elif e.dxftype() == "INSERT":
            p = e.dxf.insert
            print(f"insert: {e.dxf.name} {p.x:.3f},{p.y:.3f} {e.dxf.xscale:.6f}")
            f = spatial_filter(e)
            if f is None:
                continue
            tags = f.xtags.get_subclass("AcDbSpatialFilter")
            vertices = [t.value for t in tags if t.code == 10]
            print("clip: " + " ".join(f"{v[0]:.3f},{v[1]:.3f}" for v in vertices))
            matrix = [t.value for t in tags if t.code == 40]
            print("inverse: " + " ".join(f"{v:.6f}" for v in matrix[:12]))
    for error in auditor.errors:
        print(f"fault: {error.message}")
    return 1 if auditor.has_errors else 0


sys.exit(main())
