/*
 * Holds a list of prepared faults and throws the first one that fits a call. Entries are tried in
 * the order they were added, and a counted one is dropped once used up.
 */
#include "platform/autofaults.h"

namespace platform {
namespace {

bool sameMemberName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool matches(const AutoFault& fault, const QString& typeName, const QString& member,
             const AutoArgs& args)
{
    if (!sameMemberName(fault.member, member))
        return false;
    if (!fault.typeName.isEmpty() && !sameMemberName(fault.typeName, typeName))
        return false;
    // Null, not empty, means any arguments: an empty text is still compared.
    if (fault.firstArgument.isNull())
        return true;
    // Other kinds of value are refused before toText is called on them.
    if (args.empty() || !(args[0].isText() || args[0].isNumber()))
        return false;
    return sameMemberName(args[0].toText(), fault.firstArgument);
}

} // namespace

AutoFaults& AutoFaults::instance()
{
    static AutoFaults faults;
    return faults;
}

void AutoFaults::add(const AutoFault& fault)
{
    // Zero calls to fail means no fault, so it is not stored.
    if (fault.times != 0)
        m_faults.push_back(fault);
}

void AutoFaults::raise(const QString& typeName, const QString& member, AutomationError::Kind kind,
                       int times)
{
    add({typeName, member, QString(), kind, times, QString()});
}

void AutoFaults::retryLater(const QString& typeName, const QString& member, int times)
{
    raise(typeName, member, AutomationError::Kind::RetryLater, times);
}

void AutoFaults::check(const QString& typeName, const QString& member, const AutoArgs& args)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (!matches(*it, typeName, member, args))
            continue;
        // Built before the erase below, which would invalidate the iterator it reads from.
        const AutomationError error(
            it->kind, it->message.isEmpty()
                          ? QStringLiteral("Wstrzyknięty błąd %1.%2").arg(typeName, member)
                          : it->message);
        // With times 2, the first call leaves 1 and the second removes the entry; a negative count
        // stays.
        if (it->times > 0 && --it->times == 0)
            m_faults.erase(it);
        throw error;
    }
}

} // namespace platform
