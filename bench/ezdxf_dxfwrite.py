# Writes the entities of bench_dxfwrite's model with ezdxf, by the same recipe, for comparing
# the two writers as whole processes: ezdxf_dxfwrite.py COUNT FILE
import sys

import ezdxf

count = int(sys.argv[1])
doc = ezdxf.new("R2000")
doc.appids.new("OVRA")
for b in range(10):
    block = doc.blocks.new("ZNAK_%d" % b)
    block.add_circle((0, 0), 0.1)
for layer in range(20):
    doc.layers.add("WARSTWA_%d" % layer)
msp = doc.modelspace()
for i in range(count):
    x = 5500000.0 + (i % 500) * 2.5
    y = 7400000.0 + (i // 500) * 2.5
    attribs = {"layer": "WARSTWA_%d" % (i % 20), "color": i % 8}
    kind = i % 6
    if kind == 0:
        e = msp.add_lwpolyline([(x, y), (x + 2, y), (x + 2, y + 1), (x + 1, y + 2), (x, y + 1)],
                               close=True, dxfattribs=attribs)
    elif kind == 1:
        e = msp.add_lwpolyline([(x, y, 0.3), (x + 1, y, 0), (x + 1, y + 1, -0.3), (x, y + 1, 0)],
                               format="xyb", dxfattribs=attribs)
    elif kind == 2:
        attribs.update({"insert": (x, y), "height": 2, "rotation": 28.6479})
        e = msp.add_text("Dz. %d/2" % i, dxfattribs=attribs)
    elif kind == 3:
        e = msp.add_blockref("ZNAK_%d" % (i % 10), (x, y), dxfattribs=attribs)
        e.add_attrib("NR", str(i), (x + 1, y), dxfattribs={"layer": attribs["layer"]})
    elif kind == 4:
        e = msp.add_circle((x, y), 0.5, dxfattribs=attribs)
    else:
        e = msp.add_arc((x, y), 1.5, 14.3239, 100.267, dxfattribs=attribs)
    e.set_xdata("OVRA", [(1000, "kod=K%d;nr=%d" % (i % 97, i))])
doc.saveas(sys.argv[2])
