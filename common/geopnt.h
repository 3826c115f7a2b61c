#pragma once

#include <QString>

#include <vector>

// Survey points: the records of the coordinate tables and of the tools that draw from them.

// A coordinate or height of this value is missing, wherever points are read, kept or compared.
inline constexpr double MissingValue = 1e20;

// Field codes keep at most this many characters.
inline constexpr int PointCodeLength = 10;

// One survey point. X is the northing (the CAD's y), Y the easting (the CAD's x).
struct TGeoPnt
{
    double X = MissingValue;
    double Y = MissingValue;
    double H = MissingValue;
    QString Code; // at most PointCodeLength characters
    QString Number;
};

using TGeoPntList = std::vector<TGeoPnt>;

// The code as a point keeps it: its first PointCodeLength characters.
QString CutPointCode(const QString& code);
// True when a point of the list has a code.
bool HasPointCodes(const TGeoPntList& points);
