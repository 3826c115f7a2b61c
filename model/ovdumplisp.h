#pragma once

#include <QString>

// The AutoLISP function OV_DUMP that writes the LISP element dump (lispdump.h) of the entities
// chosen by the mode into DumpFile: 1 the user's selection, 3 and 4 the entity of the handle,
// any other mode every entity of the drawing. Points with 6 decimals a coordinate, reals with 8,
// the extended data of all applications and every other value as the CAD prints them. A POLYLINE
// is followed by its VERTEX entities, an INSERT with attributes by its ATTRIB ones.
QString OvDumpLisp(int mode, const QString& dumpFile, const QString& handle);
