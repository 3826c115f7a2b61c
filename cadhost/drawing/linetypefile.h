#pragma once

#include "cadhost/drawing/tables.h"

#include <QString>

#include <vector>

namespace cadhost {

class Drawing;

struct LinetypeFileResult
{
    bool ok = false;
    QString message; // Polish, for the person, when not ok
    int loaded = 0;
};

// Reads a linetype definition file ("*NAME,description" followed by "A,dash,gap,...";
// ";" comments; text and shape elements in brackets are left out of the pattern).
std::vector<Linetype> readLinetypeFile(const QString& fileName, QString* error);

// Loads the named linetype ("*" loads all) into the drawing; linetypes the drawing already
// has stay as they are.
LinetypeFileResult loadLinetypes(Drawing& drawing, const QString& fileName, const QString& name);

} // namespace cadhost
