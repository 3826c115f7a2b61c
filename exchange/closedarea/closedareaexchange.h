#pragma once

#include <QString>

#include <optional>
#include <vector>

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
