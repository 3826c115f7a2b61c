#include "cadbridge/primitives/newelement.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/connectedkind.h"

NewElementWatch::NewElementWatch()
    : m_before(vkGetNewestElementHandle())
    , m_tells(vkIsUstnAutomation() || vkIsAcadAutomation())
{
}

QString NewElementWatch::created() const
{
    if (!m_tells)
        return {};
    const QString now = vkGetNewestElementHandle();
    return now == m_before ? QString() : now;
}
