/*
 * Gives the features read from a GML file the import rule that takes them, and with it their code,
 * layer, colour and symbol. Rules are tried on one feature at a time through TakeFirst, or over
 * the whole set through AssignImportRules, which is needed when a height point's rule must look at
 * another feature; the first fitting rule wins in both. Both ways test with FitsAlone and finish
 * with Take, whose index in f.rule marks the feature as taken and later finds the style for its
 * parts. AssignImportRules belongs last, because it removes or puts back name items that rules may
 * test.
 */
#include "exchange/gml/gmlreadrules.h"

#include "common/numbers.h"
#include "common/paramstring.h"
#include "exchange/shared/rulematching.h"
#include "model/entityshapes.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// Anything but the two surface targets and GM_Point counts as a curve, so an empty or unknown
// target accepts lines and arcs.
bool suitsTarget(const CmEntity* e, const QString& target)
{
    if (target == u"GM_Surface" || target == u"GM_MultiSurface")
        return IsClosedEntity(e);
    if (target == u"GM_Point")
        return IsExactly<CmSymbolEntity>(e);
    // The writer writes circles and arcs of curve rules: they come back by the same rules.
    return IsExactly<CmPolylineEntity>(e) || IsExactly<CmPolyarcEntity>(e) || IsExactly<CmCircleEntity>(e) ||
           IsExactly<CmArcEntity>(e);
}

// Presence is asked through the flag and not the value, so an item with an empty value still
// counts.
bool hasItem(const QString& attrs, const QString& name)
{
    bool found = false;
    GetParam(attrs, name, &found);
    return found;
}

// The network letter of an object a GES height point belongs to.
QChar networkLetter(const CmEntity& e)
{
    const QString network = GetParam(e.XDataString, QStringLiteral("ges:rodzajSieci"));
    const QString kind = network.isEmpty() ? GetParam(e.XDataString, QStringLiteral("rodzajSieci")) : network;
    // The item wins over the layer: "gazowa" gives G, while "inny" gives M instead of its own
    // first letter.
    if (!kind.isEmpty())
        return kind == u"inny" ? QChar(u'M') : kind.front().toUpper();
    const QString& layer = e.Layer;
    // Without the item the letter comes from the layer: "AB_K1" gives K, and "ABK_1", with a digit
    // after the underscore, gives the K before it. A layer with no underscore, or with nothing
    // after it, falls through to its fourth character, or to Z when shorter than four.
    const qsizetype underscore = layer.indexOf(u'_');
    if (underscore >= 0 && underscore + 1 < layer.size()) {
        const QChar after = layer[underscore + 1];
        if (after.isDigit() && underscore - 1 >= 0)
            return layer[underscore - 1];
        return after;
    }
    if (layer.size() < 4)
        return u'Z';
    return layer[3];
}

// Text put in front, the string made to its size: one prepended to keeps room for as much
// again in front of it, and a file's million attribute strings would hold twice their size.
void prependExactly(QString& attrs, QStringView front)
{
    QString joined;
    joined.reserve(front.size() + attrs.size());
    joined += front;
    joined += attrs;
    attrs = std::move(joined);
}

// A rule of GES height points without a network of its own looks at the object the point
// belongs to.
bool needsRelated(const GmlRule& rule)
{
    return rule.ElementName.contains(QLatin1String("GES_PunktOOkreslonejWysokosci")) &&
           !hasItem(rule.Childs, QStringLiteral("rodzajSieci"));
}

// Holds indices and entity pointers into the features, so none may be added, removed or reordered
// while it lives.
class RuleAssignment
{
public:
    RuleAssignment(GmlReadFeatures& features, const GmlFeatureNames& names, GmlReadParts& parts, GmlRuleTaker& taker)
        : m_features(features)
        , m_names(names)
        , m_parts(parts)
        , m_taker(taker)
        , m_rules(taker.Rules())
    {
        // The features of each local name chained in file order.
        m_nextOfName.assign(features.size(), -1);
        // Heads are stored as index + 1 because the hash makes a missing entry 0, which then reads
        // as none. Walking backwards leaves the chains in file order: with features 0 and 2 of one
        // name, 2 gets next -1 and head 3, then 0 gets next 2 and head 1.
        for (int i = int(features.size()) - 1; i >= 0; --i) {
            int& first = m_firstOfName[names[features[std::size_t(i)].name].localName];
            m_nextOfName[std::size_t(i)] = first - 1;
            first = i + 1;
        }
    }

    void run()
    {
        // Rules are the outer loop, so an earlier rule takes its features before a later one
        // looks. This matters to height points: an object already taken shows networkLetter the
        // layer of its rule, and its items without their prefix.
        for (int k = 0; k < int(m_rules.size()); ++k) {
            const GmlRule& rule = m_rules[std::size_t(k)];
            const QString local = rule.ElementName.section(u':', 1);
            // The element name must be spelled as the rule's NsId, a colon and the local name. A
            // name without a colon leaves the local name empty and the rule is passed over.
            if (rule.ElementName != rule.NsId + u':' + local)
                continue;
            const auto candidates = m_firstOfName.constFind(local);
            if (candidates == m_firstOfName.cend())
                continue;
            for (int i = *candidates - 1; i >= 0; i = m_nextOfName[std::size_t(i)]) {
                GmlReadFeature& f = m_features[std::size_t(i)];
                // A feature taken earlier, here or by TakeFirst, keeps its rule; taking it again
                // would put a second KOD in front.
                if (f.rule < 0 && fits(f, rule))
                    m_taker.Take(f, k);
            }
        }
        // The parts take their feature's style.
        for (GmlReadPart& p : m_parts) {
            // Parts of an unrecognised feature keep the style they have.
            if (const int k = m_features[std::size_t(p.feature)].rule; k >= 0)
                m_taker.StyleOf(k).ApplyTo(*p.part);
        }
        // Done only after all rules were tried, as their fixed attributes may name GNt or GOn.
        for (GmlReadFeature& f : m_features) {
            PackedTextEditor editor(f.entity->XDataString);
            QString& attrs = *editor;
            if (f.rule >= 0) {
                if (f.namesInItems) {
                    DeleteParam(attrs, QStringLiteral("GNt"));
                    DeleteParam(attrs, QStringLiteral("GOn"));
                }
            } else {
                // GPt comes before the names, so an unrecognised wrapped feature starts with
                // "GPt=1;", followed by its name items if they were held apart.
                QString front = f.wrapped ? QStringLiteral("GPt=1;") : QString();
                if (!f.namesInItems)
                    front += m_names[f.name].items();
                if (!front.isEmpty())
                    prependExactly(attrs, front);
            }
            DeleteParam(attrs, QStringLiteral("gml:identifier"));
        }
    }

private:
    bool fits(const GmlReadFeature& f, const GmlRule& rule)
    {
        // The tests on the feature alone come first, so that the indexes of relatedObject are
        // built only for a point that passes them.
        if (!m_taker.FitsAlone(*f.entity, rule))
            return false;
        if (needsRelated(rule)) {
            const CmEntity* related = relatedObject(f);
            if (!related)
                return false;
            // The rule's own network is the character after the first underscore of its LA:
            // "AB_K1" takes only points whose object gives K. An LA without such a character takes
            // none.
            const QString la = GetParam(rule.Key, QStringLiteral("LA"));
            const qsizetype underscore = la.indexOf(u'_');
            return underscore >= 0 && underscore + 1 < la.size() && networkLetter(*related) == la[underscore + 1];
        }
        return true;
    }

    // The object of a GES height point: named by its obiekt2, else the first whose rodzajPunkt
    // lists the point.
    const CmEntity* relatedObject(const GmlReadFeature& f)
    {
        QString named = GetParam(f.entity->XDataString, QStringLiteral("ges:obiekt2"));
        if (named.isEmpty())
            named = GetParam(f.entity->XDataString, QStringLiteral("obiekt2"));
        if (!named.isEmpty()) {
            // Made at the first point that names its object: most files have none.
            if (!m_byHandleBuilt) {
                for (int i = 0; i < int(m_features.size()); ++i) {
                    const QString& handle = m_features[std::size_t(i)].entity->Handle;
                    // Of features sharing a handle, the first in the file is kept.
                    if (!handle.isEmpty() && !m_byHandle.contains(handle))
                        m_byHandle.insert(handle, i);
                }
                m_byHandleBuilt = true;
            }
            const auto it = m_byHandle.constFind(named);
            // A point that names an object not found gets none; the rodzajPunkt lists are not
            // tried for it.
            return it == m_byHandle.cend() ? nullptr : m_features[std::size_t(*it)].entity;
        }
        if (!m_pointOwnersBuilt) {
            for (const GmlReadFeature& owner : m_features) {
                // Features taken by a rule already have lost their prefix.
                QString points = GetParam(owner.entity->XDataString, QStringLiteral("ges:rodzajPunkt"));
                if (points.isEmpty())
                    points = GetParam(owner.entity->XDataString, QStringLiteral("rodzajPunkt"));
                // "a|b" makes the owner the object of both points, unless an earlier feature
                // listed them. Empty pieces are dropped, so a point with an empty handle finds no
                // owner.
                for (const QString& handle : points.split(u'|', Qt::SkipEmptyParts)) {
                    if (!m_pointOwners.contains(handle))
                        m_pointOwners.insert(handle, owner.entity);
                }
            }
            m_pointOwnersBuilt = true;
        }
        return m_pointOwners.value(f.entity->Handle, nullptr);
    }

    GmlReadFeatures& m_features;
    const GmlFeatureNames& m_names;
    GmlReadParts& m_parts;
    GmlRuleTaker& m_taker;
    // The taker's own list, so an index k means the same rule here and in Take.
    const std::vector<GmlRule>& m_rules;
    QHash<QString, int> m_firstOfName; // by local name, the first feature of it + 1
    std::vector<int> m_nextOfName;     // of each feature, the next of its local name, -1 none
    QHash<QString, int> m_byHandle;
    bool m_byHandleBuilt = false;
    QHash<QString, const CmEntity*> m_pointOwners;
    bool m_pointOwnersBuilt = false;
};

} // namespace

// A colour that is missing or not a number becomes 0.
GmlRuleStyle::GmlRuleStyle(const GmlRule& rule)
    : layer(GetParam(rule.Key, QStringLiteral("LA")))
    , color(GetParam(rule.Key, QStringLiteral("CO")).toInt())
    , weight(float(StrToFloatDot(GetParam(rule.Key, QStringLiteral("LW")))))
    , lineStyle(GetParam(rule.Key, QStringLiteral("LS")))
    , symbolName(GetParam(rule.Key, QStringLiteral("SN")))
{
    if (lineStyle.isEmpty())
        lineStyle = QStringLiteral("0");
}

void GmlRuleStyle::ApplyTo(CmEntity& entity) const
{
    entity.Layer = layer;
    entity.Color = color;
    // Layer and colour go to every entity, weight and line style only to graphic ones, and the
    // symbol name only to symbols.
    auto* graphic = dynamic_cast<CmGraphicEntity*>(&entity);
    if (!graphic)
        return;
    graphic->Weight = weight;
    graphic->LineStyle = lineStyle;
    if (auto* symbol = ExactlyAs<CmSymbolEntity>(&entity))
        symbol->SymbolName = symbolName;
}

// Reads the key anew on each call; for many entities of one rule GmlRuleTaker keeps the style
// ready.
void ApplyRuleStyle(const GmlRule& rule, CmEntity& entity)
{
    GmlRuleStyle(rule).ApplyTo(entity);
}

bool RulesSeeFeatureNames(const std::vector<GmlRule>& rules)
{
    // A plain text search: a longer word containing GNt or GOn counts as well.
    return std::any_of(rules.begin(), rules.end(), [](const GmlRule& rule) {
        for (const QString* text : {&rule.Childs, &rule.Key}) {
            if (text->contains(QLatin1String("GNt")) || text->contains(QLatin1String("GOn")))
                return true;
        }
        return false;
    });
}

// What a rule gives every feature it takes, read of it once.
struct GmlRuleTaker::Taking
{
    explicit Taking(const GmlRule& rule)
        : style(rule)
        , prefix(rule.NsId.isEmpty() ? QString() : rule.NsId + u':')
        , code(QStringLiteral("KOD=") + GetParam(rule.Key, QStringLiteral("KOD")) + u';')
    {
    }
    GmlRuleStyle style;
    QString prefix; // taken off the items
    QString code;   // put in front of them
};

// Keeps a reference to the rules, which must outlive the taker and keep their order and number.
GmlRuleTaker::GmlRuleTaker(const std::vector<GmlRule>& rules, int btVersion)
    : m_rules(rules)
    , m_btVersion(btVersion)
    , m_alone(std::none_of(rules.begin(), rules.end(), needsRelated))
    , m_takings(rules.size())
{
    // Indices are added in ascending order, so TakeFirst meets the rules of a name in their import
    // order.
    for (int k = 0; k < int(rules.size()); ++k) {
        const GmlRule& rule = rules[std::size_t(k)];
        const QString local = rule.ElementName.section(u':', 1);
        if (rule.ElementName == rule.NsId + u':' + local)
            m_rulesOfName[local].push_back(k);
    }
}

// Defined here because destroying the unique_ptrs needs the complete Taking, which the header only
// declares.
GmlRuleTaker::~GmlRuleTaker() = default;

bool GmlRuleTaker::FitsAlone(const CmEntity& e, const GmlRule& rule) const
{
    if (!suitsTarget(&e, rule.Target) || !FeatureMatchesRule(e.XDataString, rule))
        return false;
    const QString& attrs = e.XDataString;
    // These tests look for names with the bdz prefix, so they must run before Take strips it. For
    // example, with SN=rtpw01 version 1 needs bdz:wysokosc to be present, while any other version
    // needs bdz:rzednaDolu to be absent.
    if (rule.ElementName == u"bdz:BDZ_PunktOOkreslonejWysokosci") {
        const QString sn = GetParam(rule.Key, QStringLiteral("SN"));
        if (sn == u"rtpw02" || sn == u"rtpw01" || sn.contains(QLatin1String("wsp")) || sn.contains(QLatin1String("wsu")))
            return m_btVersion == 1 ? hasItem(attrs, QStringLiteral("bdz:wysokosc"))
                                    : !hasItem(attrs, QStringLiteral("bdz:rzednaDolu"));
        return attrs.contains(m_btVersion == 1 ? QLatin1String("wysokoscGory") : QLatin1String("rzednaGory"));
    }
    return true;
}

bool GmlRuleTaker::TakeFirst(GmlReadFeature& f, const QString& localName)
{
    const auto rules = m_rulesOfName.constFind(localName);
    // One rule that needs a related object makes this refuse every feature, leaving them all to
    // AssignImportRules.
    if (!m_alone || rules == m_rulesOfName.cend())
        return false;
    for (const int k : *rules) {
        if (FitsAlone(*f.entity, m_rules[std::size_t(k)])) {
            Take(f, k);
            return true;
        }
    }
    return false;
}

void GmlRuleTaker::Take(GmlReadFeature& f, int k)
{
    std::unique_ptr<Taking>& taking = m_takings[std::size_t(k)];
    if (!taking)
        taking = std::make_unique<Taking>(m_rules[std::size_t(k)]);
    PackedTextEditor editor(f.entity->XDataString);
    QString& attrs = *editor;
    // Stripped before the code goes in front, so the code itself is left whole: with NsId "ges"
    // and KOD "A1", "ges:x=1;" becomes "KOD=A1;x=1;".
    if (!taking->prefix.isEmpty())
        attrs.remove(taking->prefix);
    // The rule's index stays with the feature (f.rule) for its labels.
    prependExactly(attrs, taking->code);
    taking->style.ApplyTo(*f.entity);
    f.rule = k;
}

const GmlRuleStyle& GmlRuleTaker::StyleOf(int k) const
{
    // Valid only for a rule that has been through Take, which makes the entry; for any other the
    // pointer is null.
    return m_takings[std::size_t(k)]->style;
}

// Features already taken by TakeFirst must pass through here too, for the styling of their parts
// and the final clearing of items.
void AssignImportRules(GmlReadFeatures& features, const GmlFeatureNames& names, GmlReadParts& parts,
                       GmlRuleTaker& taker)
{
    RuleAssignment(features, names, parts, taker).run();
}
