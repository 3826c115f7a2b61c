#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace cadhost::ustn {

// Symbology as this personality speaks it, and where it is kept in the shared database.
// Colours: MicroStation colour numbers 0..255 are the entity colour numbers themselves
// (colour 0 shares the database's "by block" slot, which shows white in model space);
// by level is the database's by layer. By cell has no slot of its own and is kept as 0.
constexpr int ByLevel = -1;
constexpr int ByCell = -2;

int entityColorFromUstn(int color); // raises nothing: out of range is clamped into 0..255
int ustnColorFromEntity(int color);
QString colorVariableFromUstn(int color); // the CECOLOR text of a colour

// Weights 0..23 are the standard line weights in ascending order (0, 0.05 mm ... 2.11 mm);
// the database keeps the heavier weights 24..31 as its heaviest. By level and by cell are the
// database's own values.
int lineweightFromUstnWeight(int weight);
int ustnWeightFromLineweight(int lineweight);

// What the CAD takes as a colour (0..255) or a weight (0..31), by level and by cell included;
// anything else raises AutomationError (BadArgument).
int checkedColor(qint64 color);
int checkedWeight(qint64 weight);

// Line styles are linetype names; "ByLevel" and "ByCell" are the database's "ByLayer" and
// "ByBlock". The standard styles "0".."7" are linetype records of those names.
QString linetypeFromUstnStyle(const QString& style);
QString ustnStyleFromLinetype(const QString& linetype);
std::optional<int> standardStyleNumber(const QString& name); // "0".."7"

// Text justification values of this object model: left 0 top, 1 middle, 2 baseline,
// 16 bottom; centre 6, 7, 8, 20; right 12, 13, 14, 24. The database keeps them as the
// horizontal (0 left, 1 centre, 2 right) and vertical (3 top, 2 middle, 0 baseline,
// 1 bottom) alignment of its texts.
struct Alignment
{
    int horizontal = 0;
    int vertical = 0;
};
std::optional<Alignment> alignmentFromJustification(int justification);
int justificationFromAlignment(Alignment alignment); // aligned and fit count as left
// What the object model gives texts whose alignment none of the nine justifications is
// (aligned, middle, fit): a justification of the editor's own, past the basic ones.
constexpr int unlistedJustification = 127;
// The letters of "active txj=": LT, LC, LB, CT, CC, CB, RT, RC, RB (bottom and baseline share
// "B": a text's bottom is its baseline) and LD, CD, RD for the descender line.
std::optional<int> justificationFromKeyin(const QString& letters);

} // namespace cadhost::ustn
