#pragma once

#include "cadhost/basic/basichost.h"
#include "cadhost/ustn/macroelement.h"
#include "cadhost/ustn/ustnhost.h"

#include <QHash>

#include <functional>

namespace cadhost::ustn {

// What a BASIC macro reaches of this CAD: MbeSettings (the active symbology and text
// settings), MbeDgnInfo (the active design file), MbeSession (who the CAD is), MbeState (the
// input MbeGetInput took from the person and what the locate found), the classes MbeElement
// and MbeElementSet, the Mbe calls that send key-ins, data points and resets, locate elements
// (MbeStartLocate: a data point sent on with MbeSendLastInput locates the element under it),
// reach C expressions, applications and configuration variables, the MBE_ constants, and the
// MbePoint, MbeRange and MbeSetMember records, and the reference slots (MbeRefFiles,
// MbeRefFile). A V7 has no level names.
class MacroHost : public basic::MacroHost
{
public:
    explicit MacroHost(UstnHost& host);

    bool hasObject(const QString& object) const override;
    bool hasMember(const QString& object, const QString& member) const override;
    basic::Value member(const QString& object, const QString& member) override;
    void setMember(const QString& object, const QString& member,
                   const basic::Value& value) override;
    bool hasMethod(const QString& object, const QString& method) const override;
    basic::Value callMethod(const QString& object, const QString& method,
                            basic::Arguments& arguments) override;
    bool hasClass(const QString& type) const override;
    bool classHasMember(const QString& type, const QString& member) const override;
    std::shared_ptr<basic::HostObject> newObject(const QString& type) override;
    bool hasFunction(const QString& name) const override;
    basic::Value call(const QString& name, basic::Arguments& arguments) override;
    std::optional<basic::Value> constant(const QString& name) const override;
    std::optional<QStringList> recordFields(const QString& type) const override;
    void print(const QString& text) override;

private:
    struct Member
    {
        std::function<basic::Value()> get;
        std::function<void(const basic::Value&)> set; // empty: read only
    };
    using Function = std::function<basic::Value(basic::Arguments&)>;

    void addSettings();
    void addDesignFileInfo();
    void addSession();
    void addState();
    void addFunctions();
    void addInputFunctions();
    void addReferenceFiles();
    const Member* findMember(const QString& object, const QString& member) const;

    UstnHost& m_host;
    QHash<QString, QHash<QString, Member>> m_objects;
    QHash<QString, QHash<QString, Function>> m_methods;
    QHash<QString, Function> m_functions;
    // What MbeGetInput took last; MbeState answers from it.
    CadInput m_input;
    std::vector<InputType> m_accepted;
    // What MbeStartLocate's locate found; the macro's elements read it too.
    std::shared_ptr<MacroLocate> m_locate = std::make_shared<MacroLocate>();
    int m_messages = 1;
    int m_commandResult = 0;
};

} // namespace cadhost::ustn
