#pragma once

#include "common/planepoint.h"

#include <QString>

#include <optional>

// The points the measure commands ask the user for and the texts they write, in plane points
// of the drawing (x easting, y northing); the bridge's survey coordinates are turned round here.

// A click at the prompt with its height; nothing when the user cancelled.
std::optional<PointXYZ> AskMeasurePoint(const QString& prompt);
// vkDrawText at a plane point (height 0); the bridge's result.
int DrawMeasureText(const QString& text, PointXY at);
// A measure between two "-", as "-12,35-".
QString DashedMeasure(const QString& text);
