#pragma once

#include "common/geopnt.h"

#include <QString>

#include <vector>

class BatchAbort;
class CodeDefinitionMap;
struct TImpElm;
class TVelmarFrm;

// "Import..." on the tab "Współrzędne": a first version of the map from the field codes of the
// ticked tables. Each point whose code belongs to a definition of type Text, Symbol, Line or
// Spline becomes its height as a text, a symbol, or a vertex of a line, with that definition's
// symbology. A long batch run: the abort window's "Przerwij" ends it between points.
class MapFromTables
{
public:
    explicit MapFromTables(TVelmarFrm& frm);

    void DrawMapFromTables();

    // Vertices a line collects before it is drawn; a longer line goes on in a new polyline
    // from the last vertex drawn.
    static constexpr int LineBufferSize = 499;

private:
    struct Pass
    {
        QString current;  // the code drawn
        QString previous; // the code of the point before, as the lines see it
        std::vector<double> x, y;
    };
    void drawEntry(const TImpElm& entry, const BatchAbort& batch);
    void drawPass(const TImpElm& entry, Pass& pass, bool& activated, const BatchAbort& batch);
    void drawPoint(const TImpElm& entry, const TGeoPnt& point, Pass& pass);
    void flushLine(Pass& pass);

    TVelmarFrm& m_frm;
    bool m_drewAny = false; // a point of some table had a definition's code
};
