/*
 * Draws a row of symbols segment by segment while the user clicks on. Each segment's length and
 * confirmed count are kept to propose the next count at the same spacing. Ending the row at any
 * point leaves the symbols already inserted, and the tally still decides the result.
 */
#include "tools/symbols/symbolrow.h"

#include "cadbridge/input/pointinput.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "common/distances.h"
#include "common/inputquery.h"
#include "tools/shared/drawtally.h"
#include "tools/shared/toolwarning.h"
#include "tools/symbols/symbolangles.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The count the user gives for a segment; nothing when the row ends. One symbol alone would
// have no spacing, so counts below 2 (and above the limit) are asked again.
std::optional<int> askCount(int proposal)
{
    QString text = QString::number(proposal);
    for (;;) {
        if (!OvInputQuery(QStringLiteral("Szpaler"), QStringLiteral("Liczba symboli:"), text))
            return std::nullopt;
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        // Text that is no whole number, or 0, ends the row like a cancel; 1, -3 or 1001 get the
        // warning and the question again.
        if (!ok || n == 0)
            return std::nullopt;
        if (n >= 2 && n <= SymbolRowLimit)
            return n;
        ToolWarning(QStringLiteral("Liczba symboli musi być liczbą całkowitą od 2 do %1.")
                        .arg(SymbolRowLimit));
    }
}

} // namespace

int ProposedRowCount(double length, double previousLength, int previousCount)
{
    // Covers the first segment and also one after two clicks on the same spot, where the division
    // would fail.
    if (previousLength <= 0.0)
        return 2;
    // Five symbols over 20 have four gaps of 5; a segment of 32 gives round(6.4) + 1 = 7. The
    // clamp comes before the conversion, so a huge length cannot overflow the int.
    const double same = std::round((previousCount - 1) * length / previousLength) + 1;
    return int(std::clamp(same, 2.0, double(SymbolRowLimit)));
}

int DrawSymbolRow(const QString& symbol, bool rotate, double scale)
{
    const CadOperation link;
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (vkGetPoint(QStringLiteral("Wskaż punkt:"), X, Y, Z) != 1)
        return 0;
    PointXYZ p{Y, X, Z};
    double previousLength = 0.0;
    int previousCount = 0;
    int segments = 0;
    DrawTally tally;
    while (vkGetPoint(QStringLiteral("Wskaż kolejny punkt:"), X, Y, Z) == 1) {
        const PointXYZ q{Y, X, Z};
        const double length = Distance2D(p.xy(), q.xy());
        const std::optional<int> n =
            askCount(ProposedRowCount(length, previousLength, previousCount));
        if (!n)
            break;
        if (rotate)
            vkSetActiveAngle(SymbolAngleAlong(p.xy(), q.xy(), 90.0));
        // Later segments skip i = 0, where the previous segment's last symbol stands.
        for (int i = segments == 0 ? 0 : 1; i < *n; ++i) {
            // askCount returns at least 2, so the divisor is never 0.
            const double t = double(i) / (*n - 1);
            tally.count(vkInsertBlock(symbol, p.y + t * (q.y - p.y), p.x + t * (q.x - p.x),
                                      p.z + t * (q.z - p.z), scale));
        }
        ++segments;
        previousLength = length;
        previousCount = *n;
        p = q;
    }
    if (rotate && segments > 0)
        vkSetActiveAngle(0.0);
    return tally.result();
}
