#pragma once

#include <QString>

// A text the user picked: its origin (insertion point), the centre of its box and the clicked
// point in interface coordinates, its rotation in radians (clockwise, as the drawing model keeps
// it), the width of one character and the text height.
struct PickedText
{
    QString text;
    double X = 0.0;
    double Y = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    double pickX = 0.0;
    double pickY = 0.0;
    double rotation = 0.0;
    double charWidth = 0.0;
    double height = 0.0;
};

// Lets the user pick a text; other elements are refused and the pick repeats in MicroStation.
// 1 picked, 0 or below not, -100 for kinds other than MicroStation and the AutoCAD and
// IntelliCAD families.
int vkPickText(const QString& prompt, PickedText& picked);
