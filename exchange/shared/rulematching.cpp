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
    kod = keyItem(key, "KOD", hasKod).toUpper();
    layer = keyItem(key, "LA", hasLayer).toUpper();
    lineStyle = keyItem(key, "LS", hasLineStyle);
    symbol = keyItem(key, "SN", hasSymbol).toUpper();
    bool found = false;
    labelLayer = keyItem(key, "LA_", found);
}

EntityFacts::EntityFacts(const CmEntity& entity)
    : hasAttributes(!entity.XDataString.isEmpty())
    , layer(entity.Layer.toUpper())
{
    if (hasAttributes)
        kod = GetParamEx(entity.XDataString, QStringLiteral("KOD"), kSeparator, false, &hasKod)
                  .toUpper();
}

bool RuleMatchesEntity(const CmEntity& entity, const EntityFacts& facts, const GmlRule& rule,
                       const RuleKeyFields& key, const GmlOptions& options)
{
    if (key.hasKod) {
        if (options.RequireAttributes) {
            if (facts.hasKod) {
                if (facts.kod != key.kod)
                    return false;
            } else if (!options.CoverDetection || rule.Target == u"GM_Point" ||
                       rule.CoverSet != u"1" || !PolylineOrPolyarc(&entity)) {
                return false;
            }
        } else if (facts.hasAttributes && (!facts.hasKod || facts.kod != key.kod)) {
            return false;
        }
    }
    if (key.hasLayer && key.layer != facts.layer)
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

bool RuleMatchesEntity(const CmEntity& entity, const GmlRule& rule, const GmlOptions& options)
{
    return RuleMatchesEntity(entity, EntityFacts(entity), rule, RuleKeyFields(rule.Key), options);
}

namespace {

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

int childsFirst(const GmlRule& a, const GmlRule& b, const char* text)
{
    const QString mark = QString::fromLatin1(text);
    return firstWith(a.Childs.contains(mark), b.Childs.contains(mark));
}

} // namespace

int CompareImportRules(const GmlRule& a, const GmlRule& b)
{
    if (a.ElementName != b.ElementName) {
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
    if (a.Childs.size() != b.Childs.size())
        return a.Childs.size() > b.Childs.size() ? -1 : 1;
    if (a.Childs != b.Childs)
        return a.Childs > b.Childs ? -1 : 1;
    return firstWith(a.Key.contains(QLatin1String("KOD=WLD;")), b.Key.contains(QLatin1String("KOD=WLD;")));
}
