/*
 * Gives access to the two lists of link attribute names and answers whether a local name is in
 * them, using sets built from the lists at the first question.
 */
#include "exchange/shared/gmloptions.h"

#include "cadbridge/xdata/linkattributes.h"

#include <QSet>

const QString& LinkAttrList()
{
    return GmlLinkAttrNames;
}

const QString& OwnedLinkAttrList()
{
    return GmlOwnedLinkAttrNames;
}

namespace {

QSet<QString> namesOf(const QString& list)
{
    QSet<QString> names;
    for (const QString& name : list.split(u';', Qt::SkipEmptyParts))
        names.insert(name);
    return names;
}

} // namespace

bool IsLinkAttribute(const QString& localName)
{
    // Joining the lists puts two ";" side by side; namesOf skips the empty part between them, so
    // an empty name is not taken for a link.
    static const QSet<QString> names = namesOf(GmlLinkAttrNames + GmlOwnedLinkAttrNames);
    return names.contains(localName);
}

bool IsOwnedLinkAttribute(const QString& localName)
{
    static const QSet<QString> names = namesOf(GmlOwnedLinkAttrNames);
    return names.contains(localName);
}
