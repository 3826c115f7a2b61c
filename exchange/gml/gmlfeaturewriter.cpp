// The feature pass of the GML writer and the frame of one feature.

#include "exchange/gml/gmlfeaturewriter.h"

#include "common/language.h"
#include "common/paramstring.h"
#include "definitions/dictionaries.h"
#include "exchange/gml/attributetemplate.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlwriter.h"
#include "exchange/gml/gmlxmlwriter.h"
#include "exchange/gml/linkattributes.h"
#include "exchange/gml/paramtree.h"
#include "exchange/shared/gmlidentifiers.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"

#include <algorithm>
#include <numeric>

namespace {

const QString kSeparator = QStringLiteral(";");
// Cancelled() is asked once in this many candidates, the first time at the 512th.
constexpr int kCancelCheckEvery = 512;

// Entities of the model in the order of the model, by what a rule's key asks.
class EntityIndex
{
public:
    // Reads the model once and gives facts one entry per entity at the same index, which
    // FeaturePass relies on for facts[i]. Indexes go into the lists in rising order, and merged()
    // needs them sorted.
    EntityIndex(const CmEntities& model, std::vector<EntityFacts>& facts, FactNames& names)
        : m_count(model.Count())
    {
        facts.reserve(std::size_t(m_count));
        for (int i = 0; i < m_count; ++i) {
            const CmEntity* e = model.GetEntity(i);
            facts.emplace_back(*e, names);
            const EntityFacts& f = facts.back();
            m_byLayer[f.layer].push_back(i);
            // An entity without KOD goes under kNoKod, where candidates() finds it for any rule of
            // its layer that asks for a KOD.
            m_byLayerAndKod[bucketKey(f.layer, f.hasKod ? f.kod : kNoKod)].push_back(i);
            if (e->Layer.startsWith(QLatin1String("_nierozpoznane")))
                m_unrecognised.push_back(i);
        }
    }

    // The entities a rule can take, in model order.
    std::vector<int> candidates(const RuleKeyFields& key, const RuleKeyNames& names,
                                bool withUnrecognised) const
    {
        // This only narrows the search: RuleMatchesEntity decides later, so the list may hold
        // entities the rule does not take.
        std::vector<int> list;
        if (!key.hasLayer) {
            list.resize(std::size_t(m_count));
            std::iota(list.begin(), list.end(), 0);
            return list;
        }
        if (key.hasKod) {
            // A rule with a KOD also gets the layer's entities that have none. A negative
            // names.kod has no list of its own, so only these remain.
            const std::vector<int>& withoutKod = bucket(m_byLayerAndKod, bucketKey(names.layer, kNoKod));
            list = names.kod < 0 ? withoutKod
                                 : merged(bucket(m_byLayerAndKod, bucketKey(names.layer, names.kod)), withoutKod);
        } else {
            list = bucket(m_byLayer, names.layer);
        }
        if (withUnrecognised)
            list = merged(list, m_unrecognised);
        return list;
    }

private:
    static constexpr int kNoKod = -1;
    // The layer fills the upper 32 bits and the KOD the lower: layer 2 with KOD 5 gives
    // 0x200000005. Casting through quint32 keeps a KOD of -1 from spreading ones over the layer's
    // bits.
    static quint64 bucketKey(int layer, int kod) { return quint64(quint32(layer)) << 32 | quint32(kod); }

    template <class Key>
    static const std::vector<int>& bucket(const QHash<Key, std::vector<int>>& map, Key key)
    {
        // A reference is returned, so a missing key needs an empty list that outlives the call.
        static const std::vector<int> none;
        const auto it = map.find(key);
        return it == map.end() ? none : *it;
    }
    static std::vector<int> merged(const std::vector<int>& a, const std::vector<int>& b)
    {
        std::vector<int> out;
        out.reserve(a.size() + b.size());
        // Both inputs must be sorted. An index found in both is written once: 1, 4 and 2, 4 give
        // 1, 2, 4.
        std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
        return out;
    }

    int m_count = 0;
    QHash<int, std::vector<int>> m_byLayer;
    QHash<quint64, std::vector<int>> m_byLayerAndKod;
    std::vector<int> m_unrecognised;
};

} // namespace

// All four arguments are kept as references and must outlive the writer; a temporary
// GmlFileSettings would dangle.
GmlFeatureWriter::GmlFeatureWriter(GmlXmlWriter& xml, GmlContext& context,
                                   const GmlFileSettings& settings, GmlWriteResult& result)
    : m_xml(xml)
    , m_context(context)
    , m_settings(settings)
    , m_result(result)
{
}

// A first test of the entity's kind against the rule's target. GM_Surface passes here whatever the
// kind, because writeEntity tests for a closed shape later, after it has collected cover segments.
// CoverSet rules take no entity through this test.
bool GmlFeatureWriter::suits(const CmEntity& entity, const ParsedRule& parsed) const
{
    const QString& target = parsed.rule.Target;
    if (target == u"GM_Curve") {
        const CmKind kind = entity.Kind();
        if (kind != CmKind::Polyline && kind != CmKind::Polyarc && kind != CmKind::Circle &&
            kind != CmKind::Arc)
            return false;
    } else if (target == u"GM_Point") {
        if (!IsExactly<CmSymbolEntity>(&entity))
            return false;
    } else if (target == u"CoverSet") {
        return false;
    }
    return true;
}

// Rules run in order and the first that writes an entity keeps it: WriteFeatureEnd sets Selected,
// which later rules skip. If writeEntity returns without a feature, the entity stays open to later
// rules. An entity already selected on entry is passed over, so the flag must be clear beforehand.
bool GmlFeatureWriter::FeaturePass(const std::vector<ParsedRule>& rules, CmEntities* oldModel)
{
    CmEntities& model = m_context.model();
    std::vector<EntityFacts> facts;
    FactNames names;
    const EntityIndex index(model, facts, names);
    const GmlOptions& options = m_context.options();
    if (oldModel) {
        // When several old entities share a handle, the first in the list is kept.
        for (const auto& old : oldModel->EntList())
            if (!m_oldByHandle.contains(old->Handle))
                m_oldByHandle.insert(old->Handle, old.get());
    }
    int visited = 0;
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const ParsedRule& parsed = rules[r];
        const RuleKeyNames keyNames(parsed.key, names);
        // Only the first rule asks for the unrecognised entities in addition: they are written
        // without a rule of the list, so one pass over them is enough.
        for (const int i : index.candidates(parsed.key, keyNames, r == 0)) {
            if (++visited % kCancelCheckEvery == 0 && m_context.Cancelled())
                return false;
            CmEntity* entity = model.GetEntity(i);
            if (!entity || entity->Selected)
                continue;
            if (entity->Layer.startsWith(QLatin1String("_nierozpoznane"))) {
                // A feature of an earlier import that no rule knew: written as it came.
                QString attrs = entity->XDataString;
                const QString prefix = GetParam(attrs, QStringLiteral("GNt"));
                const QString name = GetParam(attrs, QStringLiteral("GOn"));
                // The prefix is looked up as a dictionary value to get the base's code, because
                // the filter holds codes; EGiB is searched as ",EGiB,".
                const QString code = DictValueToCode(QStringLiteral("odniesienieDoBazy"), prefix);
                if (prefix.isEmpty() || name.isEmpty() || code.isEmpty() ||
                    !m_settings.baseFilter.contains(u',' + code + u',')) {
                    // Marked so that later rules pass it by, but not put in m_used, so Used() does
                    // not report it as written.
                    entity->Selected = true;
                    continue;
                }
                // The rule is made from the entity itself: a closed one becomes a surface, a
                // symbol a point, and the rest curves.
                GmlRule temporary;
                temporary.Target = IsClosedEntity(entity) ? QStringLiteral("GM_Surface")
                                   : IsExactly<CmSymbolEntity>(entity) ? QStringLiteral("GM_Point")
                                                                      : QStringLiteral("GM_Curve");
                temporary.NsId = prefix;
                temporary.ElementName = prefix + u':' + name;
                temporary.AtFlag = GetParam(attrs, QStringLiteral("GPt")) == u"1";
                // These items have been read into the rule and must not go on with the attributes.
                // The shortened text is stored back below because writeEntity reads XDataString.
                for (const char* item : {"GPt", "GNt", "GOn"})
                    DeleteParamEx(attrs, QString::fromLatin1(item), kSeparator);
                entity->XDataString = attrs;
                writeEntity(*entity, temporary, RuleKeyFields(temporary.Key), oldModel);
            } else {
                if (!suits(*entity, parsed) ||
                    !RuleMatchesEntity(*entity, facts[std::size_t(i)], parsed.rule, parsed.key, keyNames, options))
                    continue;
                writeEntity(*entity, parsed.rule, parsed.key, oldModel);
            }
            // Asked after each written entity, so the message can name the one whose attributes
            // hold the refused name.
            if (m_xml.refusals() > 0) {
                m_result.error = RefusedNameMessage(m_xml.firstRefusedName(), entity);
                return false;
            }
        }
    }
    return true;
}

void GmlFeatureWriter::writeEntity(CmEntity& entity, const GmlRule& rule, const RuleKeyFields& key,
                                   CmEntities* oldModel)
{
    const GmlOptions& options = m_context.options();
    // Boundary segments are gathered before the returns below, so a rule with an empty NsId still
    // supplies them without writing a feature. The entity then counts as used but is not selected.
    if (options.CoverDetection && rule.CoverSet == u"1" && rule.Target != u"GM_Point") {
        if (const CmPolylineEntity* line = PolylineOrPolyarc(&entity)) {
            const TPointList& v = line->Vertices;
            for (int k = 1; k < v.Count(); ++k)
                m_segments.push_back({v.GetX(k - 1), v.Gety(k - 1), v.GetX(k), v.Gety(k)});
            // Four vertices give three segments, and a closed line gets a fourth from last to
            // first. A single vertex has nothing to close.
            if (line->Closed && v.Count() > 1)
                m_segments.push_back({v.last().x, v.last().y, v.x0(), v.y0()});
            m_used.push_back(&entity);
        }
    }
    if (rule.NsId.isEmpty())
        return;
    if ((rule.Target == u"GM_Surface" || rule.Target == u"GM_MultiSurface") && !IsClosedEntity(&entity))
        return;

    // Read now, because the KOD can be dropped from attrs below and WriteFeatureEnd stores attrs
    // over XDataString. The entity's own KOD wins over the rule's.
    const QString entityKod = GetParamEx(entity.XDataString, QStringLiteral("KOD"), kSeparator, false);
    const QString cartoCode = entityKod.isEmpty() ? key.kod : entityKod;
    QString attrs;
    // Attributes with "$geom" are kept, and only their macros and links are resolved; others are
    // built from the rule's template. Versions are compared in the former case only.
    if (!entity.XDataString.contains(QLatin1String("$geom"))) {
        attrs = FillAttributeTemplate(m_context, &entity, rule);
        ResolveLinkAttributes(m_context, rule.Base, attrs);
    } else {
        attrs = entity.XDataString;
        DeleteParamEx(attrs, QStringLiteral("KOD"), kSeparator);
        ExpandTextHandleMacros(m_context, attrs);
        ResolveLocalLinks(m_context, attrs);
        ResolveLinkAttributes(m_context, rule.Base, attrs);
        // compareVersion can change attrs, so it comes before anything of the feature is written.
        if (oldModel)
            compareVersion(entity, attrs, *oldModel);
    }
    WriteFeatureStart(&entity, rule, attrs);
    writeGeometry(entity, rule);
    WriteFeatureEnd(&entity, rule, attrs);
    m_used.push_back(&entity);
    ++m_result.features;

    // The feature's elements are closed by now, so what writePresentation writes follows the
    // feature and does not lie inside it.
    if (!options.ExportEditorial)
        return;
    const std::vector<Label> labels = findLabels(entity, key);
    // From BtVersion 2 on, a feature without labels still goes to writePresentation.
    if (labels.empty() && options.BtVersion < 2)
        return;
    const auto* symbol = ExactlyAs<CmSymbolEntity>(&entity);
    writePresentation(labels, cartoCode, entity.Layer, symbol ? symbol->rotation : 0.0,
                      symbol != nullptr, rule, attrs);
}

// The gml:id comes from the first source that works: the entity's attributes, its handle, then
// run.NextGmlId(). Without an entity only the last is left. The elements opened here stay open for
// the geometry until WriteFeatureEnd closes them.
void GmlFeatureWriter::WriteFeatureStart(const CmEntity* entity, const GmlRule& rule,
                                         const QString& attrs)
{
    GmlRunState& run = m_context.run();
    const int version = m_context.options().BtVersion;
    QString id;
    QString identifier;
    if (entity) {
        GmlIdentity identity = IdentityFromAttributes(entity->XDataString, version);
        id = std::move(identity.gmlId);
        identifier = std::move(identity.identifier);
        // An id that is no XML name, or one another element already has (a copy made in the
        // CAD keeps its original's identifiers), is made from the element's own handle.
        if (!id.isEmpty() && (!GmlXmlWriter::IsNcName(id) || m_ids.contains(id)))
            id.clear();
        if (id.isEmpty() && !entity->Handle.isEmpty()) {
            const QString guid = run.ObjectGuid(entity->Handle);
            // An NCName may not hold ":", so the id joins its parts with "_" where the identifier
            // uses ":".
            id = DefaultIdNamespace + u'.' + rule.Base + u'_' + guid + u'_' + run.VersionStamp();
            identifier = DefaultIdNamespace + u'.' + rule.Base + u':' + guid + u':' + run.VersionId();
            // The made id is tested too; if it fails, NextGmlId is used below and no
            // gml:identifier is added.
            if (!GmlXmlWriter::IsNcName(id) || m_ids.contains(id))
                id.clear();
        }
    }
    m_xml.startElement(QStringLiteral("gml:featureMember"));
    m_xml.startElement(rule.ElementName, {{QStringLiteral("gml:id"), id.isEmpty() ? run.NextGmlId() : id}});
    // id is filled only when there is an entity, so the pointer needs no test here.
    if (!id.isEmpty()) {
        m_ids.insert(id);
        if (!entity->XDataString.contains(QLatin1String("gml:identifier")))
            m_xml.textElement(QStringLiteral("gml:identifier"), QStringLiteral("urn:pzgik:id:") + identifier,
                              {{QStringLiteral("codeSpace"), m_settings.codeSpace}});
    }
    WriteParamTree(m_xml, ParamsBeforeGeometry(attrs), rule.NsId, version);
}

void GmlFeatureWriter::WriteFeatureEnd(CmEntity* entity, const GmlRule& rule, const QString& attrs)
{
    if (entity) {
        // Selected keeps later rules away. The resolved attributes replace the entity's own, so
        // code that runs afterwards sees them and not the original text.
        entity->Selected = true;
        entity->XDataString = attrs;
    }
    WriteParamTree(m_xml, ParamsAfterGeometry(attrs), rule.NsId, m_context.options().BtVersion);
    // Two elements were opened by WriteFeatureStart: the gml:featureMember and the feature in it.
    m_xml.endElement();
    m_xml.endElement();
}

std::vector<const CmEntity*> GmlFeatureWriter::Used() const
{
    std::vector<const CmEntity*> used = m_used;
    // std::unique drops only neighbours, so equal pointers must be brought together first; an
    // entity can be in m_used both as a boundary and as a feature.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

QString RefusedNameMessage(const QString& name, const CmEntity* entity)
{
    // Each sentence gets its own arg() before they are joined, so a "%1" inside the name is not
    // filled with the handle.
    QString text = LangMsg(QStringLiteral("GmlExpMsgNotXmlName"), QStringLiteral("Nazwa „%1” nie jest nazwą XML.")).arg(name);
    if (entity)
        text += u' ' + LangMsg(QStringLiteral("GmlExpMsgNotXmlNameElement"),
                               QStringLiteral("Występuje w atrybutach elementu %1 na warstwie „%2”."))
                           .arg(entity->Handle, entity->Layer);
    return text;
}

QString GmlFeatureWriter::srsAttribute() const
{
    return m_settings.srsName;
}
