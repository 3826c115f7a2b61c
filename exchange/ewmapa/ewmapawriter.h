#pragma once

#include "exchange/ewmapa/ewmaparule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class CmEntities;

// A real number as the layer file holds it: 23 characters, the sign's place (blank or "-"), one
// digit, ".", 14 digits, "E", the exponent's sign and 4 digits (" 5.51748850603000E+0006").
QString EwMapaReal(double value);
// The text justification (TextJustification) as the keypad digit the file gives a text.
int EwMapaTextCode(int justification);
// The last field of every record: "<kind 1-7>#<number>" when the operat has a number, else "_".
// A blank would end the field early, so blanks inside the number become "_".
QString EwMapaOperat(int kind, const QString& number);

struct EwMapaOutput
{
    QByteArray bytes;      // the whole file, code page 1250, CR LF
    int records = 0;       // 0: nothing was exported
    QStringList warnings;  // what the format could not hold as it was
};

// The model's entities by the rules, each entity by the first rule it matches, in records
// grouped under one key line per EwMapa layer and kind (block). Arcs turning counter-clockwise
// (as the map is seen, east to the right and north up) have a positive radius, clockwise ones a
// negative one, whether they are arcs or segments of polylines; an arc of more than a half
// circle is written as two records, as a radius with its sign does not tell the longer arc from
// the shorter. Exported entities are marked Selected.
EwMapaOutput WriteEwMapa(CmEntities& model, const std::vector<EwMapaRule>& rules, const QString& operat);
