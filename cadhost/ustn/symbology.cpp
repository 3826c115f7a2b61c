/*
 * Converts colours, weights, line styles and text justifications between the values used on the
 * ustn side and those of drawing entities. The functions share two constant tables and no other
 * state. The way to an entity clamps numbers silently, while checkedColor and checkedWeight throw,
 * so input has to pass them first if a bad number is to be reported. The way back is not always
 * exact, because several values can meet in one.
 */
#include "cadhost/ustn/symbology.h"

#include "cadhost/drawing/entity.h"

#include "platform/automationerror.h"

#include <algorithm>
#include <array>

namespace cadhost::ustn {

namespace {

// The index is the weight. There are 24 entries for weights up to 31, so 23 to 31 all become 211.
// The ascending order matters to the search in ustnWeightFromLineweight.
constexpr std::array<int, 24> standardWeights = {0,  5,   9,   13,  15,  18,  20,  25,
                                                 30, 35,  40,  50,  53,  60,  70,  80,
                                                 90, 100, 106, 120, 140, 158, 200, 211};

struct JustificationEntry
{
    int value;
    Alignment alignment;
    const char* letters;
};

// Top, centre and bottom are column * 6 plus 0, 1 or 2, while D is 16 + column * 4: RC is 2 * 6 +
// 1 = 13 and RD is 16 + 8 = 24.
constexpr JustificationEntry justifications[] = {
    {0, {0, 3}, "LT"},  {1, {0, 2}, "LC"},  {2, {0, 0}, "LB"},  {16, {0, 1}, "LD"},
    {6, {1, 3}, "CT"},  {7, {1, 2}, "CC"},  {8, {1, 0}, "CB"},  {20, {1, 1}, "CD"},
    {12, {2, 3}, "RT"}, {13, {2, 2}, "RC"}, {14, {2, 0}, "RB"}, {24, {2, 1}, "RD"},
};

} // namespace

int entityColorFromUstn(int color)
{
    if (color == ByLevel) {
        return Colors::ByLayer;
    }
    if (color == ByCell) {
        return Colors::ByBlock;
    }
    return std::clamp(color, 0, 255);
}

int checkedColor(qint64 color)
{
    // Tested in 64 bits before narrowing; 4294967296 would otherwise turn into 0 and pass.
    if (color != ByLevel && color != ByCell && (color < 0 || color > 255)) {
        throw platform::AutomationError(platform::AutomationError::Kind::BadArgument,
                                        QStringLiteral("Kolor %1 poza zakresem 0..255").arg(color));
    }
    return static_cast<int>(color);
}

int checkedWeight(qint64 weight)
{
    if (weight != ByLevel && weight != ByCell && (weight < 0 || weight > 31)) {
        throw platform::AutomationError(platform::AutomationError::Kind::BadArgument,
                                        QStringLiteral("Grubość %1 poza zakresem 0..31").arg(weight));
    }
    return static_cast<int>(weight);
}

int ustnColorFromEntity(int color)
{
    // Other values, ByBlock included, are only clamped, so ByCell is not given back.
    return color == Colors::ByLayer ? ByLevel : std::clamp(color, 0, 255);
}

QString colorVariableFromUstn(int color)
{
    const int entityColor = entityColorFromUstn(color);
    if (entityColor == Colors::ByLayer) {
        return QStringLiteral("BYLAYER");
    }
    if (entityColor == Colors::ByBlock) {
        return QStringLiteral("BYBLOCK");
    }
    return QString::number(entityColor);
}

int lineweightFromUstnWeight(int weight)
{
    if (weight == ByLevel) {
        return Lineweights::ByLayer;
    }
    if (weight == ByCell) {
        return Lineweights::ByBlock;
    }
    return standardWeights[static_cast<size_t>(std::clamp(weight, 0, 23))];
}

int ustnWeightFromLineweight(int lineweight)
{
    if (lineweight == Lineweights::ByLayer) {
        return ByLevel;
    }
    if (lineweight == Lineweights::ByBlock) {
        return ByCell;
    }
    // The heaviest standard weight not above it; "default" is the thinnest.
    int weight = 0;
    for (size_t i = 0; i < standardWeights.size(); ++i) {
        // Entries ascend, so the last match is the heaviest: 52 matches up to 50 at index 11 but
        // not 53, and gives 11.
        if (standardWeights[i] <= lineweight) {
            weight = static_cast<int>(i);
        }
    }
    return weight;
}

QString linetypeFromUstnStyle(const QString& style)
{
    if (style.compare(QLatin1String("ByLevel"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("ByLayer");
    }
    if (style.compare(QLatin1String("ByCell"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("ByBlock");
    }
    return style;
}

QString ustnStyleFromLinetype(const QString& linetype)
{
    if (linetype.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("ByLevel");
    }
    if (linetype.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("ByCell");
    }
    return linetype;
}

std::optional<int> standardStyleNumber(const QString& name)
{
    const QString n = name.trimmed();
    // One digit only: "3" gives 3, while "8" and "10" give nothing.
    if (n.size() == 1 && n[0] >= QLatin1Char('0') && n[0] <= QLatin1Char('7')) {
        return n[0].unicode() - '0';
    }
    return std::nullopt;
}

std::optional<Alignment> alignmentFromJustification(int justification)
{
    for (const auto& j : justifications) {
        if (j.value == justification) {
            return j.alignment;
        }
    }
    return std::nullopt;
}

int justificationFromAlignment(Alignment alignment)
{
    // Horizontal 4 counts as centre; 3, 5 and anything else unknown fall to left.
    const int horizontal = alignment.horizontal == 1 || alignment.horizontal == 4 ? 1
                           : alignment.horizontal == 2                            ? 2
                                                                                  : 0;
    for (const auto& j : justifications) {
        if (j.alignment.horizontal == horizontal && j.alignment.vertical == alignment.vertical) {
            return j.value;
        }
    }
    // Reached when the vertical value is not 0 to 3; gives 2, 8 or 14, the table's values for
    // vertical 0.
    return horizontal * 6 + 2; // baseline
}

std::optional<int> justificationFromKeyin(const QString& letters)
{
    const QString wanted = letters.trimmed().toUpper();
    for (const auto& j : justifications) {
        if (wanted == QLatin1String(j.letters)) {
            return j.value;
        }
    }
    return std::nullopt;
}

} // namespace cadhost::ustn
