#pragma once

#include "common/planepoint.h"

#include <QString>

#include <optional>

// A text's box as a leader estimates it: 0.75 of a character width per character (AutoCAD's
// underline code "%%u" not counted) long and 1.4 text heights high, centred on the text's box
// centre and turned with the text. Points in survey coordinates as the bridge gives them
// (X the northing, Y the easting); rotation in radians, clockwise.
struct TextBox
{
    PointXY lowerStart, lowerEnd, upperStart, upperEnd;
};

// The text whose box is measured: what vkPickText gives of it.
struct LeaderText
{
    QString text;
    PointXY centre;
    double rotation = 0.0;
    double height = 0.0;
    double charWidth = 0.0;
};

// Nothing for a text that has no box: no characters, or no width or height.
std::optional<TextBox> TextBoxCorners(const LeaderText& text);

// The leader's base line along one long side of the box, from (X1, Y1) to (X2, Y2). Kind 1 the
// lower side, 2 the upper one, 0 the side of the picked point (other kinds count as 1); the
// line runs toward the end of the box nearer the picked point. Nothing when the text has no box.
struct LeaderBase
{
    PointXY from, to;
};
std::optional<LeaderBase> PlaceUnderlinedText(const LeaderText& text, int kind, PointXY picked);
