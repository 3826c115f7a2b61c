# Audits a DXF file with ezdxf: prints what it found and what it would repair, and exits
# with 1 when the file is not clean.
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for error in auditor.errors:
    print("error:", error.message)
for fix in auditor.fixes:
    print("fix:", fix.message)
msp = doc.modelspace()
print("entities:", len(msp))
for entity in msp:
    if entity.has_xdata("OVRA"):
        print("xdata:", entity.dxftype(), [value for _, value in entity.get_xdata("OVRA")])
print("blocks:", sorted(b.name for b in doc.blocks if not b.name.startswith("*")))
# The XCLIP boundary of a reference: the spatial filter of its extension dictionary.
for entity in msp.query("INSERT"):
    if not entity.has_extension_dict:
        continue
    xdict = entity.get_extension_dict()
    if "ACAD_FILTER" not in xdict or "SPATIAL" not in xdict["ACAD_FILTER"]:
        continue
    tags = xdict["ACAD_FILTER"]["SPATIAL"].xtags.get_subclass("AcDbSpatialFilter")
    shown = [t.value for t in tags if t.code == 71]
    print("clip:", entity.dxf.name, " ".join(f"{t.value[0]:g},{t.value[1]:g}" for t in tags if t.code == 10),
          "shown" if shown and shown[0] else "hidden")
sys.exit(1 if auditor.has_errors or auditor.has_fixes else 0)
