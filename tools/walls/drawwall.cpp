/*
 * Draws retaining-wall strokes between two picked lines, either along the whole wall or group by
 * group at clicked points. Both commands check the spacing, open the CAD operation, pick the lines
 * and pass the computed strokes to a FillBatch, whose result they return. A refused spacing or a
 * cancelled pick returns 0 before a batch exists.
 */
#include "tools/walls/drawwall.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "tools/shared/fillbatch.h"
#include "tools/shared/toolcontext.h"
#include "tools/shared/toolline.h"
#include "tools/shared/toolwarning.h"
#include "tools/walls/wallstrokes.h"

#include <optional>
#include <vector>

namespace {

// A NaN spacing fails the comparison as well and gets the warning; exactly WallStrokeMinSpacing
// passes.
bool acceptWallSpacing(double spacing)
{
    if (spacing >= WallStrokeMinSpacing)
        return true;
    ToolWarning(QStringLiteral("Odległość między kreskami musi wynosić co najmniej 0,01 m."));
    return false;
}

struct WallLines
{
    std::vector<PointXYZ> first, second;
};

// The two edge lines; the first one's handle is kept for the user command.
std::optional<WallLines> pickWallLines(ToolContext& context)
{
    WallLines lines;
    auto first = PickToolLine(QStringLiteral("Wskaż pierwszą linię:"));
    if (!first)
        return std::nullopt;
    // Read before the second pick, while the last pick is still the first line. It stays set even
    // when the second pick is cancelled.
    context.LastPickedHandle = vkLastPickHandle;
    auto second = PickToolLine(QStringLiteral("Wskaż drugą linię:"));
    if (!second)
        return std::nullopt;
    return WallLines{std::move(*first), std::move(*second)};
}

void drawWallStrokes(FillBatch& batch, const std::vector<WallStroke>& strokes)
{
    for (const WallStroke& stroke : strokes)
        batch.line(stroke.start, stroke.end);
}

} // namespace

int DrawRetainingWallHatch2(ToolContext& context, bool triple, double spacing)
{
    if (!acceptWallSpacing(spacing))
        return 0;
    const CadOperation link;
    vkActivateCadWindow();
    const std::optional<WallLines> lines = pickWallLines(context);
    if (!lines)
        return 0;
    const WallHatch hatch = ComputeWallHatch(lines->first, lines->second, triple, spacing);
    if (hatch.tooMany) {
        ToolWarning(QStringLiteral("Odległość między kreskami jest zbyt mała: ściana wymagałaby "
                                   "ponad %1 grup kresek. Nie narysowano szrafury.")
                        .arg(WallGroupLimit));
        return 0;
    }
    if (hatch.strokes.empty())
        return 0;
    // The batch is opened only once there are strokes to put into it.
    FillBatch batch(QStringLiteral("ScianaOporowa"));
    drawWallStrokes(batch, hatch.strokes);
    return batch.result();
}

int DrawRetainingWallHatch(ToolContext& context, bool triple, double spacing)
{
    if (!acceptWallSpacing(spacing))
        return 0;
    const CadOperation link;
    const std::optional<WallLines> lines = pickWallLines(context);
    if (!lines)
        return 0;
    FillBatch batch(QStringLiteral("ScianaOporowa"));
    double X = 0.0, Y = 0.0, Z = 0.0;
    // Any result but 1 ends the clicking. Y enters the plane point before X, and Z is dropped
    // because the stroke heights come from the two lines. A click that yields no strokes adds
    // nothing, and the loop goes on.
    while (vkGetPoint(QStringLiteral("Wskaż miejsce wstawienia szrafury:"), X, Y, Z) == 1)
        drawWallStrokes(batch, WallGroupAt(lines->first, lines->second, {Y, X}, triple, spacing));
    return batch.result();
}
