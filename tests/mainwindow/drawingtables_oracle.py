# Reads a drawing the embedded CAD saved with ezdxf and prints as JSON its layer table (each
# layer's name, colour and line type, in table order) and its global line-type scale.
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print(json.dumps({
    "layers": [{"name": layer.dxf.name, "color": layer.dxf.color, "linetype": layer.dxf.linetype}
               for layer in doc.layers],
    "ltscale": doc.header.get("$LTSCALE", 1.0),
}))
