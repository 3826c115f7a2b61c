#pragma once

#include <QString>

// The user places a cell (MicroStation) or block (AutoCAD family) in the CAD: at each click,
// turned by a second click with `rotate`, as many copies as the user likes with `multi`.
// An empty name keeps the CAD's active cell; a scale of 0 or less keeps the active scale;
// `angle` (radians) is the rotation base of the AutoCAD family. On AutoCAD-family CADs the
// block comes from the drawing or else from the file of that name in vkBlockFolder (".DWG",
// ".DXF"). With the lock on the placed copies are caught (vkPlacedHandle names the last one).
// 0 done (also when the name cannot stand in the CAD's command, nothing sent then), -100 for
// kinds other than 1, 2, 11, 12 and 21.
int vkPlaceCellInteractive(const QString& cellName, bool rotate, bool multi, double scale,
                           double angle);
