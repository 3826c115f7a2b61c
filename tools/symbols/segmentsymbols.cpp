/*
 * Puts a symbol at both ends of each segment, whether the segments come from clicks or from a
 * picked line. Both commands pass them one by one to placeSegmentSymbols, which counts the
 * insertions in a shared tally, and finish turns the tally into the result. An inner vertex gets
 * two symbols, one as the end of a segment and one as the start of the next.
 */
#include "tools/symbols/segmentsymbols.h"

#include "cadbridge/input/pointinput.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "tools/shared/drawtally.h"
#include "tools/shared/toolline.h"
#include "tools/symbols/symbolangles.h"

namespace {

// Places the symbols of one segment (plane points) into the tally.
void placeSegmentSymbols(const QString& symbol, double angleOffset, double scale,
                         const PointXYZ& from, const PointXYZ& to, DrawTally& tally)
{
    const double angle = SymbolAngleAlong(from.xy(), to.xy(), angleOffset);
    vkSetActiveAngle(angle);
    // The angle is set before the insertion it is meant for; y goes first because plane points
    // hold the CAD's axes swapped.
    tally.count(vkInsertBlock(symbol, from.y, from.x, from.z, scale));
    vkSetActiveAngle(angle + 180.0);
    tally.count(vkInsertBlock(symbol, to.y, to.x, to.z, scale));
}

int finish(const DrawTally& tally)
{
    if (tally.drawn() > 0)
        vkSetActiveAngle(0.0);
    return tally.result();
}

} // namespace

int DrawSymbolsAtPickedBreaks(const QString& symbol, double angleOffset, double scale)
{
    const CadOperation link;
    DrawTally tally;
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (vkGetPoint(QStringLiteral("Wskaż punkt:"), X, Y, Z) != 1)
        return 0;
    PointXYZ previous{Y, X, Z};
    while (vkGetPoint(QStringLiteral("Wskaż kolejny punkt:"), X, Y, Z) == 1) {
        const PointXYZ next{Y, X, Z};
        placeSegmentSymbols(symbol, angleOffset, scale, previous, next, tally);
        previous = next;
    }
    return finish(tally);
}

int DrawSymbolsAtLineVertices(const QString& prompt, const QString& symbol, double angleOffset,
                              double scale)
{
    const CadOperation link;
    const auto line = PickToolLine(prompt);
    if (!line)
        return 0;
    DrawTally tally;
    // Written as i + 1 < size, since size - 1 would wrap around for an empty line.
    for (std::size_t i = 0; i + 1 < line->size(); ++i)
        placeSegmentSymbols(symbol, angleOffset, scale, (*line)[i], (*line)[i + 1], tally);
    return finish(tally);
}
