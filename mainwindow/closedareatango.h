#pragma once

#include <QString>

#include <optional>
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

// A vertex of an exported area with its point number.
struct NumberedVertex
{
    QString number;
    double x = 0.0; // northing
    double y = 0.0; // easting
};

// The exchange's half of "Twórz obszar zamknięty z linii i eksportuj do TANGO jako działkę":
// its settings window and the TANGO file. The exchange provides it; app/ puts it in place.
class ClosedAreaExchange
{
public:
    virtual ~ClosedAreaExchange() = default;
    // The settings window shown modally (an empty file name first set to `defaultFile`);
    // nothing when it was cancelled.
    virtual std::optional<TangoAreaSettings> AskSettings(const QString& defaultFile) = 0;
    // The next new number, kept in the window for the next run.
    virtual void KeepNextNumber(int number) = 0;
    // One area appended to the file as an object of the table, the file replaced whole; false
    // with the person's message.
    virtual bool AppendArea(const TangoAreaSettings& settings, const QString& value,
                            const std::vector<NumberedVertex>& vertices, QString& error) = 0;
};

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
