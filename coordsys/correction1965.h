#pragma once

#include "coordsys/geodesy.h"

#include <span>

// The polynomial correction between the strict projection of a "1965" zone and its coordinates
// as used in practice (a few centimetres up to about 0.6 m). Direction 1 goes from the strict
// projection to the 1965 coordinates, direction 2 back.
struct Correction1965Block
{
    int Direction = 0;
    int Zone = 0;
    int Degree = 0;   // N: 16 for zones 1 to 4, 12 for zone 5
    Extended K = 0;   // normalises the input coordinates
    Extended Xs0 = 0; // input offsets, metres
    Extended Ys0 = 0;
    Extended Xt0 = 0; // output offsets, metres
    Extended Yt0 = 0;
    // Coefficients A[p][q] and B[p][q] for p + q ≤ N, with p outer and q inner: (0,0), (0,1), …,
    // (0,N), (1,0), …, (N,0). Empty while the tables are missing.
    std::span<const Extended> A;
    std::span<const Extended> B;
};

constexpr int Correction1965TermCount(int degree) { return (degree + 1) * (degree + 2) / 2; }

// The ten blocks, direction 1 zones 1 to 5, then direction 2.
std::span<const Correction1965Block> Correction1965Blocks();
// The block of (zone, direction); nullptr outside the table.
const Correction1965Block* Correction1965BlockOf(int zone, int direction);

enum class Correction1965Status {
    Done,
    NoBlock,       // zone outside 1 to 5 or direction other than 1 and 2
    TablesMissing, // the block's coefficients are not there
};

// X the northing, Y the easting. `out` is written only when the correction was done.
Correction1965Status EvaluateCorrection1965(const Correction1965Block& block, SurveyPoint in,
                                            SurveyPoint& out);
Correction1965Status Correct1965(SurveyPoint in, SurveyPoint& out, int zone, int direction);
