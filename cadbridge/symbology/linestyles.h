#pragma once

#include <QString>

// Line styles: the active one, the active layer's (AutoCAD family) and the line-style scale.
// MicroStation takes "0" to "7" or a name ("CONTINUOUS", "DOT" and "DASHED" as 0, 1, 2); the
// AutoCAD family a linetype name ("0" as CONTINUOUS, "/" as a blank), loaded from
// vkLinetypeFile when the drawing lacks it.

// Through the symbology cache: in batch mode a repeated name is skipped (1). A name "#<c><name>"
// makes <name> active on the AutoCAD family and keeps the whole name in the cache. 1 set, 2 the
// style is missing and CONTINUOUS was made active instead, 0 failed (on MicroStation V8 with
// automation: the style is missing), -100 not for this kind.
int vkSetActiveLineStyle(const QString& name);

// The MicroStation style a definition's line style stands for ("DASHED" is "2").
QString vkUstnLineStyleName(const QString& name);
// The line style by which a pick of the connected CAD reads an element drawn with a
// definition's style: MicroStation's number for its standard names, "0" for the AutoCAD
// family's CONTINUOUS; any other name as given.
QString vkLineStyleAsPicked(const QString& name);

// The linetype of the active AutoCAD-family layer: 1, 2 missing and CONTINUOUS used, 0 failed or
// sent as a command line, -100 for other kinds.
int vkSetLayerLineStyle(const QString& name);

// The active line-style scale (LTSCALE on the AutoCAD family): the key-in's or the variable
// setter's result, -100 for other kinds.
int vkSetLineStyleScale(double scale);
