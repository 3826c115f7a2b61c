#pragma once

#include "common/planepoint.h"

#include <QString>

#include <optional>
#include <vector>

class DrawingEngine;

// The element a special command works on: the one the activation placed so far, or, when none
// was, the one the user places now by the definition's type (waiting until it is placed).
// Nothing without automation or when the user placed nothing. The vertices are every vertex
// of the element, none when they cannot be read.
struct PlacedElement
{
    QString handle;
    std::vector<PointXYZ> vertices;
    bool placedNow = false; // the user placed it for this command
};
std::optional<PlacedElement> TakePlacedElement(DrawingEngine& engine);
