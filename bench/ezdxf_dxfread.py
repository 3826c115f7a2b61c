# Reads a DXF file with ezdxf, for comparing the embedded CAD's reader with it as whole
# processes: ezdxf_dxfread.py FILE
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print(len(doc.modelspace()))
