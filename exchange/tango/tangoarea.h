#pragma once

#include <QString>

#include <vector>

// One closed area of the drawing written to a TANGO file as an object of a table (a parcel,
// a land use, a building), with its vertices as numbered points.
struct TangoAreaPoint
{
    QString number; // the point's number in the coordinate tables
    double x = 0.0; // northing
    double y = 0.0; // easting
};

struct TangoArea
{
    QString table;     // "DZIALKI"
    QString attribute; // "numer_dzialki"
    QString value;     // the attribute's value
    std::vector<TangoAreaPoint> points;
};

// Appends the area to the file: an empty line, "A,<table>,3,2,,", "B,<number>,<X>,<Y>,,1" for
// each vertex (2 decimals) and "C,<attribute>=<value>". A file that does not exist yet first
// gets the header (scale 1000, system "65_S0"). The file is replaced as a whole, so a failure
// leaves it as it was; false with the person's message then.
bool AppendTangoArea(const QString& fileName, const TangoArea& area, QString& error);
