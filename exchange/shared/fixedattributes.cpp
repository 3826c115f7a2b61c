/*
 * Reduces an attribute template to the items whose value it fixes. Each item is split into name
 * and value, hidden names are dropped, and slotDefault then tells an open slot from a plain value.
 * A slot stays only when its default, with date macros expanded, begins with "("; other slots are
 * left for the user to fill.
 */
#include "exchange/shared/fixedattributes.h"

#include "common/paramstring.h"
#include "exchange/shared/datemacros.h"

#include <QStringList>

namespace {

// Both ends of the name are wrapped in ";", so "KOD" is not found inside "kodJednostki" or a
// longer name; the list itself must therefore begin and end with ";".
bool listed(const char* list, const QString& name)
{
    return QString::fromLatin1(list).contains(u';' + name + u';');
}

// The slot's default: the text after "=$attm(" or "=$attr(" without the item's last character.
bool slotDefault(const QString& item, QString& value)
{
    for (const char* slot : {"=$attm(", "=$attr("}) {
        const qsizetype at = item.indexOf(QLatin1String(slot));
        if (at >= 0) {
            const qsizetype start = at + qsizetype(qstrlen(slot));
            // "a=$attr(x)" has its slot at 1 and start at 8, so 10 - 8 - 1 = 1 character, "x", is
            // taken. An item that ends with the "(" would give -1, which mid() reads as "to the
            // end", hence the lower bound of 0.
            value = item.mid(start, std::max<qsizetype>(0, item.size() - start - 1));
            return true;
        }
    }
    return false;
}

} // namespace

QString FixedTemplateAttributes(const QString& spec)
{
    QStringList fixed;
    for (const QString& item : ParamsToStringList(spec, QStringLiteral(";"), true)) {
        if (item.contains(QLatin1String("$supsprop")))
            continue;
        QString sub;
        QString value;
        const QString name = SplitParamItem(item, sub, value);
        if (name.isEmpty())
            continue;
        if (listed(";$geom;idIIP;cyklZyciaObiektu;cyklZycia;startObiekt;startWersjaObiekt;EGiB;KOD;",
                   name) ||
            listed(";operatTech;JRG2;;podstawaPrawnaUtworzeniaWersjiObiektu;wektorGNSS1;"
                   "wektorGNSS2;pktKier;kodJednostki;poczatekGorySkarpy;koniecGorySkarpy;"
                   "poczatekGoryKolejnejSkarpy;koniecGoryKolejnejSkarpy;poliliniaKierunkowa;",
                   name))
            continue;
        QString slotValue;
        if (slotDefault(item, slotValue)) {
            QString shown = slotValue;
            // The macros are expanded in a copy that serves the test alone; the result keeps the
            // default as the template writes it.
            ExpandDateMacros(shown);
            if (!shown.startsWith(u'(') || name == u"przedstawiciel" || name == u"wladajacy")
                continue;
            value = slotValue;
        }
        fixed.append(name + u'=' + value);
    }
    return fixed.join(u';');
}
