#pragma once

#include "cadhost/basic/basichost.h"

#include <QHash>

#include <functional>

namespace cadhost::ustn {

class UstnHost;

// What a BASIC macro reaches of this CAD: MbeSettings (the active symbology and text
// settings), MbeDgnInfo (the active design file), MbeSession (who the CAD is), the Mbe calls
// that send key-ins, data points and resets, C expressions and configuration variables, and
// the MbePoint record. A V7 has no level names.
class MacroHost : public basic::MacroHost
{
public:
    explicit MacroHost(UstnHost& host);

    bool hasObject(const QString& object) const override;
    bool hasMember(const QString& object, const QString& member) const override;
    basic::Value member(const QString& object, const QString& member) override;
    void setMember(const QString& object, const QString& member,
                   const basic::Value& value) override;
    bool hasFunction(const QString& name) const override;
    basic::Value call(const QString& name, const std::vector<basic::Value>& arguments) override;
    std::optional<QStringList> recordFields(const QString& type) const override;
    void print(const QString& text) override;

private:
    struct Member
    {
        std::function<basic::Value()> get;
        std::function<void(const basic::Value&)> set; // empty: read only
    };
    using Function = std::function<basic::Value(const std::vector<basic::Value>&)>;

    void addSettings();
    void addDesignFileInfo();
    void addSession();
    void addFunctions();
    const Member* findMember(const QString& object, const QString& member) const;

    UstnHost& m_host;
    QHash<QString, QHash<QString, Member>> m_objects;
    QHash<QString, Function> m_functions;
};

} // namespace cadhost::ustn
