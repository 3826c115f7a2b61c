/*
 * Fills a rule's attribute template, a text of "name=value" items separated by ";" and nested in
 * parentheses, with the data of one drawing element. FillAttributeTemplate first expands the fixed
 * macros, then the supporting object's kind, and last walks the "$att" slots from left to right.
 * For each slot SlotFiller looks up the attribute and adjusts it, and the loop turns the outcome
 * into a plain item, a nil item or a removal. The marker "$del" carries a removal between these
 * steps. Filling can also write to the model, as a text chosen for a label is marked with its
 * symbol's handle.
 */
#include "exchange/gml/attributetemplate.h"

#include "common/functioncall.h"
#include "common/paramstring.h"
#include "definitions/dictionaries.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/paramtree.h"
#include "exchange/shared/datemacros.h"
#include "exchange/shared/gmlrule.h"
#include "exchange/shared/idmaterialu.h"
#include "model/cadmodel.h"
#include "model/nearesttext.h"

namespace {

const QString kMain = QStringLiteral("MAIN");
constexpr int kMaxArgs = 20;

// Tries the name's counterpart from the dictionary first and the name itself second, the reverse
// of GetDictAttr. `found` tells a present but empty attribute from a missing one, which value()
// treats differently.
QString attributeByName(const QString& attrs, const QString& name, bool& found)
{
    const QString display = DictCodeToValue(kMain, name);
    QString value = GetParam(attrs, display, &found);
    if (!found && display != name)
        value = GetParam(attrs, name, &found);
    return value;
}

// The index of the parenthesis that closes the one at `open`; -1 when it never closes.
qsizetype closingParen(const QString& s, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        if (s[i] == u'(')
            ++depth;
        else if (s[i] == u')' && --depth == 0)
            return i;
    }
    return -1;
}

// Where the item holding the "=" at `eq` begins: after the ";" or the enclosing "(" before it.
qsizetype itemStart(const QString& s, qsizetype eq)
{
    // Parentheses are counted from right to left, so a ";" inside the item's own parentheses does
    // not end it: in "x=1;w(a;b)=" the search from the last "=" passes "(a;b)" and returns 4, the
    // position of "w".
    int depth = 0;
    for (qsizetype i = eq - 1; i >= 0; --i) {
        const QChar c = s[i];
        if (c == u')') {
            ++depth;
        } else if (c == u'(') {
            if (depth == 0)
                return i + 1;
            --depth;
        } else if (c == u';' && depth == 0) {
            return i + 1;
        }
    }
    return 0;
}

// Replaces the first "$supsprop(network)" by the kind of the object whose handle stands in
// "obiekt2". Casing wins over device and device over structure; when that object has none of them,
// the macro's argument is used, so "$supsprop(gaz)" gives "rodzajSieci=gaz". Without an element or
// a supporting object the macro is replaced by nothing, and an unclosed one stays as it is.
void replaceSupportKind(GmlContext& context, const CmEntity* entity, QString& s)
{
    const qsizetype at = s.indexOf(QLatin1String("$supsprop("));
    if (at < 0)
        return;
    // The macro's name with its parenthesis is 10 characters long, so the parenthesis is at +9 and
    // the argument starts at +10.
    const qsizetype close = closingParen(s, at + 9);
    if (close < 0)
        return;
    const QString network = s.mid(at + 10, close - at - 10);
    QString replacement;
    if (entity) {
        const QString support = GetDictAttr(entity->XDataString, QStringLiteral("obiekt2"));
        if (const CmEntity* other = context.FindByHandle(support)) {
            const QString& attrs = other->XDataString;
            const QString casing = GetParam(attrs, QStringLiteral("obudowa"));
            const QString device = GetParam(attrs, QStringLiteral("rodzajUrzadz"));
            const QString structure = GetParam(attrs, QStringLiteral("rodzajBudowli"));
            if (!casing.isEmpty())
                replacement = QStringLiteral("rodzajObudowy=") + casing;
            else if (!device.isEmpty())
                replacement = QStringLiteral("rodzajUrzadz=") + device;
            else if (!structure.isEmpty())
                replacement = QStringLiteral("rodzajBudowli=") + structure;
            else
                replacement = QStringLiteral("rodzajSieci=") + network;
        }
    }
    s.replace(at, close - at + 1, replacement);
}

// Gives the value of each slot for one element, adjusted by attribute name but not yet turned into
// a dictionary code. It keeps references to the context and the rule, and a pointer to the element
// that may be null, so it must not outlive them.
class SlotFiller
{
public:
    SlotFiller(GmlContext& context, const CmEntity* entity, const GmlRule& rule)
        : m_context(context)
        , m_entity(entity)
        , m_rule(rule)
    {
        if (!entity)
            return;
        // Tells of the element's own data only; a symbol's block attributes, joined below, do not
        // count, and nearestLabel() relies on that.
        m_hasAttributes = !entity->XDataString.isEmpty();
        m_attrs = entity->XDataString;
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(entity)) {
            const QString block = symbol->GetAttrString(true);
            if (!block.isEmpty())
                m_attrs = block + u';' + m_attrs;
        }
    }

    // The value of the slot of `name` (its sub part cut off) with `fallback` as its default.
    QString value(const QString& name, const QString& fallback)
    {
        // Without any attributes nothing is found, also when none are required.
        if (!m_entity)
            return fallback;
        bool found = false;
        QString v = attributeByName(m_attrs, name, found);
        // Only a missing attribute takes the default here. One that is present but empty comes
        // back empty, and FillAttributeTemplate decides what becomes of it.
        if (!found)
            return fallback;
        if (!v.isEmpty())
            adjust(name, v);
        return v;
    }

private:
    // The order matters: the functions run after the material identifier is formatted and before
    // heights are checked, so a height read from a drawing text also gets its comma replaced,
    // "12,5" becoming "12.5", and an empty or "-" result removes the item.
    void adjust(const QString& name, QString& v)
    {
        if (name == u"dataPomiaru")
            v.replace(u'.', u'-');
        if (name == u"idMaterialu") {
            v = FormatIdMaterialu(v);
            if (v.isEmpty())
                v = QStringLiteral("$del");
        }
        if (v.startsWith(u'$'))
            v = function(v);
        if (name.startsWith(QLatin1String("wysokosc")) || name.startsWith(QLatin1String("rzedna"))) {
            if (v == u"-" || v.isEmpty())
                v = QStringLiteral("$del");
            else
                v.replace(u',', u'.');
        }
    }

    // Evaluates a value written as a function call; the second argument is what is shown when no
    // text is found. "$del" passes through unchanged, so that a removal reaches the caller, and an
    // unknown function gives an empty value.
    QString function(const QString& v)
    {
        const FunctionCall call = ParseFunctionCall(v, kMaxArgs);
        const QString second = call.args.value(1);
        if (call.name == u"$etykieta")
            return second;
        if (call.name == u"$etykietan")
            return nearestLabel(second);
        if (call.name == u"$texthandle") {
            const CmEntity* text = m_context.FindByHandle(call.args.value(0));
            const auto* found = ExactlyAs<CmTextEntity>(text);
            const QString shown = found ? found->Text : QString();
            return ProtectParamValue(shown.isEmpty() ? second : shown);
        }
        if (call.name == u"$del")
            return v;
        return QString();
    }

    // A symbol without attributes takes the nearest unlabelled text of its label layer.
    QString nearestLabel(const QString& fallback)
    {
        const auto* symbol = ExactlyAs<CmSymbolEntity>(m_entity);
        bool hasLayer = false;
        const QString layer =
            GetParamEx(m_rule.Key, QStringLiteral("LA_"), QStringLiteral(";"), false, &hasLayer);
        // With no data of its own, a symbol can get here only through its block attributes. The
        // layer comes from "LA_" in the rule's key, and the height given to the search from "TH_".
        if (!symbol || m_hasAttributes || !hasLayer)
            return fallback;
        const double height =
            GetParamEx(m_rule.Key, QStringLiteral("TH_"), QStringLiteral(";"), false).toDouble();
        CmTextEntity* text = m_context.NearestTexts().Find(layer, symbol->x, symbol->y, height);
        if (!text)
            return fallback;
        // This changes the drawing's text: it now carries the handle of the symbol it labels.
        text->XDataString += QStringLiteral("LINK=") + symbol->Handle;
        return ProtectParamValue(text->Text);
    }

    GmlContext& m_context;
    const CmEntity* m_entity;
    const GmlRule& m_rule;
    QString m_attrs;
    bool m_hasAttributes = false;
};

} // namespace

QString GetDictAttr(const QString& attrs, const QString& name)
{
    bool found = false;
    QString value = GetParam(attrs, name, &found);
    if (!found)
        value = GetParam(attrs, DictCodeToValue(kMain, name), &found);
    if (value.isEmpty())
        return value;
    return DictValueToCode(name, value);
}

QString FillAttributeTemplate(GmlContext& context, const CmEntity* entity, const GmlRule& rule)
{
    GmlRunState& run = context.run();
    QString s = rule.Childs;
    if (s.contains(QLatin1String("$idiip"))) {
        // One identifier is fetched and put in at each "$idiip" of the template; without an
        // element it is asked for with an empty handle.
        const QString guid = run.ObjectGuid(entity ? entity->Handle.toString() : QString());
        s.replace(QLatin1String("$idiip"),
                  QStringLiteral("bt:BT_Identyfikator=(bt:lokalnyId=") + guid +
                      QStringLiteral(";bt:przestrzenNazw=") + DefaultIdNamespace + u'.' +
                      rule.Base + QStringLiteral(";bt:wersjaId=") + run.VersionId() + u')');
    }
    // Replaced one at a time, because each operation needs a gml:id of its own.
    while (s.contains(QLatin1String("$btoperat"))) {
        const qsizetype at = s.indexOf(QLatin1String("$btoperat"));
        s.replace(at, 9,
                  QStringLiteral("(bt:BT_OperatTech(gml:id=\"") + run.NextGmlId() +
                      QStringLiteral("\")=(bt:dataUtworzenia=1901-01-01;bt:idOpracowania=;bt:metadane=;"
                                     "bt:odniesienieDoBazy=") +
                      rule.Base +
                      QStringLiteral(";bt:wykonawca=;bt:zasiegRoboty=(gml:LinearRing=(gml:pos=;gml:pos=;"
                                     "gml:pos=;gml:pos=));bt:zawartosc=(bt:BT_Zbior=(bt:dataUtworzenia="
                                     "1901-01-01;bt:postacElektroniczna=false;bt:autor=;bt:tytul=;"
                                     "bt:rodzajZawartosci=inny));bt:idZgloszenia=;bt:zleceniodawca=))"));
    }
    // Dates are expanded before the slots are filled, so a date macro inside an attribute's value
    // is not expanded here.
    ExpandDateMacros(s, run.Now());
    replaceSupportKind(context, entity, s);
    // For the "ges" rules the element's own network kind overrides the template's, but only where
    // the template already has the item.
    if (entity && !entity->XDataString.isEmpty() && rule.NsId == u"ges") {
        bool has = false;
        GetParam(s, QStringLiteral("rodzajSieci"), &has);
        bool found = false;
        const QString network = GetParam(entity->XDataString, QStringLiteral("rodzajSieci"), &found);
        if (has && found && !network.isEmpty())
            SetParam(s, QStringLiteral("rodzajSieci"), network);
    }

    SlotFiller filler(context, entity, rule);
    qsizetype from = 0;
    for (;;) {
        // The search finds the common start of "$attr(" and "$attm(". The check below takes only a
        // slot directly after "=" with its parenthesis five characters on; other matches are
        // stepped over.
        const qsizetype slot = s.indexOf(QLatin1String("$att"), from);
        if (slot < 0)
            break;
        const qsizetype open = s.indexOf(u'(', slot);
        const qsizetype close = open < 0 ? -1 : closingParen(s, open);
        if (close < 0)
            break; // an unbalanced slot ends the filling
        if (slot == 0 || s[slot - 1] != u'=' || open != slot + 5) {
            from = slot + 4;
            continue;
        }
        const qsizetype eq = slot - 1;
        // In "a=1;h(uom=m)=$attr(0)" the item starts at 4, its name is "h", the sub part "uom=m"
        // and the default "0".
        const qsizetype start = itemStart(s, eq);
        const QString itemName = s.mid(start, eq - start);
        // "name(sub)": the sub part is what the parentheses hold.
        const qsizetype subOpen = itemName.indexOf(u'(');
        const QString name = subOpen < 0 ? itemName : itemName.left(subOpen);
        const QString sub = subOpen < 0 ? QString()
                                        : itemName.mid(subOpen + 1, itemName.lastIndexOf(u')') - subOpen - 1);
        const QString fallback = s.mid(open + 1, close - open - 1);

        QString v = filler.value(name, fallback);
        if (v != u"$del")
            v = DictValueToCode(name, v);
        // A found but empty value gives way to the default only when that is a removal or a nil
        // reason; with the default "0" the item stays empty.
        if (v.isEmpty() && (fallback == u"$del" || IsNilReason(fallback)))
            v = fallback;

        QString replacement;
        // A nil item keeps only the unit from its sub part: with "inapplicable" as the nil reason,
        // "h(uom=m)" becomes "h(uom=m xsi:nil='true' nilReason='inapplicable')=".
        if (IsNilReason(v)) {
            const QString nil = QStringLiteral("xsi:nil='true' nilReason='") + v + u'\'';
            const qsizetype uom = sub.indexOf(QLatin1String("uom="));
            const QString bare = itemName.left(itemName.indexOf(u'(') < 0 ? itemName.size()
                                                                            : itemName.indexOf(u'('));
            if (uom >= 0)
                replacement = bare + u'(' + sub.mid(uom).section(u' ', 0, 0) + u' ' + nil + QStringLiteral(")=");
            else
                replacement = bare + u'(' + nil + QStringLiteral(")=");
        } else if (v == u"$del") {
            replacement.clear();
        } else {
            replacement = itemName + u'=' + v;
        }
        s.replace(start, close + 1 - start, replacement);
        from = start + replacement.size();
    }
    // Removed items leave their separators behind. One pass turns ";;;" into ";;", hence the loop.
    while (s.contains(QLatin1String(";;")))
        s.replace(QLatin1String(";;"), QLatin1String(";"));
    if (s.endsWith(u';'))
        s.chop(1);
    return s;
}
