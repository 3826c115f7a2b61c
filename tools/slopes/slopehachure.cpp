/*
 * Takes a slope from two picked lines to drawn strokes: the picks feed the stroke computation, and
 * its result is either refused with a warning or drawn in one batch.
 */
#include "tools/slopes/slopehachure.h"

#include "cadbridge/readback/lastpick.h"
#include "tools/shared/fillbatch.h"
#include "tools/shared/toolcontext.h"
#include "tools/shared/toolline.h"
#include "tools/shared/toolwarning.h"
#include "tools/slopes/slopestrokes.h"

int DrawSlopeHachure(std::span<const PointXYZ> top, std::span<const PointXYZ> foot,
                     double spacing, int kind)
{
    const SlopeHachure hachure = ComputeSlopeStrokes(top, foot, spacing, kind);
    if (hachure.tooMany) {
        ToolWarning(QStringLiteral("Rozstaw kresek skarpy jest zbyt mały: skarpa wymagałaby "
                                      "ponad %1 kresek. Nie narysowano kreskowania.")
                           .arg(SlopeStrokeLimit));
        return 0;
    }
    // Also reached when the pattern removes everything, as kind 3 does with a single stroke.
    if (hachure.strokes.empty())
        return 0;
    FillBatch batch(QStringLiteral("Skarpa"));
    for (const SlopeStroke& stroke : hachure.strokes)
        batch.line(stroke.start, stroke.end);
    return batch.result();
}

int DrawSlope(ToolContext& context, int kind, double spacing)
{
    const auto top = PickToolLine(QStringLiteral("Wskaż szczyt skarpy"));
    if (!top)
        return 0;
    // Copied before the second pick, so it refers to the top line; it stays set if the foot pick
    // is cancelled.
    context.LastPickedHandle = vkLastPickHandle;
    const auto foot = PickToolLine(QStringLiteral("Wskaż podnóże skarpy"));
    if (!foot)
        return 0;
    return DrawSlopeHachure(*top, *foot, spacing, kind);
}
