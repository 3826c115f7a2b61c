#pragma once

#include "cadhost/drawing/geometry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cadhost::ustn {

// The active text settings of a design file (its text style).
struct TextSettings
{
    double height = 1.0;
    double width = 1.0;
    double slant = 0.0;    // degrees, as "active txslant" takes it
    int justification = 2; // left baseline
    int nodeJustification = 0; // of texts of several lines ("active tnj"); left top
    bool underline = false;
    int font = 0;
    double lineSpacing = 0.5;
    // Background (mask) of texts: the switch, its fill and border colours, the border width
    // and the margin around the text.
    bool background = false;
    int backgroundFillColor = 0;
    int backgroundBorderColor = 0;
    double backgroundBorderWidth = 0.0;
    double backgroundMarginX = 0.0;
    double backgroundMarginY = 0.0;
};

// What the ellipse tool's settings lock ("IGEN CONSTRAIN ..."): a locked value needs no data
// point.
struct EllipseConstraints
{
    std::optional<double> primary;
    std::optional<double> secondary;
    std::optional<double> rotation; // radians, counter-clockwise
};

// The active settings that live with the open design file beside the level, colour, weight
// and line style (kept in the drawing's CLAYER, CECOLOR, CELWEIGHT and CELTYPE).
// The settings of the change attributes tool, kept between its uses.
struct ChangeAttributesSettings
{
    bool useActive = false;
    QStringList enabled; // LEVEL, COLOR, LINESTYLE, WEIGHT and the others, upper case
    bool makeCopy = false;
    bool entireElement = false;
};

struct ActiveSettings
{
    double angle = 0.0;  // radians, counter-clockwise
    int angleMode = 0;   // 0 conventional, 1 azimuth, 2 bearing
    int angleFormat = 0; // 0 degrees, 1 degrees minutes seconds, 2 grads, 3 radians
    bool fill = false;
    int elementClass = 0; // 0 primary, 2 construction
    bool graphicGroupLock = false; // elements of a graphic group are manipulated together
    bool snapLock = true;          // data points snap to elements (the drawing window has no snap)
    double lineStyleScale = 1.0;
    int xorColor = 0; // "SET XOR": the colour of dynamics and highlighting; white at first
    // Kept as the calculator reads and writes them (tcb->lineStyle.modifiers,
    // tcb->msToolSettings.changeText.just).
    double lineStyleModifiers = 0;
    double changeTextJustification = 0;
    Point3 scale{1.0, 1.0, 1.0};
    QString cell; // the active cell
    TextSettings text;
    EllipseConstraints ellipse;
    ChangeAttributesSettings changeAttributes;
};

// Font numbers are text styles: 0 is "Standard", n is "Font <n>".
QString fontStyleName(int font);
int fontNumberOfStyle(const QString& styleName); // -1 for a style of another name

} // namespace cadhost::ustn

