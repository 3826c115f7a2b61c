#pragma once

#include <QString>

// What the connected CAD has active: its symbology, the drawing's full path, the design file's
// resolution. MicroStation answers through automation where it has it, else through a generated
// BASIC macro with an answer file.

// The active symbology as the CAD reports it. Colours and weights are in MicroStation terms (an
// AutoCAD family's are translated while vkUstnTermsReadBack is on); Justification is a
// TextJustification code (not read from the AutoCAD family).
struct ActiveSymbology
{
    double Weight = 0.0;
    double TextHeight = 0.0;
    double TextWidth = 0.0;
    int Color = 0;
    int Justification = 25;
    QString Level;
    QString LineStyle;
    QString Font;
};

// Reads into `symbology`; what cannot be read keeps the value it had. 1 read, 0 not read, -100
// not for this kind.
int vkGetActiveSymbology(ActiveSymbology& symbology);

// The full path of the active drawing or design file; empty when it cannot be read.
QString vkGetActiveFileName();

// MicroStation's units of resolution per master unit; 0 when not known.
int vkGetUorsPerMasterUnit();
