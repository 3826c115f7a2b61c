#pragma once

#include "platform/automationerror.h"

#include <QString>

#include <array>
#include <iosfwd>
#include <memory>
#include <variant>
#include <vector>

namespace platform {

class AutoObject;
class AutoValue;

using AutoArgs = std::vector<AutoValue>;
using AutoArray = std::vector<AutoValue>;
using Point3 = std::array<double, 3>;

// A late-bound value as automation passes it: empty, null, bool, 32- or 64-bit integer, real,
// text (8-bit or wide), array of values or object. Conversions follow a variant's rules with
// "." as the decimal separator and no locale; where a variant would raise, AutomationError
// (BadArgument) is raised. Copies share arrays and objects.
//
// On an object value, get/put/call reach its members by name; any failure raises
// AutomationError. A call on a value that holds no object fails too, which is what makes the
// "not found" marker (the integer 1) poison every later call on an element.
class AutoValue
{
public:
    enum class Type { Empty, Null, Bool, Int32, Int64, Real, Text, WideText, Array, Object };

    AutoValue() = default;
    AutoValue(bool value);
    AutoValue(int value);
    AutoValue(qint64 value);
    AutoValue(long value) // std::int64_t on this platform
        : AutoValue(qint64(value))
    {
    }
    AutoValue(double value);
    AutoValue(const QString& text);
    AutoValue(const char* utf8Text);
    AutoValue(const void*) = delete; // a stray pointer would otherwise become a bool
    AutoValue(AutoArray values);
    AutoValue(std::shared_ptr<AutoObject> object);
    template <class T>
    requires std::is_base_of_v<AutoObject, T> AutoValue(std::shared_ptr<T> object)
        : AutoValue(std::static_pointer_cast<AutoObject>(std::move(object)))
    {
    }

    static AutoValue null();
    static AutoValue wideText(const QString& text);
    // The marker of an element that could not be found: the integer 1.
    static AutoValue notFound();
    // An array of three reals (x, y, z), the automation point.
    static AutoValue point(double x, double y, double z);
    // An array of reals, such as the flat vertex list of a polyline.
    static AutoValue reals(const std::vector<double>& values);

    Type type() const { return m_type; }
    QString typeName() const;
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNull() const { return m_type == Type::Null; }
    bool isText() const { return m_type == Type::Text || m_type == Type::WideText; }
    bool isNumber() const;
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }
    bool isNotFound() const { return m_type == Type::Int32 && std::get<qint64>(m_data) == 1; }

    // True is -1 as an integer, as a variant has it; reals round half to even.
    bool toBool() const;
    qint32 toInt() const;
    qint64 toInt64() const;
    double toDouble() const;
    QString toText() const;
    const AutoArray& toArray() const;
    // An array of two (z = 0) or three numbers.
    Point3 toPoint() const;
    std::shared_ptr<AutoObject> toObject() const;
    template <class T>
    std::shared_ptr<T> toObjectOf() const
    {
        auto typed = std::dynamic_pointer_cast<T>(toObject());
        if (!typed)
            raiseWrongObject();
        return typed;
    }

    // Late-bound access to the object held. A property may also be called and a method read,
    // as automation allows; callByRef lets the member write back into the arguments.
    AutoValue get(const QString& member, AutoArgs args = {}) const;
    void put(const QString& member, const AutoValue& value) const;
    void put(const QString& member, AutoArgs indexArgs, const AutoValue& value) const;
    AutoValue call(const QString& member, AutoArgs args = {}) const;
    AutoValue callByRef(const QString& member, AutoArgs& args) const;
    // Collection item by index or by name.
    AutoValue item(const AutoValue& key) const;

    // The value as the transcript shows it: texts quoted, reals with ".", arrays in brackets.
    QString describe() const;

    friend bool operator==(const AutoValue& a, const AutoValue& b);

private:
    using Data = std::variant<std::monostate, bool, qint64, double, QString,
                              std::shared_ptr<const AutoArray>, std::shared_ptr<AutoObject>>;

    AutoValue(Type type, Data data);
    [[noreturn]] void raiseCannotConvert(const char* target) const;
    [[noreturn]] void raiseWrongObject() const;

    Type m_type = Type::Empty;
    Data m_data;
};

// Argument access for members: a missing argument raises BadArgument.
const AutoValue& argument(const AutoArgs& args, std::size_t index);
AutoValue optionalArgument(const AutoArgs& args, std::size_t index, const AutoValue& fallback);
// Writes a by-reference argument; raises BadArgument when the caller did not pass it.
void setArgument(AutoArgs& args, std::size_t index, const AutoValue& value);

void PrintTo(const AutoValue& value, std::ostream* os);

} // namespace platform
