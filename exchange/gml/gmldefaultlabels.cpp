/*
 * Composes short map labels from a feature's attribute string. DefaultLabelText picks the branch
 * by a fragment of the element name, so a namespace prefix does not matter, and passes conduits
 * and casings on to GesConduitLabel. Of the two local helpers, shown turns a code into its
 * dictionary text and wholeNumber reads a number. Nothing is kept between calls.
 */
#include "exchange/gml/gmldefaultlabels.h"

#include "definitions/dictionaries.h"
#include "exchange/shared/gmlidentifiers.h"

namespace {

// Falls back to the bare code when the dictionary gives no value, so an unknown code still appears
// in the label.
QString shown(const QString& attrs, const QString& name)
{
    const QString code = AttributeOrMain(attrs, name);
    if (code.isEmpty())
        return QString();
    const QString value = DictCodeToValue(name, code);
    return value.isEmpty() ? code : value;
}

// Missing, unreadable and zero all give 0, so callers cannot tell them apart and treat 0 as not
// given.
int wholeNumber(const QString& attrs, const QString& name)
{
    bool ok = false;
    const int n = AttributeOrMain(attrs, name).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

QString ParcelNumberFromId(const QString& id)
{
    // "A.0001.12/3" gives "12/3"; an identifier without a "." comes back whole.
    return id.section(u'.', -1);
}

// Builds the label from left to right, so the order of the steps is the order of its parts. In
// version 2 a GES_PrzewodWodociagowy with liczbaPrzewodow 2 and srednica 110, and nothing else
// set, gives "2", then "w", then "110": "2w110".
QString GesConduitLabel(const QString& attrs, const QString& elementName, const QString& networkLetter,
                        int btVersion)
{
    QString letter = networkLetter;
    bool conduit = elementName.isEmpty();
    bool casing = false;
    if (!conduit) {
        QString name = elementName;
        if (name.startsWith(QLatin1String("ges:")))
            name.remove(0, 4);
        if (name.startsWith(QLatin1String("GES_Przewod"))) {
            conduit = true;
            // Tested before the letter is cut out, since the name's own letter here would be "n"
            // and not "z".
            if (name.contains(QLatin1String("Niezident")))
                letter = QStringLiteral("z");
            else if (name.size() > 11)
                letter = name.at(11).toLower();
        } else if (name.startsWith(QLatin1String("GES_Obudowa"))) {
            casing = true;
            const QString network = AttributeOrMain(attrs, QStringLiteral("rodzajSieci"));
            if (network.contains(QLatin1String("niezident")))
                letter = QStringLiteral("z");
            else if (!network.isEmpty())
                letter = network.front().toLower();
        }
    }
    QString label;
    if (btVersion >= 2) {
        // A count of one is left out; only several conduits, or pipes in a casing below, are
        // numbered.
        if (conduit && wholeNumber(attrs, QStringLiteral("liczbaPrzewodow")) > 1)
            label += QString::number(wholeNumber(attrs, QStringLiteral("liczbaPrzewodow")));
        if (casing) {
            if (wholeNumber(attrs, QStringLiteral("liczbaRur")) > 1)
                label += QString::number(wholeNumber(attrs, QStringLiteral("liczbaRur")));
            label += shown(attrs, QStringLiteral("obudowa"));
        }
    }
    if (conduit) {
        const QString course = AttributeOrMain(attrs, QStringLiteral("przebieg"));
        // Only the codes n and z add a course; other values leave no trace in the label.
        if (course == u"n" || course == u"z")
            label += shown(attrs, QStringLiteral("przebieg"));
    }
    static const std::pair<const char16_t*, const char16_t*> kTypes[] = {
        {u"w", u"typWodoc"}, {u"k", u"typKanal"}, {u"g", u"typGaz"}, {u"c", u"typCiep"}, {u"e", u"typElektr"}};
    QString type;
    // A known letter admits only its own attribute. With no letter yet, the first filled attribute
    // in table order supplies both the letter and the type.
    for (const auto& [l, attribute] : kTypes) {
        const QString typeLetter = QString::fromUtf16(l);
        if (!letter.isEmpty() && letter != typeLetter)
            continue;
        const QString name = QString::fromUtf16(attribute);
        if (AttributeOrMain(attrs, name).isEmpty())
            continue;
        letter = typeLetter;
        const QString value = shown(attrs, name);
        const int longest = typeLetter == u"c" || typeLetter == u"e" ? 2 : 1;
        // Long descriptions and a repeat of the letter are dropped. Letter "k" with the value "s"
        // ends as "ks", while the value "k" adds nothing.
        if (value.size() <= longest && value != letter)
            type = value;
        break;
    }
    // Neither the name nor an attribute told the network, so it is labelled as unidentified.
    if (letter.isEmpty())
        letter = QStringLiteral("z");
    label += letter;
    // Has to follow the choice of the letter. Both returns discard the count and course gathered
    // so far, so a planned water conduit is just "proj.w".
    if (btVersion >= 2) {
        const QString state = AttributeOrMain(attrs, QStringLiteral("istnienie"));
        if (state == u"p")
            return QStringLiteral("proj.") + letter;
        if (state == u"b")
            return QStringLiteral("bud.") + letter;
    }
    if (conduit) {
        label += type;
        const QString source = AttributeOrMain(attrs, QStringLiteral("zrodlo"));
        // Only one-character sources are shown, and "O" is left out.
        if (source.size() == 1 && source != u"O")
            label += source;
    }
    if (conduit || btVersion == 1) {
        int diameter = wholeNumber(attrs, QStringLiteral("srednica"));
        // Version 1 takes the horizontal dimension when there is no diameter; version 2 instead
        // needs both dimensions and writes them as vertical/horizontal, such as "600/900".
        if (btVersion == 1 && diameter <= 0)
            diameter = wholeNumber(attrs, QStringLiteral("wymiarPoziomy"));
        if (diameter > 0) {
            label += QString::number(diameter);
        } else if (conduit && btVersion >= 2) {
            const int vertical = wholeNumber(attrs, QStringLiteral("wymiarPionowy"));
            const int horizontal = wholeNumber(attrs, QStringLiteral("wymiarPoziomy"));
            if (vertical > 0 && horizontal > 0)
                label += QString::number(vertical) + u'/' + QString::number(horizontal);
        }
    }
    if (conduit && btVersion >= 2 && AttributeOrMain(attrs, QStringLiteral("eksploatacja")) == u"n")
        label += QStringLiteral("-n");
    return label;
}

QString DefaultLabelText(const QString& attrs, const QString& elementName, int btVersion)
{
    if (elementName.contains(QLatin1String("GES_Przewod")) || elementName.contains(QLatin1String("GES_Obudowa")))
        return GesConduitLabel(attrs, elementName, QString(), btVersion);
    if (elementName.contains(QLatin1String("EGB_DzialkaEwidencyjna")))
        return ParcelNumberFromId(AttributeOrMain(attrs, QStringLiteral("idDzialki")));
    const bool roadway = elementName.contains(QLatin1String("BDZ_Jezdnia"));
    const bool path = elementName.contains(QLatin1String("BDZ_CiagRuchuPieszegoIRowerowego"));
    const bool square = elementName.contains(QLatin1String("BDZ_Plac"));
    if (roadway || path || square) {
        QString material = shown(attrs, QStringLiteral("materialNaw"));
        // The code is plain ASCII, while the map shows the Polish letter.
        if (material == u"zw")
            material = QStringLiteral("żw");
        // The "." closes the material; a roadway whose material shows as "mb" becomes "j.mb.".
        QString label = material + u'.';
        if (roadway)
            label.prepend(QStringLiteral("j."));
        else if (square)
            label.prepend(QStringLiteral("pl."));
        else {
            static const std::pair<const char*, const char*> kPaths[] = {
                {"alejka", "al."}, {"chodnik", "ch."}, {"pasaz", "pas."}, {"sciezka", "sc."}};
            const QString kind = AttributeOrMain(attrs, QStringLiteral("rodzajCiagu"));
            // A kind that is not in the table gets no prefix, and the label is the material alone.
            for (const auto& [code, prefix] : kPaths) {
                if (kind == QLatin1String(code))
                    label.prepend(QLatin1String(prefix));
            }
        }
        return label;
    }
    if (elementName.contains(QLatin1String("EGB_BlokBudynku"))) {
        const int highest = wholeNumber(attrs, QStringLiteral("numerNajwyzszejKondygnacji"));
        const int lowest = wholeNumber(attrs, QStringLiteral("numerNajnizszejKondygnacji"));
        // The kind of block decides which storey is shown. Kinds 3 and 4 show both, so lowest 1
        // and highest 4 give "1/4"; if just one is missing it appears as 0.
        switch (wholeNumber(attrs, QStringLiteral("rodzajBloku"))) {
        case 1:
            return highest != 0 ? QString::number(highest) : QString();
        case 2:
            return lowest != 0 ? QString::number(lowest) : QString();
        case 3:
        case 4:
            return highest != 0 || lowest != 0 ? QString::number(lowest) + u'/' + QString::number(highest) : QString();
        default:
            return QString();
        }
    }
    if (elementName.contains(QLatin1String("EGB_Budynek"))) {
        QString label = shown(attrs, QStringLiteral("klasaWgPKOB"));
        const int above = wholeNumber(attrs, QStringLiteral("liczbaKondygnacjiNadziemnych"));
        const int below = wholeNumber(attrs, QStringLiteral("liczbaKondygnacjiPodziemnych"));
        // Storeys below ground count only when there are none above: class "m" with 2 above gives
        // "m2", with only 1 below "m-1".
        if (above > 0)
            label += QString::number(above);
        else if (below > 0)
            label += u'-' + QString::number(below);
        return label;
    }
    return QString();
}
