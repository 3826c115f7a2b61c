#pragma once

#include "cadhost/basic/basicvalue.h"

#include <QString>

#include <optional>
#include <vector>

namespace cadhost::basic {

// What the CAD gives a macro beyond the language: its objects with their members (MbeSettings,
// MbeDgnInfo ...), its functions and statements (MbeSendCommand ...) and its record types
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

    virtual bool hasFunction(const QString& name) const = 0;
    virtual Value call(const QString& name, const std::vector<Value>& arguments) = 0;

    // The fields of a record type, in lower case; nothing when the CAD has no such type.
    virtual std::optional<QStringList> recordFields(const QString& type) const = 0;

    // Print without a file number: the macro's message window.
    virtual void print(const QString& text) = 0;
};

} // namespace cadhost::basic
