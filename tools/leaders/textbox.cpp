#include "tools/leaders/textbox.h"

#include "common/segmentpoints.h"

#include <cmath>
#include <numbers>

namespace {

PointXY midpoint(PointXY a, PointXY b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The signed offset of p from the directed line a->b. The points are (X, Y) survey pairs, a
// mirror image of the plane: a positive offset lies to the right of a->b on the map.
long double offsetOf(PointXY p, PointXY a, PointXY b)
{
    return PerpendicularFootExt(p, a, b).offset;
}

} // namespace

std::optional<TextBox> TextBoxCorners(const LeaderText& text)
{
    const int characters = int(QString(text.text).remove(QStringLiteral("%%u")).size());
    if (characters == 0 || !(text.charWidth > 0.0) || !(text.height > 0.0))
        return std::nullopt;
    const double halfLength = text.charWidth / 2 * characters * 0.75;
    const double halfHeight = text.height / 2 * 1.4;
    const double phi = -text.rotation;
    const double quarter = std::numbers::pi / 2;
    // (X, Y) vectors: along the text, below it and above it.
    const PointXY along{std::sin(phi), std::cos(phi)};
    const PointXY below{std::sin(phi - quarter), std::cos(phi - quarter)};
    const PointXY above{std::sin(phi + quarter), std::cos(phi + quarter)};
    const auto corner = [&](double sideways, PointXY across) {
        return PointXY{text.centre.x + sideways * along.x + halfHeight * across.x,
                       text.centre.y + sideways * along.y + halfHeight * across.y};
    };
    return TextBox{corner(-halfLength, below), corner(halfLength, below),
                   corner(-halfLength, above), corner(halfLength, above)};
}

std::optional<LeaderBase> PlaceUnderlinedText(const LeaderText& text, int kind, PointXY picked)
{
    const std::optional<TextBox> box = TextBoxCorners(text);
    if (!box)
        return std::nullopt;
    const PointXY startMiddle = midpoint(box->lowerStart, box->upperStart);
    const PointXY endMiddle = midpoint(box->lowerEnd, box->upperEnd);
    if (kind == 0)
        kind = offsetOf(picked, startMiddle, endMiddle) > 0 ? 1 : 2;
    const bool upper = kind == 2;
    const PointXY start = upper ? box->upperStart : box->lowerStart;
    const PointXY end = upper ? box->upperEnd : box->lowerEnd;
    const PointXY lowerMiddle = midpoint(box->lowerStart, box->lowerEnd);
    const PointXY upperMiddle = midpoint(box->upperStart, box->upperEnd);
    if (offsetOf(picked, lowerMiddle, upperMiddle) > 0)
        return LeaderBase{start, end};
    return LeaderBase{end, start};
}
