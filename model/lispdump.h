#pragma once

#include "model/cadmodel.h"

#include <QString>

#include <memory>

class DumpLines;

// The LISP element dump of the AutoCAD family: for each entity the pairs of its entity data list
// (entget with the extended data of all applications), a group-code line and a value line each.
// A POLYLINE is followed by its VERTEX entities, an INSERT with attributes by its ATTRIB ones.
//
// Read into a new model; null when the file does not exist or yields no entity. Colour and line
// type that the list leaves out are by layer (256, "BYLAYER"); points of entities lying in a
// plane of their own (group 210) are turned into the drawing's coordinates.
std::unique_ptr<CmEntities> ReadLispDump(const QString& fileName);
std::unique_ptr<CmEntities> ReadLispDumpLines(DumpLines& lines);

// The attribute string in the printed extended data of an entity (group -3): the text items of
// the program's own application joined, or the tag=value pairs of the older one; empty when
// neither has data. Each application's items are taken apart from the others'.
QString LispDumpXDataString(const QString& printedXData);

inline const QString kLispByLayerLineType = QStringLiteral("BYLAYER");
