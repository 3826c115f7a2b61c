#include "exchange/attributes/attributelist.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementtext.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/functioncall.h"
#include "common/paramstring.h"
#include "definitions/dictionaries.h"
#include "exchange/attributes/attributenames.h"
#include "exchange/shared/datemacros.h"
#include "platform/automationerror.h"

#include <QSet>

namespace {

const QString kListSeparator = QStringLiteral(";");

// Names never listed, and names listed only for an element that came from GML.
const QString kNeverListed =
    QStringLiteral(";$geom;idIIP;cyklZyciaObiektu;cyklZycia;startObiekt;startWersjaObiekt;EGiB;KOD;");
const QString kGeometryOnly = QStringLiteral(
    ";operatTech;JRG2;;podstawaPrawnaUtworzeniaWersjiObiektu;wektorGNSS1;wektorGNSS2;pktKier;"
    "kodJednostki;poczatekGorySkarpy;koniecGorySkarpy;poczatekGoryKolejnejSkarpy;"
    "koniecGoryKolejnejSkarpy;poliliniaKierunkowa;");

bool listed(const QString& list, const QString& name)
{
    return list.contains(u';' + name + u';');
}

// The names of the rows that pass, each without its "bdz:".
QSet<QString> nameSet(const QList<AttributeRow>& rows, bool (*pass)(const AttributeRow&))
{
    QSet<QString> names;
    for (const AttributeRow& row : rows) {
        if (pass(row))
            names.insert(QString(row.name).remove(QLatin1String("bdz:")));
    }
    return names;
}

// A remembered cable kind that does not suit the element's network is not offered.
bool remembersWrongConduit(const QString& name, const QString& value, const QString& code)
{
    if (name != u"rodzajPrzewodu")
        return false;
    if (code.startsWith(QLatin1String("SUPE")))
        return value == u"rurowy" || value == u"swiatlowod";
    if (code.startsWith(QLatin1String("SUPT")))
        return value == u"rurowy";
    return value == u"kabel" || value == u"swiatlowod";
}

// The element's attribute string as the rows look their values up in it: read once, however
// many rows the template has.
struct ElementValues
{
    explicit ElementValues(const QString& values)
        : items(values, kListSeparator)
        , saved(HasAttributeItem(values, QStringLiteral("dataPomiaru")))
        , code(items.find(QStringLiteral("KOD")).value)
    {
    }
    TopLevelItems items;
    bool saved; // an element whose attributes were saved takes no remembered values
    QString code;
};

// The value of an editable attribute: from the element's string (by its name or its "MAIN"
// name), from the remembered values, or the default.
QString lookUpValue(const QString& name, const QString& defaultValue, bool geometry,
                    const ElementValues& values, const QString& remembered)
{
    TopLevelItems::Item item = values.items.find(name);
    bool found = item.found;
    QString value = item.value;
    QString sub = item.sub;
    if (!found) {
        item = values.items.find(DictCodeToValue(QStringLiteral("MAIN"), name));
        found = item.found;
        sub = item.sub;
        value = DictValueToCode(name, item.value);
    }
    if (geometry && found && value.isEmpty() && !sub.isEmpty()) {
        bool nil = false;
        value = GetParamEx(sub, QStringLiteral("nilReason"), QStringLiteral(" "), false, &nil);
        if (!nil) {
            value = GetParamEx(sub, QStringLiteral("xlink:href"), QStringLiteral(" "), false);
            value.replace(QLatin1String("#ID-H"), QLatin1String("#"));
        }
        value.remove(u'"');
    }
    if (!found && !values.saved) {
        value = GetParam(remembered, name, &found);
        if (found && remembersWrongConduit(name, value, values.code))
            found = false;
    }
    return found ? value : defaultValue;
}

// What the window shows for a stored value: the text of program forms, "( ... )" for groups.
QString shownValue(AttributeRow& row, const LinkedTextLookup& linkedText)
{
    QString shown = row.raw;
    ExpandDateMacros(shown);
    shown.remove(QLatin1String("other: "));
    if (shown.contains(u'$')) {
        const FunctionCall call = ParseFunctionCall(shown, 20);
        const qsizetype count = call.args.size();
        if (call.name == u"$etykieta" || call.name == u"$etykietan") {
            shown = count == 2 ? call.args[1] : QString();
        } else if (call.name == u"$texthandle") {
            shown = count == 2 ? call.args[1] : QString();
            if (count >= 1 && linkedText) {
                // A text that cannot be read leaves a plain value: the link is not kept.
                if (const std::optional<QString> text = linkedText(call.args[0]))
                    shown = *text;
                else
                    row.raw = shown;
            }
        } else if (call.name == u"$del") {
            shown.clear();
        }
    }
    return shown;
}

} // namespace

QList<AttributeRow> BuildAttributeList(const QString& spec, const QString& values,
                                       const QString& remembered, const LinkedTextLookup& linkedText)
{
    const bool geometry = HasAttributeItem(values, QStringLiteral("$geom"));
    QString items = spec;
    QSet<QString> editableNames;
    QSet<QString> multiNames;
    if (geometry) {
        const QList<AttributeRow> specRows = BuildAttributeList(spec, QString(), QString(), {});
        editableNames = nameSet(specRows, [](const AttributeRow& r) { return !r.locked; });
        multiNames = nameSet(specRows, [](const AttributeRow& r) { return r.multiValue; });
        items = values;
    }
    const ElementValues element(values);

    QList<AttributeRow> rows;
    for (const QString& item : ParamsToStringList(items, kListSeparator, true)) {
        if (item.contains(QLatin1String("$supsprop")))
            continue;
        QString sub;
        QString value;
        AttributeRow row;
        row.name = SplitParamItem(item, sub, value);
        if (row.name.isEmpty() || listed(kNeverListed, row.name))
            continue;
        if (!geometry && listed(kGeometryOnly, row.name))
            continue;

        QString defaultValue;
        if (geometry) {
            row.locked = !editableNames.contains(row.name);
            row.multiValue = multiNames.contains(row.name);
        } else {
            row.multiValue = item.contains(QLatin1String("=$attm("));
            qsizetype at = item.indexOf(QLatin1String("=$attm("));
            if (at < 0)
                at = item.indexOf(QLatin1String("=$attr("));
            row.locked = at < 0;
            if (at >= 0)
                defaultValue = item.mid(at + 7).chopped(1);
        }
        row.raw =
            row.locked ? value : lookUpValue(row.name, defaultValue, geometry, element, remembered);
        row.shown = shownValue(row, linkedText);
        if (row.shown.startsWith(u'(')) {
            row.shown = GroupPlaceholder;
            if (!HasPersonEditor(row.name))
                row.locked = true;
        }
        rows.append(row);
    }
    return rows;
}

QHash<QString, QString> SpecDefaults(const QString& spec)
{
    QHash<QString, QString> defaults;
    for (const AttributeRow& row : BuildAttributeList(spec, QString())) {
        if (!defaults.contains(row.name))
            defaults.insert(row.name, row.raw);
    }
    return defaults;
}

bool HasAttributeItem(const QString& values, const QString& name)
{
    // The items outside parentheses and their names, read as SplitParamItem reads them (the
    // characters outside parentheses before the first "=" outside them), in one pass and without
    // copying anything: strings of thousands of items are asked this for every listing and save.
    int depth = 0;
    bool inValue = false;
    bool itemHasText = false;
    qsizetype matched = 0; // characters of the name met so far
    bool differs = false;
    const auto itemNamed = [&] { return !differs && matched == name.size(); };
    for (const QChar c : values) {
        if (c == u';' && depth == 0) {
            if (itemNamed())
                return true;
            inValue = itemHasText = differs = false;
            matched = 0;
            continue;
        }
        itemHasText = true;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (!inValue && depth == 0) {
            if (c == u'=')
                inValue = true;
            else if (!differs && matched < name.size() && name[matched] == c)
                ++matched;
            else
                differs = true;
        }
    }
    return itemHasText && itemNamed(); // an empty last item is none
}

QString RememberValues(const QString& changed, const QString& remembered)
{
    QSet<QString> names;
    QString kept;
    for (const QString& list : {changed, remembered}) {
        for (const QString& item : ParamsToStringList(list, kListSeparator, true)) {
            QString sub;
            QString value;
            const QString name = SplitParamItem(item, sub, value);
            if (name.isEmpty() || names.contains(name))
                continue;
            names.insert(name);
            kept += u';' + item;
        }
    }
    return kept;
}

CadLinkedTexts::~CadLinkedTexts()
{
    if (m_opened)
        vkDisconnect();
}

LinkedTextLookup CadLinkedTexts::lookup()
{
    if (vkCadKind == CadKind::None)
        return {};
    return [this](const QString& handle) { return text(handle); };
}

std::optional<QString> CadLinkedTexts::text(const QString& handle)
{
    if (vkCadKind == CadKind::None)
        return std::nullopt; // no CAD chosen: none is looked for here
    if (!m_connected) {
        m_connected = true;
        m_opened = vkConnect();
    }
    try {
        const platform::AutoValue element = vkElementFromHandle(handle);
        if (element.isNotFound())
            return std::nullopt;
        // A text element that is gone or no text reads empty: the stored text stands.
        const QString text = vkGetElementText(element);
        if (text.isEmpty())
            return std::nullopt;
        return text;
    } catch (const platform::AutomationError&) {
        return std::nullopt;
    }
}
