#pragma once

#include "tools/pointtable/pointlistfile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The point table of the C-GEO program: a Paradox table with the fields "numer" (the point
// number, text), "x" and "y" (the coordinates, survey X and Y), and often "h" and "kod".

// Reports every record's point (an empty value as MissingValue); the empty text when the table
// was read, else why not.
QString ReadCGeoPoints(const QByteArray& bytes, const PointCallback& point);

// The number of the point lying exactly at (x, y), none when there is no such point.
using PointNumberAt = std::function<std::optional<QString>(double x, double y)>;

struct CGeoUpdateResult
{
    bool ok = false;
    QString message; // why the table was not updated
    int records = 0;
    int matched = 0;   // records lying on a point: their "numer" now holds its number
    int unmatched = 0; // records on no point, kept as they were
    int refused = 0;   // numbers that do not fit in "numer": those records were kept as they were
};

// Every record that lies on a point gets that point's number in "numer"; nothing else in the
// table changes. The bytes are changed as a whole or not at all.
CGeoUpdateResult UpdateCGeoNumbers(const QByteArray& table, QByteArray& updated,
                                   const PointNumberAt& numberAt);
// The same on a file: read, updated in memory, and written back by replacing the file only when
// everything succeeded (and anything changed).
CGeoUpdateResult UpdateCGeoTableFile(const QString& fileName, const PointNumberAt& numberAt);
