#pragma once

#include <QString>

// Places a block (AutoCAD family, TurboCAD) or a cell (MicroStation) at an insertion point
// (interface coordinates, X the northing) with one scale for x, y and z, rotated by the active
// angle, on the active layer or level. The name is a block or cell name, or a block file (a
// path, or a name in vkBlockFolder, with or without ".DWG" or ".DXF"); an empty name places
// MicroStation's active cell. While an entity group is open the block joins it. Outside batch
// mode vkPlacedHandle names the new block afterwards, or is empty when the CAD made none.
// 1 done, 0 failed (also: a name the route cannot carry), -1 the drawing has the block but the
// CAD refused to insert it, -100 not for this kind.
int vkInsertBlock(const QString& name, double x, double y, double z, double scale);
