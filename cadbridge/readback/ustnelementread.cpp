/*
 * Reads one MicroStation element through automation into a plain UstnElementReading, keeping the
 * CAD's axis order. Members such as type, level, colour, weight and line style are required, and
 * an error in any of them makes the whole reading empty. Origin, vertex flags and range may be
 * missing: their errors are caught on the spot and the rest is still returned. Text and cell
 * details are read only for the types that have them.
 */
#include "cadbridge/readback/ustnelementread.h"

#include "common/textjustification.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kCellHeaderType = 2;
constexpr int kTextNodeType = 7;
constexpr int kTextType = 17;
constexpr int kSharedCell = 35;

// A member the element may lack: the fallback when it has none.
template <class Read>
auto optionalMember(Read read, decltype(read()) fallback)
{
    try {
        return read();
    } catch (const AutomationError&) {
        return fallback;
    }
}

// A cell header reports the weight of its first component. The enumerator has to be moved once
// before Current is valid, and a cell without components falls back to its own weight.
int weightOf(const AutoValue& element, int type)
{
    if (type == kCellHeaderType) {
        const AutoValue parts = element.call(QStringLiteral("SubElements"));
        if (parts.call(QStringLiteral("MoveNext")).toBool())
            return parts.get(QStringLiteral("Current")).get(QStringLiteral("LineWeight")).toInt();
    }
    return element.get(QStringLiteral("LineWeight")).toInt();
}

void readText(const AutoValue& element, UstnElementReading& r)
{
    r.isText = true;
    r.text = element.get(QStringLiteral("Text")).toText();
    const AutoValue style = element.get(QStringLiteral("TextStyle"));
    r.height = style.get(QStringLiteral("Height")).toDouble();
    r.width = style.get(QStringLiteral("Width")).toDouble();
    r.justification = UstnJustificationToCode(style.get(QStringLiteral("Justification")).toInt());
    const AutoValue matrix = element.get(QStringLiteral("RotationMatrix"));
    // Elements 3 and 0 serve as sine and cosine of the angle: 1 and 0 give π/2. A matrix with
    // fewer than four elements leaves the rotation at 0.
    const platform::AutoArray& m = matrix.toArray();
    if (m.size() >= 4)
        r.rotation = std::atan2(m[3].toDouble(), m[0].toDouble());
}

} // namespace

std::optional<UstnElementReading> vkReadUstnElement(const AutoValue& element)
{
    try {
        UstnElementReading r;
        r.type = element.get(QStringLiteral("Type")).toInt();
        r.layer = element.get(QStringLiteral("Level")).get(QStringLiteral("Name")).toText();
        r.color = element.get(QStringLiteral("Color")).toInt();
        r.weight = weightOf(element, r.type);
        r.lineStyle = element.get(QStringLiteral("LineStyle")).get(QStringLiteral("Name")).toText();
        if (r.lineStyle.compare(QLatin1String("ByLevel"), Qt::CaseInsensitive) == 0)
            r.lineStyle = QStringLiteral("-1");
        if (r.type == kTextType || r.type == kTextNodeType)
            readText(element, r);
        if (r.type == kCellHeaderType || r.type == kSharedCell) {
            r.isCell = true;
            r.cellName = element.get(QStringLiteral("Name")).toText();
        }
        // hasOrigin is set only after the read succeeded, so it tells a real origin at zero from a
        // missing one.
        try {
            r.origin = element.get(QStringLiteral("Origin")).toPoint();
            r.hasOrigin = true;
        } catch (const AutomationError&) {
        }
        if (optionalMember([&] { return element.get(QStringLiteral("HasVertices")).toBool(); },
                           false)) {
            const AutoValue vertices = element.get(QStringLiteral("Vertices"));
            for (const AutoValue& v : vertices.toArray())
                r.vertices.push_back(v.toPoint());
            const bool closed = optionalMember(
                [&] { return element.get(QStringLiteral("IsClosed")).toBool(); }, false);
            // Repeats the first vertex only if the CAD has not done so: a closed square given as
            // four points becomes five, one given as five stays.
            if (closed && !r.vertices.empty() && r.vertices.front() != r.vertices.back())
                r.vertices.push_back(r.vertices.front());
        }
        // An error between the two corners can leave low set alone, so hasRange has to be tested
        // before either is used.
        try {
            const AutoValue range = element.get(QStringLiteral("Range"));
            r.low = range.get(QStringLiteral("Low")).toPoint();
            r.high = range.get(QStringLiteral("High")).toPoint();
            r.hasRange = true;
        } catch (const AutomationError&) {
        }
        return r;
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}
