/*
 * Converts between automation values and the drawing's own types: points, coordinate lists, system
 * variables and extended data. Values on their way in are checked and bad ones raise an
 * AutomationError, so callers can store the result without further tests. The two raise functions
 * are the shared way to report failure, and they end the call by throwing.
 */
#include "cadhost/acad/acadvalues.h"

#include "cadhost/drawing/handle.h"

#include <limits>

namespace cadhost {

using platform::AutoArray;
using platform::AutoValue;
using Kind = platform::AutomationError::Kind;

void raiseFailed(const QString& message)
{
    throw platform::AutomationError(Kind::Failed, message);
}

// For a value the script passed that cannot be used; raiseFailed() is for a request that cannot be
// carried out.
void raiseBadArgument(const QString& message)
{
    throw platform::AutomationError(Kind::BadArgument, message);
}

AutoValue pointValue(Point3 p)
{
    return AutoValue::point(p.x, p.y, p.z);
}

Point3 pointOf(const AutoValue& value)
{
    const platform::Point3 p = value.toPoint();
    return {p[0], p[1], p[2]};
}

// Flattens points into one list of reals. Two points with perPoint 2 give four numbers and lose z;
// with perPoint 3 they give six.
AutoValue coordinatesValue(const std::vector<Point3>& points, int perPoint)
{
    std::vector<double> flat;
    for (const Point3& p : points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
        if (perPoint == 3) {
            flat.push_back(p.z);
        }
    }
    return AutoValue::reals(flat);
}

// The reverse of coordinatesValue(); perPoint has to be 2 or 3, as x and y are read for each
// point.
std::vector<Point3> pointsOf(const AutoValue& value, int perPoint)
{
    const AutoArray& flat = value.toArray();
    // An incomplete last point is refused, which also keeps the reads below inside the array: with
    // perPoint 3, six numbers make two points, while seven leave a remainder of 1 and raise.
    if (flat.empty() || flat.size() % perPoint != 0) {
        raiseBadArgument(
            QStringLiteral("Lista współrzędnych musi mieć po %1 liczby na punkt").arg(perPoint));
    }
    std::vector<Point3> points;
    for (size_t i = 0; i < flat.size(); i += perPoint) {
        points.push_back({flat[i].toDouble(), flat[i + 1].toDouble(),
                          perPoint == 3 ? flat[i + 2].toDouble() : 0.0});
    }
    return points;
}

QString mtextOf(const QString& text)
{
    QString t = text;
    // The pair goes first: replaced one by one, its two characters would give two paragraph breaks
    // instead of one.
    t.replace(QLatin1String("\r\n"), QLatin1String("\\P"));
    t.replace(QLatin1Char('\n'), QLatin1String("\\P"));
    t.replace(QLatin1Char('\r'), QLatin1String("\\P"));
    return t;
}

AutoValue variableValue(const GroupValue& value)
{
    if (const auto* i = std::get_if<qint64>(&value)) {
        // Integers are stored in 64 bits but handed out as 32-bit where they fit: 70 becomes an
        // Int32, 3000000000 stays 64-bit.
        if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max()) {
            return AutoValue(static_cast<int>(*i));
        }
        return AutoValue(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return AutoValue(*d);
    }
    if (const auto* t = std::get_if<QString>(&value)) {
        return AutoValue(*t);
    }
    if (const auto* p = std::get_if<Point3>(&value)) {
        return pointValue(*p);
    }
    return AutoValue();
}

// Bool is stored as an integer, and an array is read as a point. Other types raise, with the value
// described in the message.
GroupValue groupValueOf(const AutoValue& value)
{
    switch (value.type()) {
    case AutoValue::Type::Bool:
    case AutoValue::Type::Int32:
    case AutoValue::Type::Int64: return value.toInt64();
    case AutoValue::Type::Real: return value.toDouble();
    case AutoValue::Type::Text:
    case AutoValue::Type::WideText: return value.toText();
    case AutoValue::Type::Array: return pointOf(value);
    default: break;
    }
    raiseBadArgument(QStringLiteral("Nieprawidłowa wartość %1").arg(value.describe()));
}

// Returns only for Done, so the code after a call can rely on the variable having been set.
void raiseIfRefused(SetVariableResult result, const QString& name)
{
    switch (result) {
    case SetVariableResult::Done: return;
    case SetVariableResult::Unknown:
        raiseFailed(QStringLiteral("Nieznana zmienna systemowa %1").arg(name));
    case SetVariableResult::ReadOnly:
        raiseFailed(QStringLiteral("Zmienna systemowa %1 jest tylko do odczytu").arg(name));
    case SetVariableResult::WrongType:
        raiseBadArgument(QStringLiteral("Nieprawidłowy typ wartości zmiennej %1").arg(name));
    case SetVariableResult::BadValue:
        raiseBadArgument(QStringLiteral("Nieprawidłowa wartość zmiennej %1").arg(name));
    }
}

// Writes extended data as two parallel arrays, codes and values, where each application opens with
// a 1001 entry holding its name. One application "A" with the text "x" under 1000 gives 1001, 1000
// beside "A", "x". An empty application name selects all of them; otherwise names match without
// regard to case.
void xdataArrays(const std::vector<XData>& xdata, const QString& application, AutoValue* types,
                 AutoValue* values)
{
    AutoArray codes;
    AutoArray items;
    for (const XData& x : xdata) {
        if (!application.isEmpty() &&
            x.application.compare(application, Qt::CaseInsensitive) != 0) {
            continue;
        }
        codes.emplace_back(1001);
        items.emplace_back(x.application);
        for (const Group& g : x.items) {
            codes.emplace_back(g.code);
            if (const auto* p = std::get_if<Point3>(&g.value)) {
                items.push_back(pointValue(*p));
            } else if (const auto* i = std::get_if<qint64>(&g.value)) {
                items.emplace_back(static_cast<int>(*i));
            } else if (const auto* d = std::get_if<double>(&g.value)) {
                items.emplace_back(*d);
            } else {
                items.emplace_back(groupText(g.value));
            }
        }
    }
    // When nothing matched, both results are empty values and not arrays of length zero.
    if (codes.empty()) {
        *types = AutoValue();
        *values = AutoValue();
        return;
    }
    *types = AutoValue(std::move(codes));
    *values = AutoValue(std::move(items));
}

// Reads the same parallel arrays back: each 1001 starts a new application, and the entries after
// it belong to that one until the next 1001.
std::vector<XData> xdataOf(const AutoValue& types, const AutoValue& values)
{
    const AutoArray& codes = types.toArray();
    const AutoArray& items = values.toArray();
    if (codes.size() != items.size() || codes.empty()) {
        raiseBadArgument(QStringLiteral("Tablice danych rozszerzonych mają różne długości"));
    }
    std::vector<XData> result;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i].toInt();
        if (code == 1001) {
            const QString name = items[i].toText().trimmed();
            if (name.isEmpty()) {
                raiseBadArgument(QStringLiteral("Pusta nazwa aplikacji danych rozszerzonych"));
            }
            result.push_back({name, {}});
            continue;
        }
        // An entry ahead of the first 1001 has no application to belong to, and back() below needs
        // a non-empty list.
        if (result.empty()) {
            raiseBadArgument(QStringLiteral("Dane rozszerzone muszą zaczynać się grupą 1001"));
        }
        if (code < 1000 || code > 1071) {
            raiseBadArgument(QStringLiteral("Nieprawidłowy kod danych rozszerzonych %1").arg(code));
        }
        GroupValue raw;
        if (groupTypeOf(code) == GroupType::Point) {
            raw = pointOf(items[i]);
        } else if (items[i].isNumber()) {
            // The code decides how a number is stored, not the type the script used: an integer 5
            // under a real code becomes 5.0.
            raw = groupTypeOf(code) == GroupType::Integer ? GroupValue(items[i].toInt64())
                                                          : GroupValue(items[i].toDouble());
        } else {
            raw = items[i].toText();
        }
        const GroupValue value = coerceGroupValue(code, raw);
        // An empty result from coerceGroupValue() means the value does not fit the code, such as
        // text where a number belongs.
        if (std::holds_alternative<std::monostate>(value)) {
            raiseBadArgument(QStringLiteral("Wartość %1 nie pasuje do kodu %2")
                                 .arg(items[i].describe())
                                 .arg(code));
        }
        // The limits are tested on the coerced value, as that is what gets stored.
        if (code == 1000 && groupText(value).size() > kXDataTextLimit) {
            raiseBadArgument(QStringLiteral("Tekst danych rozszerzonych dłuższy niż 255 znaków"));
        }
        // The text has to parse as a handle; whether an entity has that handle is not checked
        // here.
        if (code == 1005 && !parseHandle(groupText(value))) {
            raiseBadArgument(QStringLiteral("Nieprawidłowy uchwyt %1").arg(groupText(value)));
        }
        result.back().items.push_back({code, value});
    }
    return result;
}

} // namespace cadhost
