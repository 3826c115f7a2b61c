#pragma once

#include <QString>

#include <optional>

// The text settings made active before a text is written. On MicroStation they become the
// CAD's active text settings; on the AutoCAD family only the text style and the height reach the
// CAD, and the text primitives take justification, width and underline from the symbology
// cache, which every setter here writes.

// The active font: MicroStation V8 "<number> <name>", the AutoCAD family the active text
// style's name; empty otherwise.
QString vkGetActiveFont();

// A font text "<number> <name>", "<number>" or "<name>": MicroStation takes the number ("ft="),
// the AutoCAD family the text style of that name (its fixed height set to 0). 1 done, 2 the
// style is missing and "Standard" was made active, 0 failed (MicroStation: no number), -100
// not for this kind.
int vkSetTextFont(const QString& font);

// Height, width and slant (degrees); a negative value leaves that setting as it is. The AutoCAD
// family gets only the height (TEXTSIZE). The cache keeps the height (unless negative) and the
// width as given. MicroStation 1; AutoCAD family and others 0.
int vkSetTextSize(double height, double width, double slant);

// A TextJustification code, -1 for the default (25, left baseline); kept in the cache for every
// kind. MicroStation 1; other kinds 0 and nothing sent.
int vkSetTextJustification(int code);

// Underlined texts on or off. MicroStation: the key-in's result (1 when skipped in batch mode);
// AutoCAD family 1 and nothing sent (the text primitives underline); -100 other kinds.
int vkSetTextUnderline(bool on);

// The MicroStation key-in letters and the automation value of the active text style's
// justification of a TextJustification code; nothing for a code without an entry.
struct UstnJustification
{
    QString keyin;
    int automationValue = 0;
};
std::optional<UstnJustification> vkUstnJustification(int code);
