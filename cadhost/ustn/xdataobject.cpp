/*
 * Converts extended data between the drawing's group lists and the arrays of the object model.
 * xdataValue wraps each group in an XDatum; xdataFromValue takes such objects or plain pairs back,
 * checks each code and coerces the value to it, and raises an error at the first item that does
 * not fit.
 */
#include "cadhost/ustn/xdataobject.h"

#include "cadhost/ustn/objectvalues.h"

namespace cadhost::ustn {

using platform::AutoValue;

XDatumObject::XDatumObject(int type, AutoValue value)
    : AutoObject(QStringLiteral("XDatum"))
    , m_type(type)
    , m_value(std::move(value))
{
    addProperty(QStringLiteral("Type"), [this] { return AutoValue(m_type); });
    addProperty(QStringLiteral("Value"), [this] { return m_value; });
}

namespace {

AutoValue autoValueOf(const GroupValue& value)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        return AutoValue(*text);
    }
    if (const auto* integer = std::get_if<qint64>(&value)) {
        return AutoValue(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return AutoValue(*real);
    }
    if (const auto* point = std::get_if<Point3>(&value)) {
        return pointValue(*point);
    }
    return AutoValue();
}

GroupValue groupValueOf(const AutoValue& value)
{
    if (value.isArray()) {
        return pointFromValue(value);
    }
    // Reals are taken out before the general number test, so that toInt64 cannot drop their
    // fraction.
    if (value.type() == AutoValue::Type::Real) {
        return value.toDouble();
    }
    if (value.isNumber()) {
        return value.toInt64();
    }
    return value.toText();
}

} // namespace

AutoValue xdataValue(const GroupList& items)
{
    platform::AutoArray data;
    for (const Group& g : items) {
        data.push_back(AutoValue(std::make_shared<XDatumObject>(g.code, autoValueOf(g.value))));
    }
    return AutoValue(std::move(data));
}

GroupList xdataFromValue(const AutoValue& value)
{
    GroupList items;
    // An empty value means no data and gives an empty list, not an error.
    if (value.isEmpty()) {
        return items;
    }
    for (const AutoValue& item : value.toArray()) {
        int code = 0;
        AutoValue datum;
        if (item.isObject()) {
            const auto x = item.toObjectOf<XDatumObject>();
            code = x->type();
            datum = x->value();
        } else {
            // A pair holds the code first and then the value, such as 1040 and 2.5.
            const platform::AutoArray& pair = item.toArray();
            if (pair.size() != 2) {
                raiseBadArgument(QStringLiteral("Dana rozszerzona to para: typ i wartość"));
            }
            code = pair[0].toInt();
            datum = pair[1];
        }
        // Group 1001 is refused although it lies in the range: it names an application, and the
        // list holds only the data of one.
        if (code < 1000 || code > 1071 || code == 1001) {
            raiseBadArgument(QStringLiteral("Nieprawidłowy typ danej rozszerzonej %1").arg(code));
        }
        const GroupValue coerced = coerceGroupValue(code, groupValueOf(datum));
        // The coerced value holds nothing when the datum cannot be turned into what the code
        // requires.
        if (std::holds_alternative<std::monostate>(coerced)) {
            raiseBadArgument(
                QStringLiteral("Wartość %1 nie pasuje do typu %2").arg(datum.describe()).arg(code));
        }
        items.push_back({code, coerced});
    }
    return items;
}

} // namespace cadhost::ustn
