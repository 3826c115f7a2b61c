#pragma once

#include <QString>

// How a TextJustification code reaches the AutoCAD family: the alignment values of a TEXT
// (Alignment, else VerticalAlignment and HorizontalAlignment), the attachment point of an MTEXT
// and the option word of the TEXT command. Left baseline (25) sets nothing.
struct AcadTextAlignment
{
    bool setsAlignment = true;
    int alignment = 0;
    int vertical = 0;
    int horizontal = 0;
    int attachment = 1;
    QString word; // "TL", "BL", ... "L" for left baseline
    bool known = true; // false for a code outside the table
};

// A code outside the table aligns as the table's last row: "BL" with the values 0.
AcadTextAlignment vkAcadTextAlignment(int justification);
