#pragma once

struct MapSheet;

// How the systems divide a sheet. Quarters are numbered 1 upper-left, 2 upper-right,
// 3 lower-left, 4 lower-right; the twenty-five parts row by row from the upper-left.

// The quarter of a sheet. A code other than 1 to 4 is read as the lower-left quarter: the
// extents are halved and the corner stays.
void TakeQuarter(MapSheet& sheet, int quarter);
// The part of a sheet divided n x n (n rows from the top, n columns from the left), numbered
// 1 to n*n; false for a number outside that range.
bool TakeGridPart(MapSheet& sheet, int n, int part);
inline bool TakeTwentyFifth(MapSheet& sheet, int part)
{
    return TakeGridPart(sheet, 5, part);
}

// Which edge a point on a dividing line belongs to: systems whose sheets own their lower
// edge, and the 1965 system, which counts from the top and so owns the upper one.
enum class OwnedEdge { Lower, Upper };

// The quarter and the twenty-fifth part of a sheet that hold a point.
int QuarterAt(const MapSheet& sheet, double X, double Y, OwnedEdge edge);
int TwentyFifthAt(const MapSheet& sheet, double X, double Y, OwnedEdge edge);
