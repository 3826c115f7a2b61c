#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A foreign frame form (".FRM", "Formularz C-GEO"): records of blank-separated fields, one a
// line, in millimetres of the paper (first coordinate along X, the north). Its working field
// gives the map area; its lines and texts become rows of the template's tables, placed from
// the map area's lower-left corner.

struct FrmMapArea
{
    double bottom, left;  // the margins
    double height, width; // the map area
};

struct FrmForm
{
    std::optional<FrmMapArea> area;  // the largest working field, when it has an area
    std::vector<QStringList> lines;  // rows of the lines table (8 cells)
    std::vector<QStringList> texts;  // rows of the texts table (12 cells)
};

// `bottomMm` and `leftMm` are the margins to place from when the form has no working field.
FrmForm ReadFrmForm(const QString& text, double bottomMm, double leftMm);
