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
sys.exit(1 if auditor.has_errors or auditor.has_fixes else 0)
