#pragma once

#include <QString>

// A text at an insertion point (interface coordinates, X the northing); lines are separated by
// CR. Height, width, font, justification, underline and slant are the active text settings
// (vkSetTextFont, vkSetTextSize, vkSetTextJustification, vkSetTextUnderline), the rotation is
// the active angle and vkTextMask gives the text a background mask; on MicroStation most of them
// are the CAD's own settings. Outside batch mode vkPlacedHandle names the new text afterwards,
// or is empty when the CAD made none. 1 drawn, 0 failed (also: a text the route cannot carry),
// -100 not for this kind; TurboCAD, DesignCAD and Corel DRAW draw and answer 0.
int vkDrawText(const QString& text, double x, double y, double z);

// Why vkDrawText cannot carry a text to the CAD attached, by the route it takes there (a
// MicroStation key-in, the AutoCAD-family command line), in words for the person; empty when
// the route takes it. Asks the CAD nothing.
QString vkDrawTextRefusal(const QString& text);
