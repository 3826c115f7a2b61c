#pragma once

#include "platform/autovalue.h"

#include <QString>

// The entity kind code of an automation object: 2 3D polyline or linear element, 6 block
// reference, 7 circle, 18 raster image, 21 line, 22 lightweight or 2D polyline, 24 point, 25
// polyline, 33 text, 40 multiline; otherwise the AutoCAD family's EntityType (-1 when unreadable)
// and 0 on MicroStation and other kinds.
using vkEntityKindCode = int;

// The kind code of an entity. Works on the caller's link; never raises.
vkEntityKindCode vkGetEntityTypeCode(const platform::AutoValue& entity);

// The class of an AutoCAD-family entity name, compared whole: "AcDbLine", "Line" and "LINE" are
// "LINE"; "AcDbSpline" is "SPLINE".
QString vkAcadEntityClass(const QString& name);
