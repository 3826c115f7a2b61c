#pragma once

#include <QString>

// The element the user picked last, as every pick of the bridge leaves it for the drafting
// tools, the element information and the model readers.

extern QString vkLastPickHandle; // empty when the last pick found nothing
// The model of that element: empty for the active model, else the reference it lies in (the
// file number from a BASIC macro, the model reference value from the CONNECT locate).
extern QString vkLastPickModel;
// The clicked point in interface coordinates (X = the CAD's y, Y = the CAD's x).
struct PickPoint
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};
extern PickPoint vkLastPickPoint;
// The colour of the element vkPickElementProperties picked last, in the connected CAD's own
// numbering (an AutoCAD colour index in the AutoCAD family: 256 by layer), whatever terms the
// properties were read in.
extern int vkLastPickColor;
// The MicroStation file position the last BASIC pick answered.
extern qint64 vkLastPickFilePos;

// The state before the first pick.
void vkResetLastPick();
