# Reads a drawing the embedded CAD saved after the height texts ran, with ezdxf.
# Usage: heighttexts_oracle.py FILE. Prints "text: STRING Z" for every TEXT of model space,
# in the drawing's order, z with four decimals.
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("TEXT"):
    print(f"text: {e.dxf.text} {e.dxf.insert.z:.4f}")
