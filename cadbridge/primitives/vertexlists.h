#pragma once

#include "platform/autovalue.h"

#include <span>
#include <vector>

// The vertices of a new AutoCAD-family polyline, rectangle or multiline, from interface points
// (X the northing) at elevation 0.
struct SurveyVertices
{
    std::vector<double> X;
    std::vector<double> Y;
    int count() const { return int(X.size()); }
};

// The first `count` vertices of the caller's arrays (fewer when an array is shorter).
SurveyVertices vkTakeVertices(std::span<const double> x, std::span<const double> y, int count);

// A flat automation array of x, y, 0 for each vertex.
platform::AutoValue vkVertexArray(const SurveyVertices& vertices);
// A points collection of the IntelliCAD program's Library, each point filled through its item
// (when the first filling raises, filled again from the last vertex to the first through item 0).
// Raises AutomationError when the CAD cannot make it.
platform::AutoValue vkVertexPoints(const SurveyVertices& vertices);
// What AddPolyline and AddMLine take: the points collection for IntelliCAD programs with point
// objects (the array when it cannot be made), else the array.
platform::AutoValue vkVertexList(const SurveyVertices& vertices);
