#include "cadbridge/primitives/newelement.h"

#include "cadbridge/commands/answermacro.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/connectedkind.h"

namespace {

bool namesElements()
{
    return vkIsUstnAutomation() || vkIsAcadAutomation();
}

// The newest entity's handle by AutoLISP, empty in an empty drawing.
std::optional<QString> newestAcadEntityByLisp()
{
    // "#" before the handle, so that an empty drawing answers too.
    const std::optional<QString> answer = vkLispValue(
        QStringLiteral("(strcat \"#\" (if (entlast) (cdr (assoc 5 (entget (entlast)))) \"\"))"));
    if (!answer || !answer->startsWith(u'#'))
        return std::nullopt;
    return answer->mid(1);
}

// Where the design file ends: a new element is written there.
std::optional<QString> ustnEndOfFileByMacro()
{
    const std::optional<QStringList> answer =
        vkRunAnswerMacro({}, {QStringLiteral("Write #1,MbeDgnInfo.endOfFile")});
    if (!answer || answer->isEmpty() || answer->front().trimmed().isEmpty())
        return std::nullopt;
    return answer->front().trimmed();
}

// What tells the drawing's newest element; nothing when the CAD cannot be asked.
std::optional<QString> newestMark()
{
    if (namesElements())
        return vkGetNewestElementHandle();
    if (vkIsAcadFamily())
        return newestAcadEntityByLisp();
    if (vkIsMicroStation())
        return ustnEndOfFileByMacro();
    return std::nullopt;
}

} // namespace

NewElementWatch::NewElementWatch()
    : m_before(newestMark())
{
}

NewElementWatch::Outcome NewElementWatch::outcome() const
{
    if (!m_before)
        return {};
    const std::optional<QString> now = newestMark();
    if (!now)
        return {};
    if (*now == *m_before)
        return {false, QString()};
    return {true, namesElements() ? *now : QString()};
}
