#pragma once

#include <QString>

class SpecialDefinitions;
struct ToolContext;

// What the orthogonal measures draw beside the measures themselves.
struct OrthogonalMeasureOptions
{
    int decimals = 2;            // negative: the offsets written between two "-"
    bool measuringLine = true;   // the measuring line, grown to the feet of all points
    bool offsetLines = true;     // a line from each point to its foot
    bool underlineRunning = false;
    bool textsBeforePoints = false; // the texts stand before their points, not after them
};

// Orthogonal measures: the user gives the measuring line's start and end and clicks on the
// side the running measures go (a click whose foot lies off the line draws no measuring line);
// then, for every point clicked, the running measure along the line and the offset across it
// are written, the texts across the line in the text definition's symbology, the lines in the
// line definition's ("_" or an id of no row: the active symbology). The start gets "0" and a
// direction arrow, the end the doubly underlined length. 1 once the line and the side were
// given, else 0.
int DrawOrthogonalMeasures(const ToolContext& context, SpecialDefinitions& definitions,
                           const QString& textId, const QString& lineId,
                           const OrthogonalMeasureOptions& options);
