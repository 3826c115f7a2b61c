// A difference file: features read from GML are compared with their earlier versions; changed
// objects get an ended old version, removed ones an end of life.

#include "exchange/gml/gmlfeaturewriter.h"
#include "exchange/gml/gmlwriter.h"

#include "common/paramstring.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/shared/gmlidentifiers.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"

#include <algorithm>

namespace {

const QLatin1String kLifeCycle("bt:BT_CyklZyciaInfo=");

// The span of the life-cycle item's parenthesised value: the "(" and its ")"; false when the
// attributes have none.
bool lifeCycleValue(const QString& attrs, qsizetype& open, qsizetype& close)
{
    const qsizetype at = attrs.indexOf(kLifeCycle);
    if (at < 0 || at + kLifeCycle.size() >= attrs.size() || attrs[at + kLifeCycle.size()] != u'(')
        return false;
    open = at + kLifeCycle.size();
    int depth = 0;
    for (qsizetype i = open; i < attrs.size(); ++i) {
        if (attrs[i] == u'(')
            ++depth;
        else if (attrs[i] == u')' && --depth == 0) {
            close = i;
            return true;
        }
    }
    return false;
}

// The life cycle ends with this version; returns where the item ends afterwards.
qsizetype endVersion(QString& attrs, const QString& versionId)
{
    qsizetype open = 0, close = 0;
    if (!lifeCycleValue(attrs, open, close))
        return -1;
    const QString end = QStringLiteral(";bt:koniecWersjiObiektu=") + versionId;
    attrs.insert(close, end);
    return close + end.size() + 1;
}

} // namespace

void GmlFeatureWriter::compareVersion(CmEntity& entity, QString& attrs, CmEntities& oldModel)
{
    const QString id = GmlIdFromAttributes(entity.XDataString, m_context.options().BtVersion);
    CmEntity* old = m_oldByHandle.value(id);
    if (!old || m_dropped.count(old))
        return;
    old->Selected = true;
    QString oldAttrs = old->XDataString;
    const QString prefix = GetParam(oldAttrs, QStringLiteral("GNt"));
    for (const char* item : {"GPt", "GNt", "GOn", "gml:identifier"})
        DeleteParamEx(oldAttrs, QString::fromLatin1(item), QStringLiteral(";"));
    if (!prefix.isEmpty() && !attrs.contains(prefix + u':'))
        oldAttrs.replace(prefix + u':', QString());
    const QString& versionId = m_context.run().VersionId();
    if (oldAttrs == attrs && SameGeometry(old, &entity)) {
        m_dropped.insert(old);
        return;
    }
    qsizetype open = 0, close = 0;
    if (lifeCycleValue(old->XDataString, open, close)) {
        endVersion(*PackedTextEditor(old->XDataString), versionId);
        SetParam(*PackedTextEditor(entity.XDataString), QStringLiteral("bt:wersjaId"), versionId);
        SetParam(attrs, QStringLiteral("bt:wersjaId"), versionId);
        SetParam(attrs, QStringLiteral("bt:poczatekWersjiObiektu"), versionId);
    } else {
        m_dropped.insert(old);
    }
}

void GmlFeatureWriter::DifferencePass(CmEntities& oldModel)
{
    // The unchanged old features go.
    if (!m_dropped.empty()) {
        std::vector<std::unique_ptr<CmEntity>> kept;
        while (oldModel.Count() > 0) {
            std::unique_ptr<CmEntity> e = oldModel.TakeEntity(oldModel.Count() - 1);
            if (!m_dropped.count(e.get()))
                kept.push_back(std::move(e));
        }
        m_dropped.clear();
        m_oldByHandle.clear();
        std::reverse(kept.begin(), kept.end());
        for (std::unique_ptr<CmEntity>& e : kept)
            oldModel.AddEntity(std::move(e));
    }
    const QString today = m_context.run().Now().toString(QStringLiteral("yyyy-MM-dd"));
    const QString& versionId = m_context.run().VersionId();
    for (const auto& member : oldModel.EntList()) {
        CmEntity& old = *member;
        if (IsExactly<CmTextEntity>(&old))
            continue;
        if (old.Selected) {
            old.Selected = false; // a changed object's old version is written
            continue;
        }
        PackedTextEditor attrs(old.XDataString);
        const qsizetype end = endVersion(*attrs, versionId);
        if (end < 0) {
            old.Selected = true; // removed without a life cycle: nothing to end
            continue;
        }
        attrs->insert(end, QStringLiteral(";koniecObiekt=") + today);
        ++m_result.endedVersions;
    }
}
