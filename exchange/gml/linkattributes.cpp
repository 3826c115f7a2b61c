/*
 * Turns element handles inside attribute text into what the GML output needs: the text of a text
 * element or the identifier of a referenced element. The three public functions edit attrs in
 * place and look handles up through the context. BtVersion picks the form of an identifier:
 * version 1 uses the gml:id, other versions a urn built from namespace and local id.
 * ResolveLocalLinks leaves a reference alone when no identifier can be formed, while
 * ResolveLinkAttributes generates one for an element without a gml:id or local id.
 */
#include "exchange/gml/linkattributes.h"

#include "common/functioncall.h"
#include "common/numbers.h"
#include "common/paramstring.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/paramtree.h"
#include "exchange/shared/gmlidentifiers.h"
#include "exchange/shared/gmloptions.h"
#include "model/cadmodel.h"

#include <QStringList>

namespace {

constexpr int kTextHandleArgs = 20;

bool isPositiveNumber(const QString& s)
{
    // Read in base 16: "1F" gives 31 and passes; "0", "wall" and a value too large for 64 bits do
    // not.
    if (s.isEmpty())
        return false;
    bool ok = false;
    const qulonglong value = s.toULongLong(&ok, 16); // decimal digits read as hexadecimal too
    return ok && value > 0;
}

QString urnOf(const CmEntity& entity)
{
    // Both parts are required: with only one of them the result is empty, and ResolveLocalLinks
    // then leaves the reference unchanged.
    const QString space = AttributeOrMain(entity.XDataString, QStringLiteral("bt:przestrzenNazw"));
    const QString local = AttributeOrMain(entity.XDataString, QStringLiteral("bt:lokalnyId"));
    if (space.isEmpty() || local.isEmpty())
        return QString();
    return QStringLiteral("urn:pzgik:id:") + space + u':' + local;
}

// Whether an item of the attribute string, read as ResolveLinkAttributes reads them (split at
// the ";" outside parentheses, the name before the first "=" outside them, without its "(...)"
// and prefix), names a link attribute. One look over the text, nothing copied: most strings
// hold none.
bool holdsLinkItem(const QString& attrs)
{
    int depth = 0;
    qsizetype itemStart = 0;
    bool named = false; // the item's name was looked at
    for (qsizetype i = 0; i < attrs.size(); ++i) {
        const QChar c = attrs[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (depth != 0)
            continue;
        if (c == u';') {
            itemStart = i + 1;
            named = false;
        } else if (c == u'=' && !named) {
            // Only the first "=" of an item ends its name; later ones belong to the value.
            named = true;
            QStringView name = QStringView(attrs).mid(itemStart, i - itemStart);
            if (const qsizetype paren = name.indexOf(u'('); paren >= 0)
                name = name.left(paren);
            name = name.mid(name.indexOf(u':') + 1);
            // fromRawData borrows the characters of attrs, so this QString must not outlive the
            // call.
            if (IsLinkAttribute(QString::fromRawData(name.data(), name.size())))
                return true;
        }
    }
    return false;
}

} // namespace

void ExpandTextHandleMacros(GmlContext& context, QString& attrs)
{
    const QLatin1String mark("$texthandle");
    qsizetype from = 0;
    for (qsizetype at = attrs.indexOf(mark); at >= 0; at = attrs.indexOf(mark, from)) {
        const qsizetype close = attrs.indexOf(u']', at);
        if (close < 0)
            return;
        const QString macro = attrs.mid(at, close - at + 1);
        const FunctionCall call = ParseFunctionCall(macro, kTextHandleArgs);
        if (call.args.isEmpty())
            return;
        const auto* text = ExactlyAs<CmTextEntity>(context.FindByHandle(call.args.value(0)));
        // The default is used both when no such text element exists and when its text is empty.
        QString value = text ? text->Text : QString();
        if (value.isEmpty())
            value = call.args.value(1);
        if (IsNumber(value))
            value = FloatToStrDot(StrToFloatDot(value));
        // Structural characters are shifted out of the way, so that a text such as "a;b" stays one
        // value when the attributes are split later.
        const QString replacement = ProtectParamValue(value);
        attrs.replace(macro, replacement);
        // Going on behind the replacement keeps the inserted text from being read as a macro
        // itself.
        from = at + replacement.size();
    }
}

void ResolveLocalLinks(GmlContext& context, QString& attrs)
{
    const QLatin1String mark("xlink:href=");
    if (!attrs.contains(mark))
        return;
    const int version = context.options().BtVersion;
    qsizetype from = 0;
    for (qsizetype at = attrs.indexOf(mark); at >= 0; at = attrs.indexOf(mark, from)) {
        qsizetype start = at + mark.size();
        from = start;
        if (start + 1 >= attrs.size())
            return;
        const QChar quote = attrs[start];
        if ((quote != u'"' && quote != u'\'') || attrs[start + 1] != u'#')
            continue;
        const qsizetype close = attrs.indexOf(quote, start + 1);
        if (close < 0)
            return;
        // In xlink:href="#12" at position 0, start is 11 and close is 15: the handle is the 2
        // characters from 13, and the replacement covers the 3 characters "#12" from 12, leaving
        // the quotes.
        const QString handle = attrs.mid(start + 2, close - start - 2);
        const CmEntity* target = context.FindByHandle(handle);
        QString reference;
        if (target)
            reference = version == 1 ? u'#' + GmlIdFromAttributes(target->XDataString, 1) : urnOf(*target);
        // A version 1 target without a gml:id gives just "#"; such a link keeps its handle.
        if (reference.isEmpty() || reference == u"#") {
            from = close + 1;
            continue;
        }
        attrs.replace(start + 1, close - start - 1, reference);
        from = start + 1 + reference.size() + 1;
    }
}

void ResolveLinkAttributes(GmlContext& context, const QString& base, QString& attrs)
{
    if (!holdsLinkItem(attrs))
        return;
    const int version = context.options().BtVersion;
    GmlRunState& run = context.run();
    bool anyChanged = false;
    QStringList items = ParamsToStringList(attrs, QStringLiteral(";"), true);
    for (QString& item : items) {
        // The name first, cheaply: most items are no links.
        const qsizetype eq = PosTopLevel(QStringLiteral("="), item);
        if (eq < 0)
            continue;
        QStringView name = QStringView(item).left(eq);
        if (const qsizetype paren = name.indexOf(u'('); paren >= 0)
            name = name.left(paren);
        if (!IsLinkAttribute(name.mid(name.indexOf(u':') + 1).toString()))
            continue;
        const QString value = item.mid(eq + 1);
        if (value.isEmpty())
            continue;
        QStringList entries = value.split(u'|');
        bool changed = false;
        // From last to first, so that removeAt does not move entries still to be visited.
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            const QString handle = entries[i];
            const CmEntity* target = context.FindByHandle(handle);
            if (!target) {
                // An unknown "1F" counts as a handle and is dropped, while "urn:x" is not a
                // hexadecimal number and stays.
                if (isPositiveNumber(handle)) {
                    entries.removeAt(i);
                    changed = true;
                }
                continue;
            }
            QString id;
            if (version == 1) {
                // No "#" here: WriteParamTree puts it before link values in version 1.
                id = GmlIdFromAttributes(target->XDataString, 1);
                if (id.isEmpty())
                    id = DefaultIdNamespace + u'.' + base + u'_' + run.ObjectGuid(handle) + u'_' +
                         run.VersionStamp();
            } else {
                const QString localId = AttributeOrMain(target->XDataString, QStringLiteral("bt:lokalnyId"));
                const QString space = AttributeOrMain(target->XDataString, QStringLiteral("bt:przestrzenNazw"));
                // With a local id but no namespace the handle itself is kept, so the entry counts
                // as unchanged.
                if (!localId.isEmpty())
                    id = space.isEmpty() ? handle : QStringLiteral("urn:pzgik:id:") + space + u':' + localId;
                else
                    id = QStringLiteral("urn:pzgik:id:") + DefaultIdNamespace + u'.' + base + u':' +
                         run.ObjectGuid(handle);
            }
            if (id != handle) {
                entries[i] = id;
                changed = true;
            }
        }
        if (!changed)
            continue;
        // When every entry was dropped, the item stays as "name=" with an empty value.
        item = item.left(eq + 1) + entries.join(u'|');
        anyChanged = true;
    }
    if (anyChanged)
        attrs = items.join(u';');
}
