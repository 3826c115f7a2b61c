#pragma once

#include <QString>

// The kind word of a picked element, as the properties tools show it: "Line", "Text",
// "Symbol", "Point", "Spline", "Circle", "Ellipse", "Arc", "Shape", or empty.

// Of a MicroStation element type.
QString vkUstnKindWord(int elementType);
// Of an AutoCAD-family entity name ("AcDbLine", "Line"), compared whole: a construction line is
// no line. Empty for an empty name.
QString vkAcadKindWord(const QString& entityName);
// Of an AutoCAD-family EntityType number, for an entity without a name.
QString vkAcadKindWordOfType(int entityType);
