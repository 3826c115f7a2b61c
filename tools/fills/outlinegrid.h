#pragma once

#include "common/planepoint.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Where an outline fill puts its symbols. Points are plane points of the drawing (x easting,
// y northing); the grid's columns run along the northing, as the survey axes order them.

enum class OutlineFillMode {
    Centre, // "C": one symbol at the label point
    Grid,   // "H": a regular grid through the label point
    Grid2,  // "H2": the rows of neighbouring columns half a spacing apart
    Grid4,  // "H4": a quarter spacing apart
};
// The mode of its letters, compared exactly; nothing for another text.
std::optional<OutlineFillMode> OutlineFillModeOf(const QString& text);

// A symbol's box about its insertion point: x from minX to maxX, y from minY to maxY.
struct SymbolBox
{
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
};
// The box the fill assumes when the symbol cannot be measured: 2/3 of the spacings each way
// (spacingNorth along the columns, spacingEast along the rows).
SymbolBox FallbackSymbolBox(double spacingNorth, double spacingEast);

struct OutlineGrid
{
    std::vector<PointXY> points; // accepted places, columns in order
    std::size_t candidates = 0;  // the grid's places, tested or (when too many) counted
    bool tooMany = false;        // more than the limit: nothing tested, no places
};

// The grid places whose whole symbol box lies inside the outline: its eight corner and side
// points inside (even-odd rule, the outline closed from its last vertex to its first), the
// place itself not tested. `isFree` (when given) must also let the box's room: lowest and
// highest corner. A grid of more than `limit` places is not tested. Spacings above 0.
OutlineGrid OutlineFillPlaces(PolylineView outline, PointXY label, OutlineFillMode mode,
                              double spacingNorth, double spacingEast, const SymbolBox& box,
                              const std::function<bool(PointXY, PointXY)>& isFree,
                              std::size_t limit);

// The most grid places a fill tests.
inline constexpr std::size_t OutlineFillPlaceLimit = 2'000'000;
