#pragma once

#include <QString>

#include <vector>

class CoordinateTables;

// What the TANGO settings window gives the closed-area export.
struct TangoAreaSettings
{
    QString fileName;
    QString tableName;     // "DZIALKI", "UZYTKI", "BUDYNKI" or typed
    QString attributeName; // "numer_dzialki", ...
    QString numberPrefix;  // of the points the tables do not have
    int nextNumber = 1;    // counts on from area to area
};

// The closed areas of one run of the command, appended to a TANGO file as parcels: each vertex
// takes the number of a table point within 0.01, or of a point this run numbered already (so a
// corner two areas share has one number even when the last table is unticked or there is
// none), or a new number, which also enters the last coordinate table.
class ClosedAreaTango
{
public:
    explicit ClosedAreaTango(CoordinateTables& tables);

    // Why the value cannot go into the file (a "," or a line break would split its record),
    // or why the settings cannot; empty when it can.
    static QString Refusal(const TangoAreaSettings& settings, const QString& value);

    // The area's vertices (the CAD's x east, y north) as one object of the file, which gets
    // its header when it is new. The file is replaced whole, so a failure leaves it as it was.
    bool AppendArea(TangoAreaSettings& settings, const QString& value, const std::vector<std::pair<double, double>>& vertices,
                    QString* error);

private:
    struct NumberedPoint
    {
        QString number;
        double x = 0.0; // northing
        double y = 0.0; // easting
    };
    QString numberOf(TangoAreaSettings& settings, double x, double y);

    CoordinateTables& m_tables;
    std::vector<NumberedPoint> m_numbered;
};
