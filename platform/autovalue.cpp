/*
 * Builds tagged values, converts them between types and hands member calls on to callMember. The
 * type tag and the variant alternative are set together, and the conversions switch on the tag
 * before they read the data, so the two must agree. Text reaches numbers through the parsers at
 * the top. A conversion with no result ends in raiseCannotConvert, which takes its wording from
 * describe, so describe must work for every type. The calls by member name pass the value on
 * without first checking that it holds an object.
 */
#include "platform/autovalue.h"

#include "platform/autoobject.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace platform {
namespace {

using Kind = AutomationError::Kind;

// The characters from_chars reads: blanks around dropped, a leading "+" skipped.
QByteArray numberChars(const QString& text)
{
    QByteArray bytes = text.trimmed().toUtf8();
    // from_chars accepts a leading minus but no plus. In "+-5" the plus is kept so that the text
    // is refused instead of being read as -5.
    if (bytes.size() > 1 && bytes[0] == '+' && bytes[1] != '-')
        bytes.remove(0, 1);
    return bytes;
}

// The text as a number with "." as the decimal separator.
std::optional<double> parseReal(const QString& text)
{
    const QByteArray bytes = numberChars(text);
    const char* const end = bytes.constData() + bytes.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    // Comparing ptr with end refuses trailing characters, as in "12abc". The finite test refuses
    // "inf" and "nan", which from_chars reads as numbers.
    if (bytes.isEmpty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInteger(const QString& text)
{
    const QByteArray bytes = numberChars(text);
    const char* const end = bytes.constData() + bytes.size();
    qint64 value = 0;
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    if (bytes.isEmpty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// A variant rounds reals to integers half to even.
std::optional<qint64> roundToInteger(double value, qint64 min, qint64 max)
{
    // nearbyint follows the current rounding mode, which by default is half to even: 2.5 gives 2
    // and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < double(min) || rounded > double(max))
        return std::nullopt;
    return qint64(rounded);
}

// Fifteen significant digits, as a variant turns a real into text.
QString realToText(double value)
{
    // Negative zero compares equal to zero, so it is shown as "0" and not as "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    // Fifteen digits hide binary noise: the sum 0.1 + 0.2 comes out as "0.3", where
    // realToExactText gives "0.30000000000000004".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The shortest text that reads back as the same real, always marked as a real.
QString realToExactText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // 5 becomes "5.0", so that it cannot be taken for an integer. "1e+20" already shows that it is
    // a real, and infinities and NaN stay as they are.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

// Nothing compares the two arguments here. A tag that does not fit the alternative makes std::get
// throw std::bad_variant_access later, which is no AutomationError.
AutoValue::AutoValue(Type type, Data data)
    : m_type(type)
    , m_data(std::move(data))
{
}

AutoValue::AutoValue(bool value)
    : AutoValue(Type::Bool, value)
{
}

// Both integer widths are stored as qint64, so readers share one alternative and the tag alone
// keeps the width.
AutoValue::AutoValue(int value)
    : AutoValue(Type::Int32, qint64(value))
{
}

AutoValue::AutoValue(qint64 value)
    : AutoValue(Type::Int64, value)
{
}

AutoValue::AutoValue(double value)
    : AutoValue(Type::Real, value)
{
}

AutoValue::AutoValue(const QString& text)
    : AutoValue(Type::Text, text)
{
}

AutoValue::AutoValue(const char* utf8Text)
    : AutoValue(Type::Text, QString::fromUtf8(utf8Text))
{
}

// The array is const behind its pointer, so copies of the value can share it without one changing
// the other.
AutoValue::AutoValue(AutoArray values)
    : AutoValue(Type::Array, std::make_shared<const AutoArray>(std::move(values)))
{
}

// A null pointer becomes Empty, so a value tagged Object holds a non-null pointer and toObject
// needs no null test for its callers.
AutoValue::AutoValue(std::shared_ptr<AutoObject> object)
    : AutoValue(object ? Type::Object : Type::Empty, Data())
{
    if (object)
        m_data = std::move(object);
}

AutoValue AutoValue::null()
{
    return AutoValue(Type::Null, Data());
}

AutoValue AutoValue::wideText(const QString& text)
{
    return AutoValue(Type::WideText, text);
}

AutoValue AutoValue::notFound()
{
    // The int constructor matters: isNotFound tests for Int32, so a 64-bit 1 would not count as
    // the marker.
    return AutoValue(1);
}

AutoValue AutoValue::point(double x, double y, double z)
{
    return AutoValue(AutoArray{x, y, z});
}

AutoValue AutoValue::reals(const std::vector<double>& values)
{
    return AutoValue(AutoArray(values.begin(), values.end()));
}

QString AutoValue::typeName() const
{
    switch (m_type) {
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Null: return QStringLiteral("Null");
    case Type::Bool: return QStringLiteral("Boolean");
    case Type::Int32: return QStringLiteral("Integer");
    case Type::Int64: return QStringLiteral("Int64");
    case Type::Real: return QStringLiteral("Double");
    case Type::Text: return QStringLiteral("String");
    case Type::WideText: return QStringLiteral("OleStr");
    case Type::Array: return QStringLiteral("Array");
    case Type::Object: return QStringLiteral("Dispatch");
    }
    return {};
}

bool AutoValue::isNumber() const
{
    return m_type == Type::Int32 || m_type == Type::Int64 || m_type == Type::Real;
}

void AutoValue::raiseCannotConvert(const char* target) const
{
    // describe is used because toText raises for arrays and objects and would come straight back
    // here.
    QString shown = describe();
    // Long values are cut to 57 characters plus three dots, which is 60 in all.
    if (shown.size() > 60)
        shown = shown.left(57) + QStringLiteral("...");
    throw AutomationError(Kind::BadArgument,
                          QStringLiteral("Nie można przekształcić wartości %1 (%2) na typ %3")
                              .arg(shown, typeName(), QString::fromUtf8(target)));
}

void AutoValue::raiseWrongObject() const
{
    // toObjectOf calls this after its own toObject has succeeded, so reading the object again does
    // not raise.
    throw AutomationError(
        Kind::BadArgument,
        QStringLiteral("Obiekt %1 nie jest oczekiwanego rodzaju").arg(toObject()->typeName()));
}

bool AutoValue::toBool() const
{
    switch (m_type) {
    case Type::Empty: return false;
    case Type::Bool: return std::get<bool>(m_data);
    case Type::Int32:
    case Type::Int64: return std::get<qint64>(m_data) != 0;
    case Type::Real: return std::get<double>(m_data) != 0;
    case Type::Text:
    case Type::WideText: {
        const QString text = std::get<QString>(m_data).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Numeric text counts by its value: "0.0" is false and "2" is true. Other text, the empty
        // one included, falls through to the error, although an Empty value is false.
        if (const auto number = parseReal(text))
            return *number != 0;
        break;
    }
    default: break;
    }
    raiseCannotConvert("Boolean");
}

qint64 AutoValue::toInt64() const
{
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    switch (m_type) {
    case Type::Empty: return 0;
    case Type::Bool: return std::get<bool>(m_data) ? -1 : 0;
    case Type::Int32:
    case Type::Int64: return std::get<qint64>(m_data);
    case Type::Real:
        if (const auto value = roundToInteger(std::get<double>(m_data), min, max))
            return *value;
        break;
    case Type::Text:
    case Type::WideText: {
        const QString& text = std::get<QString>(m_data);
        // Integers are tried first because a double would lose digits: "9007199254740993" stays
        // exact here but would end in 992 by way of a real.
        if (const auto value = parseInteger(text))
            return *value;
        // Text such as "1e3" or "2.5" is no integer but still converts, to 1000 and 2.
        if (const auto real = parseReal(text)) {
            if (const auto value = roundToInteger(*real, min, max))
                return *value;
        }
        break;
    }
    default: break;
    }
    raiseCannotConvert("Int64");
}

qint32 AutoValue::toInt() const
{
    qint64 value = 0;
    // The conversion error is raised anew so that the message names Integer, the type the caller
    // asked for, and not Int64.
    try {
        value = toInt64();
    } catch (const AutomationError&) {
        raiseCannotConvert("Integer");
    }
    // A number beyond 32 bits raises and is not cut off: 2147483648 fails, 2147483647 passes.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        raiseCannotConvert("Integer");
    return qint32(value);
}

double AutoValue::toDouble() const
{
    switch (m_type) {
    case Type::Empty: return 0;
    case Type::Bool: return std::get<bool>(m_data) ? -1 : 0;
    case Type::Int32:
    case Type::Int64: return double(std::get<qint64>(m_data));
    case Type::Real: return std::get<double>(m_data);
    case Type::Text:
    case Type::WideText:
        if (const auto value = parseReal(std::get<QString>(m_data)))
            return *value;
        break;
    default: break;
    }
    raiseCannotConvert("Double");
}

QString AutoValue::toText() const
{
    switch (m_type) {
    // Empty turns into empty text, while Null, like arrays and objects, raises.
    case Type::Empty: return QString();
    case Type::Bool:
        return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int32:
    case Type::Int64: return QString::number(std::get<qint64>(m_data));
    case Type::Real: return realToText(std::get<double>(m_data));
    case Type::Text:
    case Type::WideText: return std::get<QString>(m_data);
    default: break;
    }
    raiseCannotConvert("String");
}

// The reference points into the shared array and stays valid while some value still holds that
// array. Do not keep it beyond a temporary value.
const AutoArray& AutoValue::toArray() const
{
    if (m_type != Type::Array)
        raiseCannotConvert("Array");
    return *std::get<std::shared_ptr<const AutoArray>>(m_data);
}

Point3 AutoValue::toPoint() const
{
    // Tested before toArray so that the error names Point as the target.
    if (m_type != Type::Array)
        raiseCannotConvert("Point");
    const AutoArray& values = toArray();
    if (values.size() != 2 && values.size() != 3)
        raiseCannotConvert("Point");
    Point3 point{0, 0, 0};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].isNumber())
            raiseCannotConvert("Point");
        point[i] = values[i].toDouble();
    }
    return point;
}

std::shared_ptr<AutoObject> AutoValue::toObject() const
{
    if (m_type != Type::Object)
        raiseCannotConvert("Dispatch");
    return std::get<std::shared_ptr<AutoObject>>(m_data);
}

// The arguments are a copy, so whatever a member writes into them is lost to the caller; callByRef
// is the way to get it back.
AutoValue AutoValue::get(const QString& member, AutoArgs args) const
{
    return callMember(*this, AutoAccess::Get, member, args, AutoValue());
}

void AutoValue::put(const QString& member, const AutoValue& value) const
{
    // callMember takes its arguments by non-const reference, so even an empty list needs a named
    // variable.
    AutoArgs none;
    callMember(*this, AutoAccess::Put, member, none, value);
}

void AutoValue::put(const QString& member, AutoArgs indexArgs, const AutoValue& value) const
{
    callMember(*this, AutoAccess::Put, member, indexArgs, value);
}

AutoValue AutoValue::call(const QString& member, AutoArgs args) const
{
    return callMember(*this, AutoAccess::Call, member, args, AutoValue());
}

AutoValue AutoValue::callByRef(const QString& member, AutoArgs& args) const
{
    return callMember(*this, AutoAccess::Call, member, args, AutoValue());
}

AutoValue AutoValue::item(const AutoValue& key) const
{
    // The key keeps its type on the way, which lets a collection tell the text "0" from the number
    // 0.
    return call(QStringLiteral("Item"), {key});
}

QString AutoValue::describe() const
{
    switch (m_type) {
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Null: return QStringLiteral("Null");
    case Type::Real: return realToExactText(std::get<double>(m_data));
    case Type::Text: return QLatin1Char('"') + std::get<QString>(m_data) + QLatin1Char('"');
    case Type::WideText:
        return QStringLiteral("L\"") + std::get<QString>(m_data) + QLatin1Char('"');
    case Type::Array: {
        // Elements describe themselves, so nested arrays nest their brackets: the point (1, 2, 0)
        // reads [1.0, 2.0, 0.0].
        QStringList items;
        for (const AutoValue& value : toArray())
            items << value.describe();
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Type::Object: return QLatin1Char('<') + toObject()->typeName() + QLatin1Char('>');
    // Bool and the two integer types are left, and toText handles each of them without raising.
    default: return toText();
    }
}

bool operator==(const AutoValue& a, const AutoValue& b)
{
    // There is no conversion between types: Int32 5 differs from Int64 5 and from 5.0, and 8-bit
    // text differs from equal wide text.
    if (a.m_type != b.m_type)
        return false;
    // Comparing the data directly would compare array pointers. Arrays are equal by content,
    // whereas objects are equal when they are the same object.
    if (a.m_type == AutoValue::Type::Array)
        return a.toArray() == b.toArray();
    return a.m_data == b.m_data;
}

const AutoValue& argument(const AutoArgs& args, std::size_t index)
{
    // Messages count arguments from one, so a missing index 0 is reported as argument 1.
    if (index >= args.size())
        throw AutomationError(AutomationError::Kind::BadArgument,
                              QStringLiteral("Brak argumentu %1").arg(index + 1));
    return args[index];
}

AutoValue optionalArgument(const AutoArgs& args, std::size_t index, const AutoValue& fallback)
{
    // An Empty argument counts as left out, which lets a caller skip one in the middle. Null
    // counts as given.
    return index < args.size() && !args[index].isEmpty() ? args[index] : fallback;
}

void setArgument(AutoArgs& args, std::size_t index, const AutoValue& value)
{
    if (index >= args.size())
        throw AutomationError(
            AutomationError::Kind::BadArgument,
            QStringLiteral("Brak argumentu %1 do zwrócenia wyniku").arg(index + 1));
    args[index] = value;
}

void PrintTo(const AutoValue& value, std::ostream* os)
{
    *os << value.describe().toStdString();
}

} // namespace platform
