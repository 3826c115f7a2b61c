#pragma once

#include <QString>

#include <vector>

struct FrameSheet;

// The small sketch of the sheet layout beside a frame: the sheet at one twentieth, placed
// (sx, sy) millimetres from the lower-left corner of the map area, and for a designation row
// the short designations of its four neighbours around it.

struct FrameSketchLabel
{
    QString text;
    double X, Y;       // survey coordinates of the text's point
    int justification; // the program's justification code
};

struct FrameSketch
{
    double X1, Y1, X2, Y2; // the rectangle
    std::vector<FrameSketchLabel> neighbours; // north, south, west, east; empty names left out
};

FrameSketch FrameSheetSketch(const FrameSheet& sheet, double sxMm, double syMm);
