/*
 * Decides whether an export rule suits a drawn entity and whether an import rule suits a feature,
 * and orders the import rules. For export, a key is split once into RuleKeyFields, and FactNames
 * turns codes and layers into numbers, so that repeated comparisons are of integers. The entities'
 * facts must be gathered before RuleKeyNames looks up a key, because a name added later stays -1
 * there. Both RuleMatchesEntity forms end in the same matching function and differ only in how
 * they compare code and layer.
 */
#include "exchange/shared/rulematching.h"

#include "common/paramstring.h"
#include "exchange/shared/gmloptions.h"
#include "model/cadmodel.h"

namespace {

const QString kSeparator = QStringLiteral(";");

QString keyItem(const QString& key, const char* name, bool& found)
{
    return GetParamEx(key, QString::fromLatin1(name), kSeparator, false, &found);
}

} // namespace

RuleKeyFields::RuleKeyFields(const QString& key)
{
    // Code, layer and symbol are folded here because the entity's side is folded as well before
    // the comparison; the line style is compared exactly, so its case counts.
    kod = keyItem(key, "KOD", hasKod).toUpper();
    layer = keyItem(key, "LA", hasLayer).toUpper();
    lineStyle = keyItem(key, "LS", hasLineStyle);
    symbol = keyItem(key, "SN", hasSymbol).toUpper();
    bool found = false;
    labelLayer = keyItem(key, "LA_", found);
}

int FactNames::Add(const QString& upper)
{
    const auto it = m_ids.constFind(upper);
    if (it != m_ids.constEnd())
        return *it;
    // The size is taken before the insertion, so the numbers run 0, 1, 2 without gaps and never
    // meet the -1 of an unknown name.
    const int id = int(m_ids.size());
    m_ids.insert(upper, id);
    return id;
}

int FactNames::Find(const QString& upper) const
{
    return m_ids.value(upper, -1);
}

// An entity without a KOD item keeps kod at -1, the same number as a key's unknown code. The two
// do not match by that, because the matching asks hasKod before it uses the comparison of codes.
EntityFacts::EntityFacts(const CmEntity& entity, FactNames& names)
    : hasAttributes(!entity.XDataString.isEmpty())
    , layer(names.Add(entity.Layer.toUpper()))
{
    if (hasAttributes) {
        const QString upper =
            GetParamEx(entity.XDataString, QStringLiteral("KOD"), kSeparator, false, &hasKod).toUpper();
        if (hasKod)
            kod = names.Add(upper);
    }
}

RuleKeyNames::RuleKeyNames(const RuleKeyFields& key, const FactNames& names)
    : kod(key.hasKod ? names.Find(key.kod) : -1)
    , layer(key.hasLayer ? names.Find(key.layer) : -1)
{
}

namespace {

// The matching itself, given how the entity's code and layer compare with the key's.
bool matches(const CmEntity& entity, bool hasAttributes, bool hasKod, bool sameKod, bool sameLayer,
             const GmlRule& rule, const RuleKeyFields& key, const GmlOptions& options)
{
    // With attributes required, an entity without a code passes only as a possible cover boundary:
    // cover detection on, CoverSet "1", a target other than GM_Point, and a polyline or polyarc.
    // Without that option an entity with no attribute string at all passes on to the other items,
    // but one with attributes must carry the same code.
    if (key.hasKod) {
        if (options.RequireAttributes) {
            if (hasKod) {
                if (!sameKod)
                    return false;
            } else if (!options.CoverDetection || rule.Target == u"GM_Point" ||
                       rule.CoverSet != u"1" || !PolylineOrPolyarc(&entity)) {
                return false;
            }
        } else if (hasAttributes && (!hasKod || !sameKod)) {
            return false;
        }
    }
    if (key.hasLayer && !sameLayer)
        return false;
    if (key.hasLineStyle) {
        const auto* graphic = dynamic_cast<const CmGraphicEntity*>(&entity);
        if (!graphic || graphic->LineStyle != key.lineStyle)
            return false;
    }
    if (key.hasSymbol) {
        const auto* symbol = ExactlyAs<CmSymbolEntity>(&entity);
        if (!symbol || symbol->SymbolName.toUpper() != key.symbol)
            return false;
    }
    return true;
}

} // namespace

bool RuleMatchesEntity(const CmEntity& entity, const EntityFacts& facts, const GmlRule& rule,
                       const RuleKeyFields& key, const RuleKeyNames& keyNames,
                       const GmlOptions& options)
{
    // A name of the key that no entity has is -1, which no entity's is.
    return matches(entity, facts.hasAttributes, facts.hasKod, facts.kod == keyNames.kod,
                   facts.layer == keyNames.layer, rule, key, options);
}

// Parses the rule's key and the entity's attributes on every call, so it suits single questions;
// for many entities the form with prepared facts saves that work.
bool RuleMatchesEntity(const CmEntity& entity, const GmlRule& rule, const GmlOptions& options)
{
    const RuleKeyFields key(rule.Key);
    const bool hasAttributes = !entity.XDataString.isEmpty();
    bool hasKod = false;
    QString kod;
    if (hasAttributes)
        kod = GetParamEx(entity.XDataString, QStringLiteral("KOD"), kSeparator, false, &hasKod).toUpper();
    return matches(entity, hasAttributes, hasKod, kod == key.kod, entity.Layer.toUpper() == key.layer,
                   rule, key, options);
}

namespace {

// The words go one way only: wanted "true" accepts "1", but wanted "1" does not accept "true". A
// single value counts as a list of one, so "a|b" satisfies "b" as well as "b|c".
bool valueSatisfies(const QString& actual, const QString& wanted)
{
    if (actual == wanted)
        return true;
    if (wanted == u"false" && actual == u"0")
        return true;
    if (wanted == u"true" && actual == u"1")
        return true;
    const QStringList actualValues = actual.split(u'|');
    for (const QString& w : wanted.split(u'|')) {
        if (actualValues.contains(w))
            return true;
    }
    return false;
}

} // namespace

bool FeatureMatchesRule(const QString& attributes, const GmlRule& rule)
{
    for (const QString& item : ParamsToStringList(rule.Childs, kSeparator, true)) {
        QString sub;
        QString wanted;
        const QString name = SplitParamItem(item, sub, wanted);
        if (name.isEmpty())
            continue;
        bool found = false;
        QString actual = GetParam(attributes, name, &found);
        // The plain name goes first; the prefixed one, such as "ges:przebieg" for NsId "ges", is
        // tried only when the plain one is absent, not when its value differs.
        if (!found)
            actual = GetParam(attributes, rule.NsId + u':' + name, &found);
        if (!found || !valueSatisfies(actual, wanted))
            return false;
    }
    return true;
}

namespace {

const QString kHeightPoint = QStringLiteral("ges:GES_PunktOOkreslonejWysokosci");
const QString kPole = QStringLiteral("ges:GES_SlupIMaszt");

// -1 when only a has the mark, 1 when only b has it, 0 otherwise.
int firstWith(bool a, bool b)
{
    return a == b ? 0 : a ? -1 : 1;
}

// The mark is searched as plain text, so it counts wherever it stands in Childs, in a name or in a
// value.
int childsFirst(const GmlRule& a, const GmlRule& b, const char* text)
{
    const QString mark = QString::fromLatin1(text);
    return firstWith(a.Childs.contains(mark), b.Childs.contains(mark));
}

} // namespace

int CompareImportRules(const GmlRule& a, const GmlRule& b)
{
    if (a.ElementName != b.ElementName) {
        // Without these two tests the descending order would put height points ahead of the
        // "ges:GES_Przewod" names, since "Pu" is greater than "Pr".
        if (a.ElementName == kHeightPoint)
            return 1;
        if (b.ElementName == kHeightPoint)
            return -1;
        return a.ElementName > b.ElementName ? -1 : 1;
    }
    const QString& name = a.ElementName;
    if (int c = firstWith(a.Target.contains(QLatin1String("Surface")),
                          b.Target.contains(QLatin1String("Surface"))))
        return c;
    // The order of the two tests matters: a pole rule with "rodzajSlup" precedes one that has only
    // "zLatarnia".
    if (name == kPole) {
        if (int c = childsFirst(a, b, "rodzajSlup"))
            return c;
        if (int c = childsFirst(a, b, "zLatarnia"))
            return c;
    }
    if (name == kPole || name == kHeightPoint) {
        if (int c = childsFirst(a, b, "rodzajSieci"))
            return c;
    }
    if (name.startsWith(QLatin1String("ges:GES_Przewod"))) {
        if (int c = childsFirst(a, b, "przebieg"))
            return c;
    }
    // This is the length of the text in characters, not the number of attributes.
    if (a.Childs.size() != b.Childs.size())
        return a.Childs.size() > b.Childs.size() ? -1 : 1;
    if (a.Childs != b.Childs)
        return a.Childs > b.Childs ? -1 : 1;
    // The semicolon belongs to the test: "KOD=WLDA;" does not count, and neither does a key that
    // ends in "KOD=WLD" without it.
    return firstWith(a.Key.contains(QLatin1String("KOD=WLD;")), b.Key.contains(QLatin1String("KOD=WLD;")));
}
