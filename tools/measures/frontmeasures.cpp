/*
 * Writes the lengths of a chain of sides as the user clicks along it. A click closes a side from
 * the point kept before it; the length goes to its middle through DrawMeasureText, and a named
 * symbol's block to both ends. Text and symbol share one active symbology, so the row and the
 * active angle of each must be set just before it is drawn.
 */
#include "tools/measures/frontmeasures.h"

#include "cadbridge/primitives/blocks.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/textsettings.h"
#include "common/distances.h"
#include "definitions/definitionstate.h"
#include "tools/measures/measurepoints.h"
#include "tools/shared/toolcontext.h"
#include "tools/special/anglesuffix.h"
#include "tools/special/specialdefinitions.h"
#include "tools/symbols/symbolangles.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr int kCentreBottom = 14;

} // namespace

int DrawFrontMeasures(const ToolContext& context, SpecialDefinitions& definitions,
                      const QString& textId, const QString& symbolId, int decimals)
{
    int result = 0;
    const ToolCadInteraction interaction(context);
    const CadOperation link;
    QString symbol = SpecialDefinitions::noneToEmpty(symbolId);
    const int textRow = definitions.row(SpecialDefinitions::noneToEmpty(textId));
    const double base = definitions.rotationBase();
    vkSetTextJustification(kCentreBottom);
    double extra = 0.0;
    int symbolRow = 0;
    if (!symbol.isEmpty()) {
        extra = SplitAngleSuffix(symbol);
        symbolRow = definitions.row(symbol);
    }
    std::optional<QString> blockName; // settled at the first side
    std::optional<PointXYZ> p1 = AskMeasurePoint(QStringLiteral("Wskaż punkt początkowy"));
    if (!p1)
        return 0;
    while (const std::optional<PointXYZ> p2 = AskMeasurePoint(QStringLiteral("Wskaż kolejny punkt"))) {
        // Activated anew for every side, because the symbols of the side before leave their own
        // row active.
        definitions.activate(textRow);
        const double length = Distance2D(p1->xy(), p2->xy());
        // A side without length has no direction to turn a text along; p1 stays as it was.
        if (length == 0.0)
            continue;
        QString text = context.FormatNumber(std::abs(decimals), length);
        if (decimals < 0)
            text = DashedMeasure(text);
        const double direction =
            std::atan2(p2->y - p1->y, p2->x - p1->x) * 180.0 / std::numbers::pi;
        // A side rising at 45 degrees in plane points is set as -45.
        vkSetActiveAngle(-direction);
        DrawMeasureText(text, {(p1->x + p2->x) / 2.0, (p1->y + p2->y) / 2.0});
        if (!symbol.isEmpty()) {
            definitions.activate(symbolRow);
            // activeSymbolName() answers for the active row, so it is asked after
            // activate(symbolRow); without a row the id itself serves as the block's name.
            if (!blockName)
                blockName = symbolRow > 0 ? definitions.activeSymbolName() : symbol;
            vkSetActiveAngle(SymbolAngleAlong(p1->xy(), p2->xy(), base + extra));
            const double scale = definitions.symbolScale();
            vkInsertBlock(*blockName, p1->y, p1->x, p1->z, scale);
            vkInsertBlock(*blockName, p2->y, p2->x, p2->z, scale);
        }
        p1 = p2;
        result = 1;
    }
    return result;
}
