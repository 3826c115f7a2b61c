#pragma once

#include <QString>

// Switches the CAD to the file of the reference (MicroStation) or external reference (the
// AutoCAD family, with automation) whose element the user clicks, keeping the view. MicroStation
// asks again while the click hits the active file. FileName is the file switched to, empty
// when the user stopped, the element is no reference or the switch failed. Opens the link when
// needed.
void vkChangeFileByClickedReference(QString& FileName);
