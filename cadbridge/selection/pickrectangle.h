#pragma once

#include <QString>

// A rectangle the user gives in the CAD with two clicks, in interface coordinates (X northing,
// Y easting), sorted so that X1 <= X2 and Y1 <= Y2.
struct PickedRectangle
{
    double X1 = 0.0, Y1 = 0.0;
    double X2 = 0.0, Y2 = 0.0;
};

// Shows the prompt and lets the user click both corners. 1 when both came (sorted), 0 or below
// when the user cancelled or the pick failed (the corners as far as they came), -100 for kinds
// that cannot pick. Opens the link when it is not open.
int vkPickRectangle(const QString& prompt, PickedRectangle& rectangle);
