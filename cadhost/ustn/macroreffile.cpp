/*
 * Answers a macro's reads of one reference slot. The object keeps only the host and the slot
 * number and looks the model up on each read, so an answer follows what the slot holds at that
 * moment.
 */
#include "cadhost/ustn/macroreffile.h"

#include "cadhost/basic/basicerror.h"
#include "cadhost/ustn/macroelement.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

using basic::BasicError;
using basic::Value;

MacroRefFile::MacroRefFile(UstnHost& host, int slot)
    : m_host(&host)
    , m_slot(slot)
{
}

const QStringList& MacroRefFile::memberNames()
{
    static const QStringList names{QStringLiteral("filename"), QStringLiteral("logicalname")};
    return names;
}

Value MacroRefFile::member(const QString& name)
{
    // The QPointer turns null once the host is destroyed, while a macro may still hold this
    // object.
    if (!m_host) {
        throw BasicError(basic::CadFailed, QStringLiteral("Program CAD został zamknięty"));
    }
    // Slot 0 is the active file itself: no reference.
    const std::shared_ptr<DesignModel> model =
        m_slot > 0 ? modelOfFileNumber(*m_host, m_slot) : nullptr;
    // A slot without a model gives empty text, not an error, so a macro can loop over all slots.
    if (name == QLatin1String("filename")) {
        return Value::text(model ? model->attachedFileName : QString());
    }
    if (name == QLatin1String("logicalname")) {
        return Value::text(model ? model->logicalName : QString());
    }
    throw BasicError(basic::UnknownMember,
                     QStringLiteral("Klasa MbeRefFile nie ma składowej %1").arg(name));
}

void MacroRefFile::setMember(const QString& name, const Value&)
{
    throw BasicError(basic::UnknownMember,
                     QStringLiteral("Składowej MbeRefFile.%1 nie można zmienić").arg(name));
}

Value MacroRefFile::callMethod(const QString& name, basic::Arguments& arguments)
{
    // A member written as a call without arguments is read as the member.
    if (arguments.empty() && memberNames().contains(name)) {
        return member(name);
    }
    throw BasicError(basic::UnknownMember,
                     QStringLiteral("Klasa MbeRefFile nie ma metody %1").arg(name));
}

} // namespace cadhost::ustn
