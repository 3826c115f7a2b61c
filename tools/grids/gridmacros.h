#pragma once

#include "tools/grids/gridrequest.h"

#include <QString>
#include <QStringList>

// The texts the grid generator hands on: MicroStation BASIC programs, the lines of the text
// export and the input file of the AutoCAD family's VBA routine. Coordinates with three decimals
// in the programs and the export, six in the input file; BASIC's x is the survey Y.

// The crosses as one program whose loops run in the CAD, ending at the next row when the stop
// file exists. Arms a twentieth of the spacing long.
QStringList GridCrossesMacro(const GridRange& range, double spacing, const QString& stopFile);

// A program of cells or numbers: its start (the placement command), one node's lines, its end.
QStringList GridMacroStart(GridKind kind);
QStringList GridNodeMacroLines(GridKind kind, double x, double y, const QString& number);
QStringList GridMacroEnd();

// A line of the text export: number, X and Y.
QString GridExportLine(const QString& number, double x, double y);

// The ten lines of "Vekto_in.tmp" for the VBA routine "DrawGrid".
QStringList GridVbaInput(GridKind kind, double spacing, const GridRange& range,
                         const QString& blockName, const QString& prefix, const QString& stopFile);
