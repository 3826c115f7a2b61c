#include "exchange/shared/gmloptions.h"

#include "cadbridge/xdata/linkattributes.h"

const QString& LinkAttrList()
{
    return GmlLinkAttrNames;
}

const QString& OwnedLinkAttrList()
{
    return GmlOwnedLinkAttrNames;
}

namespace {

bool listed(const QString& list, const QString& name)
{
    if (name.isEmpty() || name.contains(u';'))
        return false;
    const qsizetype at = list.indexOf(name);
    for (qsizetype i = at; i >= 0; i = list.indexOf(name, i + 1)) {
        if (i > 0 && list[i - 1] == u';' && i + name.size() < list.size() &&
            list[i + name.size()] == u';')
            return true;
    }
    return false;
}

} // namespace

bool IsLinkAttribute(const QString& localName)
{
    return listed(GmlLinkAttrNames, localName) || listed(GmlOwnedLinkAttrNames, localName);
}

bool IsOwnedLinkAttribute(const QString& localName)
{
    return listed(GmlOwnedLinkAttrNames, localName);
}
