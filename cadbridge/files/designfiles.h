#pragma once

#include <QString>

// The drawing or design file the CAD shows. Both open the link when it is not open; when it
// was open already, the automation objects are fetched again for the file now shown. The next
// active angle is converted by the new file's settings, and the AutoCAD family's own LISP
// commands are defined again in the new drawing.

// Opens the file in the CAD. 1 when the CAD shows it afterwards, 0 when it does not (a missing
// or unreadable file leaves the open drawing as it was, a name that cannot be typed is
// refused), -100 for other kinds.
int vkOpenFile(const QString& fileName);

// Switches to another file keeping the view: MicroStation by its "xd=" key-in ("rd=" on the
// restricted product); the AutoCAD family saves and closes the current drawing (when it has a
// file), opens the other and zooms to where the view was. Results as vkOpenFile.
int vkReopenFile(const QString& fileName);

// Attaches the file as a reference (MicroStation) or external reference (the AutoCAD family)
// at 0,0,0 with scale 1. 1 done (the key-in's or LISP's result where the CAD is told by text),
// 0 failed or a name that cannot be typed, -100 for other kinds. Opens the link when needed.
int vkAttachReference(const QString& fileName);
