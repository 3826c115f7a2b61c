/*
 * Corrects a plane point by a pair of two-variable polynomials. A linear search picks the block
 * for the zone and direction, and the evaluator normalises the point, sums both series in one pass
 * and adds the output offsets.
 */
#include "coordsys/correction1965.h"

const Correction1965Block* Correction1965BlockOf(int zone, int direction)
{
    for (const Correction1965Block& block : Correction1965Blocks())
        if (block.Zone == zone && block.Direction == direction)
            return &block;
    return nullptr;
}

Correction1965Status EvaluateCorrection1965(const Correction1965Block& block, SurveyPoint in,
                                            SurveyPoint& out)
{
    // Both spans must hold exactly the degree's term count before the loops index them: 17 · 18 /
    // 2 = 153 for degree 16, 13 · 14 / 2 = 91 for degree 12.
    const auto terms = std::size_t(Correction1965TermCount(block.Degree));
    if (block.A.size() != terms || block.B.size() != terms)
        return Correction1965Status::TablesMissing;
    const Extended u = (in.X - block.Xs0) * block.K, v = (in.Y - block.Ys0) * block.K;
    Extended sumX = 0, sumY = 0, up = 1;
    std::size_t term = 0;
    // `term` walks the coefficients in storage order, so p must stay the outer loop.
    for (int p = 0; p <= block.Degree; ++p) {
        Extended vq = 1;
        for (int q = 0; q <= block.Degree - p; ++q) {
            const Extended power = up * vq;
            sumX += block.A[term] * power;
            sumY += block.B[term] * power;
            ++term;
            vq *= v;
        }
        up *= u;
    }
    out = {block.Xt0 + sumX, block.Yt0 + sumY};
    return Correction1965Status::Done;
}

Correction1965Status Correct1965(SurveyPoint in, SurveyPoint& out, int zone, int direction)
{
    const Correction1965Block* block = Correction1965BlockOf(zone, direction);
    if (!block)
        return Correction1965Status::NoBlock;
    return EvaluateCorrection1965(*block, in, out);
}
