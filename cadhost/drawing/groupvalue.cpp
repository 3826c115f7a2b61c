/*
 * Maps group codes to value types and converts loosely typed values between them. The group
 * readers always return something, using a fallback, empty text or the origin when a value does
 * not fit, whereas coerceGroupValue answers monostate so that callers can tell a failed
 * conversion. It takes the wanted type from groupTypeOf and borrows groupText to turn numbers into
 * text.
 */
#include "cadhost/drawing/groupvalue.h"

#include <cmath>

namespace cadhost {

GroupType groupTypeOf(int code)
{
    if (code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
        code == 480 || code == 481 || code == 1005) {
        return GroupType::Handle;
    }
    if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
        (code >= 1010 && code <= 1013)) {
        return GroupType::Point;
    }
    // Codes such as 20 and 30 count as reals on their own, since a whole point sits under its
    // first code, here 10.
    if ((code >= 19 && code <= 59) || (code >= 113 && code <= 149) ||
        (code >= 211 && code <= 239) || (code >= 460 && code <= 469) ||
        (code >= 1014 && code <= 1059)) {
        return GroupType::Real;
    }
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) ||
        (code >= 270 && code <= 299) || (code >= 370 && code <= 389) ||
        (code >= 400 && code <= 409) || (code >= 420 && code <= 459) ||
        (code >= 1060 && code <= 1071)) {
        return GroupType::Integer;
    }
    // Whatever no range claims is text, for example 1, 100 or 1000.
    return GroupType::Text;
}

QString groupText(const GroupValue& value)
{
    if (const auto* s = std::get_if<QString>(&value)) {
        return *s;
    }
    if (const auto* i = std::get_if<qint64>(&value)) {
        return QString::number(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // Seventeen significant digits let a double survive the trip through text, at the price of
        // 0.1 reading 0.10000000000000001.
        return QString::number(*d, 'g', 17);
    }
    if (const auto* p = std::get_if<Point3>(&value)) {
        return QStringLiteral("%1,%2,%3")
            .arg(QString::number(p->x, 'g', 17), QString::number(p->y, 'g', 17),
                 QString::number(p->z, 'g', 17));
    }
    return {};
}

double groupReal(const GroupValue& value, double fallback)
{
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    if (const auto* i = std::get_if<qint64>(&value)) {
        return static_cast<double>(*i);
    }
    if (const auto* s = std::get_if<QString>(&value)) {
        bool ok = false;
        const double d = s->trimmed().toDouble(&ok);
        return ok ? d : fallback;
    }
    return fallback;
}

qint64 groupInteger(const GroupValue& value, qint64 fallback)
{
    if (const auto* i = std::get_if<qint64>(&value)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The text "2.5" is not
        // rounded but yields the fallback, because it does not parse as an integer.
        return static_cast<qint64>(std::llround(*d));
    }
    if (const auto* s = std::get_if<QString>(&value)) {
        bool ok = false;
        const qint64 i = s->trimmed().toLongLong(&ok);
        return ok ? i : fallback;
    }
    return fallback;
}

Point3 groupPoint(const GroupValue& value)
{
    if (const auto* p = std::get_if<Point3>(&value)) {
        return *p;
    }
    // A value that is no point reads as the origin, so check the variant first where that
    // difference matters.
    return {};
}

GroupValue coerceGroupValue(int code, const GroupValue& value)
{
    switch (groupTypeOf(code)) {
    case GroupType::Text:
    case GroupType::Handle:
        if (std::holds_alternative<QString>(value)) {
            return value;
        }
        // Tested before groupText, which would turn nothing into an empty string and a point into
        // "x,y,z"; both must come out as monostate instead.
        if (std::holds_alternative<std::monostate>(value) ||
            std::holds_alternative<Point3>(value)) {
            return {};
        }
        return groupText(value);
    case GroupType::Point:
        if (std::holds_alternative<Point3>(value)) {
            return value;
        }
        // Points are not parsed from text or built from single numbers.
        return {};
    case GroupType::Real: {
        if (std::holds_alternative<double>(value)) {
            return value;
        }
        if (std::holds_alternative<qint64>(value)) {
            return static_cast<double>(std::get<qint64>(value));
        }
        if (const auto* s = std::get_if<QString>(&value)) {
            bool ok = false;
            const double d = s->trimmed().toDouble(&ok);
            // Both branches are spelled as GroupValue because the conditional needs one common
            // type; an unreadable text becomes monostate, not 0.
            return ok ? GroupValue(d) : GroupValue();
        }
        return {};
    }
    case GroupType::Integer: {
        if (std::holds_alternative<qint64>(value)) {
            return value;
        }
        if (const auto* d = std::get_if<double>(&value)) {
            // Rounds as groupInteger does, so 2.7 stored under an integer code such as 70 becomes
            // 3.
            return static_cast<qint64>(std::llround(*d));
        }
        if (const auto* s = std::get_if<QString>(&value)) {
            bool ok = false;
            const qint64 i = s->trimmed().toLongLong(&ok);
            return ok ? GroupValue(i) : GroupValue();
        }
        return {};
    }
    }
    return {};
}

// Scans from the front, so with repeated codes the first wins. The pointer refers into the
// caller's list and goes stale once that list reallocates or is destroyed.
const Group* findGroup(const GroupList& groups, int code)
{
    for (const Group& g : groups) {
        if (g.code == code) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace cadhost
