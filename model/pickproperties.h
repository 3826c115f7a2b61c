#pragma once

#include "platform/autovalue.h"

#include <QString>

// What the properties tools read of an element. Colours and weights in MicroStation terms
// (colour index, -1 by level; weight number), Justification a TextJustification code; texts
// read -1 for the text values of other elements on the BASIC route.
struct ElementProperties
{
    double weight = 0.0;
    double height = 0.0;
    double width = 0.0;
    QString kindWord; // "Line", "Text", "Symbol", ... (cadbridge/readback/kindwords.h)
    int color = 0;
    int justification = 0;
    QString layer;
    QString lineStyle;
    QString textStyle;
    QString blockName;
    QString text;
};

// Lets the user pick any element and reads its properties, and vkLastPickColor. Above 0 when an
// element was read (the BASIC route gives the wait's result, 1 or 2), 0 or below when nothing
// was, -100 for kinds other than 1, 2, 11, 12 and 21 and for the AutoCAD family without
// automation.
int vkPickElementProperties(const QString& prompt, ElementProperties& properties);

// The properties of an AutoCAD-family automation object, colour and weight in MicroStation
// terms while vkUstnTermsReadBack is on, else as the CAD has them; what cannot be read takes
// its default.
void vkGetEntityProperties(const platform::AutoValue& entity, ElementProperties& properties);
