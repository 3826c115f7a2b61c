#pragma once

#include "common/geopnt.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The point-list text file: one point per line, number, X, Y, H and code separated by one
// blank, the coordinates and the height with three decimals and ".", lines ending in CR LF; a
// missing height is the number 1e20. Files from other programs may separate the fields by
// runs of blanks or tabs, use a decimal comma, leave out the height and the code, and carry
// lines that are no points (titles, comments): those are passed over.

// What a reader reports for each point, in file order. A missing height arrives as
// MissingValue.
using PointCallback = std::function<void(const QString& number, const QString& code, double x,
                                         double y, double h)>;

// The lines of a file that held text but no point (titles, comments, broken lines).
struct PointListSkipped
{
    int lines = 0;
    QString first; // the first of them, as it stands in the file
};

// Reads the points of a file's text (code page 1250 or UTF-8); says which lines gave none.
PointListSkipped ReadPointList(const QByteArray& bytes, const PointCallback& point);

// The person's message about the skipped lines of the file; empty when none was skipped.
QString SkippedLinesMessage(const QString& fileName, const PointListSkipped& skipped);

// The file's text for the points. The format has no quoting, so a blank, a tab or any other
// control character inside a number or a code would shift the fields of its line on reading:
// each becomes "_", and `replaced` (when given) counts the fields so changed. The text is code
// page 1250 unless it needs UTF-8, which is then marked as such.
QByteArray PointListText(const TGeoPntList& points, int* replaced = nullptr);

struct PointFileStatus
{
    bool ok = true;
    QString message; // for the user, when not ok
    int replaced = 0; // numbers and codes whose blanks or control characters became "_"
};

// Writes the file, replacing it atomically; a file that cannot be written keeps what it held.
PointFileStatus WritePointListFile(const QString& fileName, const TGeoPntList& points);
