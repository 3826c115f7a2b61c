#pragma once

#include "cadhost/basic/basicvalue.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cadhost::basic {

// An argument as a call into the CAD gets it. The CAD's calls answer through their arguments
// (By Ref: getInputDataPoint(point), getPoints(points) ...): what they assign goes into the
// caller's variable, array element or record field; assigned to an expression it is dropped,
// as the language does.
class Argument
{
public:
    using Write = std::function<void(const Value&)>;
    // The elements, and the extents of each dimension (empty: one dimension as long as the
    // elements).
    using WriteArray = std::function<void(std::vector<Value>, const std::vector<int>&)>;

    explicit Argument(Value value);
    Argument(std::function<Value()> read, Write write);
    // A whole array (passed by its name): only assignArray and assignMatrix reach it.
    explicit Argument(WriteArray writeArray);

    // Type mismatch for a whole array.
    Value value() const;
    void assign(const Value& value) const;
    // Makes the caller's dynamic array hold the elements from index 0; type mismatch when the
    // argument is no dynamic array.
    void assignArray(std::vector<Value> elements) const;
    // Fills the caller's array of these extents (a fixed one of that shape, or a dynamic one
    // made so from index 0) in storage order, the last index fastest; type mismatch otherwise.
    void assignMatrix(std::vector<Value> elements, const std::vector<int>& extents) const;

private:
    Value m_value;
    std::function<Value()> m_read;
    Write m_write;
    WriteArray m_writeArray;
};
using Arguments = std::vector<Argument>;

// An object a macro makes with New (MbeElement ...). Names arrive in lower case; the members
// were checked against the class when the macro was compiled.
class HostObject
{
public:
    virtual ~HostObject() = default;

    virtual Value member(const QString& name) = 0;
    virtual void setMember(const QString& name, const Value& value) = 0;
    virtual Value callMethod(const QString& name, Arguments& arguments) = 0;
};

// What the CAD gives a macro beyond the language: its objects with their members and
// methods (MbeSettings, MbeState ...), its classes (MbeElement ...), its functions and
// statements (MbeSendCommand ...), its constants (MBE_Success ...) and its record types
// (MbePoint ...). Names arrive in lower case. A call the CAD refuses raises a BasicError
// (trappable, so that On Error sees it).
class MacroHost
{
public:
    virtual ~MacroHost() = default;

    virtual bool hasObject(const QString& object) const = 0;
    virtual bool hasMember(const QString& object, const QString& member) const = 0;
    virtual Value member(const QString& object, const QString& member) = 0;
    virtual void setMember(const QString& object, const QString& member, const Value& value) = 0;
    virtual bool hasMethod(const QString& object, const QString& method) const
    {
        static_cast<void>(object);
        static_cast<void>(method);
        return false;
    }
    virtual Value callMethod(const QString& object, const QString& method, Arguments& arguments);

    // Classes: whether a member (property or method) exists is known from the class alone.
    virtual bool hasClass(const QString& type) const
    {
        static_cast<void>(type);
        return false;
    }
    virtual bool classHasMember(const QString& type, const QString& member) const
    {
        static_cast<void>(type);
        static_cast<void>(member);
        return false;
    }
    virtual std::shared_ptr<HostObject> newObject(const QString& type);

    virtual bool hasFunction(const QString& name) const = 0;
    virtual Value call(const QString& name, Arguments& arguments) = 0;

    virtual std::optional<Value> constant(const QString& name) const
    {
        static_cast<void>(name);
        return std::nullopt;
    }

    // The fields of a record type, in lower case; nothing when the CAD has no such type.
    virtual std::optional<QStringList> recordFields(const QString& type) const = 0;

    // Print without a file number: the macro's message window.
    virtual void print(const QString& text) = 0;
};

} // namespace cadhost::basic
