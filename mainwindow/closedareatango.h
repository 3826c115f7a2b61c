#pragma once

#include "exchange/closedarea/closedareaexchange.h"

#include <QString>

#include <utility>
#include <vector>

class CoordinateTables;

// The closed areas of one run of the command: each vertex takes the number of a table point
// within 0.01, or of a point this run numbered already (so a corner two areas share has one
// number even when the last table is unticked or there is none), or a new number, which also
// enters the last coordinate table once the area is in the file.
class ClosedAreaTango
{
public:
    ClosedAreaTango(CoordinateTables& tables, ClosedAreaExchange& exchange);

    // Why the value or the settings cannot go into the file (a line break would end its line,
    // a "," split the table's fields, a "=" the attribute's); empty when they can.
    static QString Refusal(const TangoAreaSettings& settings, const QString& value);

    // The area's vertices (the CAD's x east, y north) as one object of the file.
    bool AppendArea(TangoAreaSettings& settings, const QString& value, const std::vector<std::pair<double, double>>& vertices,
                    QString* error);

private:
    QString numberOf(TangoAreaSettings& settings, double x, double y);

    CoordinateTables& m_tables;
    ClosedAreaExchange& m_exchange;
    std::vector<NumberedVertex> m_numbered;
};
