#pragma once

#include "common/geopnt.h"

class TVelmarFrm;

// Point lists with the codes of the map: the points of the drawing, a coordinate table with the
// codes found near its points on the map, or the points of a table nothing was drawn at. Each
// is written as a point-list file where the window "Eksport współrzędnych" says.
class PointListExport
{
public:
    explicit PointListExport(TVelmarFrm& frm);

    // "Eksport" / "Plik tekstowy z kodami": every point of the map's elements.
    void Pliktekstowyzkodami1Click();
    // "Generuj wykaz punktów z kodami z mapy...": the current table, each point once per code
    // drawn at it.
    void MenuItemGeneratePtsWithCodesClick();
    // "Generuj wykaz punktów nie skartowanych...": the points of the current table with
    // nothing drawn at them.
    void MenuItemGenerateFreePtsLstClick();

    // Asks where (a temporary file or one the user names), writes the points and opens what
    // the window asks for. Nothing when the user cancels.
    void WritePointListFile(const TGeoPntList& points);

private:
    // The points of the drawing with the codes of "kod"; a warning when there are none.
    TGeoPntList drawingPoints(const QString& noneMessage);
    // A copy of the list's current table; false when no table is current.
    bool currentTable(TGeoPntList& points) const;

    TVelmarFrm& m_frm;
};
