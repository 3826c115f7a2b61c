#pragma once

#include <QString>

// A colour text of a configuration: words separated by blanks or ";": "ustn<index>" a
// MicroStation colour, "acad<index>" an AutoCAD colour, "rgb:<r>,<g>,<b>" the nearest colour of
// both palettes; otherwise the first word (or the whole text of one word) is a MicroStation
// colour. Index is the colour for the connected kind: AutoCAD terms for the AutoCAD family,
// MicroStation terms for every other kind; Red, Green and Blue change only with an rgb word.
void vkParseColorText(const QString& text, int& index, int& red, int& green, int& blue);

// The Index of vkParseColorText.
int vkColorIndexFromText(const QString& text);
