#pragma once

#include <QString>

#include <optional>

struct FrameSheet;

// Where a reference file of the frame template goes on a sheet: moved by the offsets of its
// row, scaled by its factor, and the rectangle it is clipped to. Coordinates are written with
// three decimals and a point, the factor with eight, as the CAD gets them.

struct FrameReferenceRow
{
    QString scale;   // "t    Skala": a factor, "$f" a factor per 1000 of the sheet's scale
    QString offsetX; // "t    X przesunięcie": an expression in LDX, PDX, LGX, PGX
    QString offsetY; // "t    Y przesunięcie": an expression in LDY, LGY, PDY, PGY
};

struct FrameReferencePlacement
{
    QString fromX, fromY;   // the sheet's corner
    QString toX, toY;       // where that corner goes
    bool moved = false;     // the two differ
    QString factor;         // eight decimals
    bool scaled = false;    // a factor that is not 1
    double X = 0, Y = 0, H = 0, W = 0; // the reference's area after the move and scale
};

struct FrameReferenceResult
{
    std::optional<FrameReferencePlacement> placement;
    QString error; // in Polish, naming the row, when an offset is no expression
};

FrameReferenceResult PlaceFrameReference(const FrameReferenceRow& row, int rowNumber,
                                         const FrameSheet& sheet);

// A rectangle's corner as the CAD's point text: "Y,X,0.0" with three decimals.
QString FrameCadPoint(double X, double Y);
