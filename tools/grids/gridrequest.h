#pragma once

#include "tools/grids/gridlattice.h"

#include <QString>

// What the grid generator makes at the nodes: the choices of "Rodzaj siatki" and the text export.
enum class GridKind { Cells = 0, Crosses = 1, Numbers = 2, Sheets = 3, Export = 9 };

// One run of the grid generator, as its window stands.
struct GridRequest
{
    GridKind kind = GridKind::Crosses;
    GridRange range;
    double spacing = 100.0;
    bool round = true;      // "Zaokrągl współrzędne według wybranej skali"
    QString prefix;         // "Przedrostek numeru"
    bool blockChoice = false; // the AutoCAD family's block list is shown
    QString blockName;
    QString scaleText;      // the standard spacing's scale, also that of the sheet division
};
