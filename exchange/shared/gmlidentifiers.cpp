/*
 * Builds and converts the identifiers of GML objects. idParts reads namespace, local id and
 * version from an attribute string through AttributeOrMain, and gmlIdOf and identifierOf join the
 * same parts in two notations. IdentityFromAttributes needs both, so it reads the parts once.
 * UrnFromGmlId goes the other way, from a finished gml:id.
 */
#include "exchange/shared/gmlidentifiers.h"

#include "common/paramstring.h"
#include "definitions/dictionaries.h"

QString HandleToGuid(const QString& text)
{
    // The last 32 characters, "X" in front of a shorter text, grouped 8-4-4-4-12.
    const QStringView tail = QStringView(text).right(32);
    const qsizetype pad = 32 - tail.size();
    QString guid(36, u'-');
    QChar* out = guid.data();
    // The four comparisons shift the target past the dashes: character 8 goes to place 9, 12 to
    // 14, 16 to 19 and 20 to 24, so places 8, 13, 18 and 23 keep the "-" the string was filled
    // with.
    for (qsizetype i = 0; i < 32; ++i)
        out[i + (i >= 8) + (i >= 12) + (i >= 16) + (i >= 20)] = i < pad ? QChar(u'X') : tail[i - pad];
    return guid;
}

QString AttributeOrMain(const QString& attrs, const QString& name)
{
    bool found = false;
    QString value = GetParam(attrs, name, &found);
    // An attribute that is present but empty counts as found: its empty value is returned and the
    // dictionary is not asked.
    if (found)
        return value;
    const qsizetype colon = name.indexOf(u':');
    const QString local = colon < 0 ? name : name.mid(colon + 1);
    const QString counterpart = DictCodeToValue(QStringLiteral("MAIN"), local);
    // A counterpart equal to the name would only repeat the search that has just failed.
    if (counterpart.isEmpty() || counterpart == name)
        return QString();
    return GetParam(attrs, counterpart);
}

namespace {

struct IdParts
{
    QString space;
    QString local;
    QString version;
};

IdParts idParts(const QString& attrs, int btVersion)
{
    // An identity needs the space and the local id: without either the rest is not read.
    IdParts parts;
    parts.space = AttributeOrMain(attrs, QStringLiteral("bt:przestrzenNazw"));
    if (parts.space.isEmpty())
        return parts;
    parts.local = AttributeOrMain(attrs, QStringLiteral("bt:lokalnyId"));
    if (parts.local.isEmpty())
        return parts;
    parts.version = AttributeOrMain(attrs, QStringLiteral("bt:wersjaId"));
    if (btVersion == 1)
        parts.version.replace(u' ', u'_');
    return parts;
}

QString gmlIdOf(const IdParts& parts)
{
    if (parts.space.isEmpty() || parts.local.isEmpty())
        return QString();
    // The version is copied because replace() changes its string in place and the caller still
    // needs the ":" for identifierOf. "10:30" becomes "10-30" here.
    return parts.space + u'_' + parts.local + u'_' + QString(parts.version).replace(u':', u'-');
}

QString identifierOf(const IdParts& parts)
{
    if (parts.space.isEmpty() || parts.local.isEmpty())
        return QString();
    return parts.space + u':' + parts.local + u':' + parts.version;
}

} // namespace

QString GmlIdFromAttributes(const QString& attrs, int btVersion)
{
    return gmlIdOf(idParts(attrs, btVersion));
}

QString IdentifierFromAttributes(const QString& attrs, int btVersion)
{
    return identifierOf(idParts(attrs, btVersion));
}

GmlIdentity IdentityFromAttributes(const QString& attrs, int btVersion)
{
    const IdParts parts = idParts(attrs, btVersion);
    return {gmlIdOf(parts), identifierOf(parts)};
}

QString UrnFromGmlId(const QString& gmlId)
{
    const qsizetype first = gmlId.indexOf(u'_');
    if (first < 0)
        return gmlId;
    const qsizetype second = gmlId.indexOf(u'_', first + 1);
    // This also catches -1, an id with no second "_".
    if (second < 10)
        return gmlId;
    // "PL.PZGiK.0_abc_1" has its "_" at 10 and 14, so the text is cut to "PL.PZGiK.0_abc" and
    // becomes "urn:pzgik:id:PL.PZGiK.0:abc"; the version is left out.
    QString urn = gmlId.left(second);
    urn[first] = u':';
    return QStringLiteral("urn:pzgik:id:") + urn;
}
