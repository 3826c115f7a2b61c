#pragma once

#include "cadhost/basic/basichost.h"

#include <QPointer>
#include <QStringList>

namespace cadhost::ustn {

class UstnHost;

// The reference slots a macro reaches through MbeRefFiles(n), 1 to maxRefFiles.
constexpr int macroReferenceSlots = 255;

// MbeRefFile: one reference slot of the active design file; an empty slot has no file name.
class MacroRefFile : public basic::HostObject
{
public:
    MacroRefFile(UstnHost& host, int slot);
    static const QStringList& memberNames();

    basic::Value member(const QString& name) override;
    void setMember(const QString& name, const basic::Value& value) override;
    basic::Value callMethod(const QString& name, basic::Arguments& arguments) override;

private:
    QPointer<UstnHost> m_host;
    int m_slot = 0;
};

} // namespace cadhost::ustn
