#pragma once

#include "tools/frames/framesheet.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the frame generator's window holds for a drawing run: the sheet list and the sheet
// template (tables, groups, options), as texts the way the person typed them.

// The symbology of one group of a frame: the map area's rectangle, the sheet's rectangle, the
// crosses, the sketch of the sheet layout. Empty texts keep the CAD's active value.
struct FrameGroup
{
    bool drawn = true;
    QString layer, weight, color, style;
};

struct FrameProject
{
    // Rows of the tables without their header row, cells by column.
    QList<QStringList> sheets;     // 13 cells: row number, designation or name, ... file, constants
    QList<QStringList> texts;      // 12 cells: text, x, y, corner, height, width, justification,
                                   // rotation, level, weight, colour, font
    QList<QStringList> lines;      // 8 cells: x1, y1, x2, y2, level, weight, colour, style
    QList<QStringList> references; // 6 cells: file, scale, X offset, Y offset, clip, merge

    FrameDefaults defaults;
    FrameGroup mapArea, sheetFrame, crosses{false, {}, {}, {}, {}}, sketch;
    double sketchXMm = -20, sketchYMm = 400;

    bool multiFiles = false;    // a file per sheet, else the active drawing
    bool draw = true;           // frames, texts and lines
    bool attachReferences = true;
    bool createNewFiles = true; // sheet files made from the seed
    QString seedFile, workDir;
    QStringList constants;      // "name=value" lines
};

// The folders a run looks for reference files in, after the work folder.
struct FrameFolders
{
    QString ramki;          // the program's "Cfg\Ramki"
    QString templateFolder; // the CAD resource folder's "Dgn\" or "Dwg\"; may be empty
};
