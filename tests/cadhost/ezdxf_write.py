# Writes a small R2000 drawing with ezdxf, for the reader to open.
import sys

import ezdxf

doc = ezdxf.new("R2000")
doc.appids.new("OVRA")
doc.layers.add("BUDYNKI", color=2)
msp = doc.modelspace()
line = msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "BUDYNKI", "color": 1})
line.set_xdata("OVRA", [(1000, "kod=B"), (1005, line.dxf.handle)])
msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10)], format="xyseb", close=True)
msp.add_text("Zażółć", dxfattribs={"height": 2.0, "insert": (1, 2)})
msp.add_mtext("Jeden\\PDwa", dxfattribs={"char_height": 1.5, "insert": (5, 5)})
block = doc.blocks.new("KRZYZ")
block.add_line((-1, 0), (1, 0))
block.add_attdef("NR", (0, 1), dxfattribs={"height": 0.5})
ref = msp.add_blockref("KRZYZ", (20, 20), dxfattribs={"rotation": 90})
ref.add_attrib("NR", "7", (20, 21))
msp.add_arc((0, 0), 3, 0, 90)
doc.saveas(sys.argv[1])
