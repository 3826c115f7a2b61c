/*
 * Holds the tables behind the conduit description and builds its text from the chosen parts. The
 * tables serve both as list entries and as codes: the first character of an entry is what goes
 * into the description. The recent entries use the same kind letter as a prefix, so one list of
 * lines can serve all kinds.
 */
#include "tools/descriptions/networkkinds.h"

namespace {

// Single-letter words keep the next word on their line.
const QString kNbsp(QChar(0x00A0));

// In these literals "~" stands for the no-break space and cannot be used as a plain character.
QString nb(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("~"), kNbsp);
}

} // namespace

const std::vector<NetworkKind>& NetworkKinds()
{
    // Positions matter, because the dialog fills its list from this table and uses the list index
    // to find the row again. Each row needs its own letter, and each type its own first character
    // within the row. Case counts too: the electrical types use W, S and N but a small i.
    static const std::vector<NetworkKind> kinds = {
        {QStringLiteral("w - Wodociągowe"), QStringLiteral("ULW"),
         {QStringLiteral("o - ogólne"), QStringLiteral("l - lokalne")}, QStringLiteral("UBW"), {}, {}},
        {QStringLiteral("k - Kanalizacyjne"), QStringLiteral("ULK"),
         {QStringLiteral("o - ogólnospławne"), QStringLiteral("s - sanitarne"),
          QStringLiteral("d - deszczowe"), QStringLiteral("p - przemysłowe"),
          QStringLiteral("l - lokalne")},
         QStringLiteral("UBK"), QStringLiteral("UPK"), {}},
        {QStringLiteral("g - Gazowe"), QStringLiteral("ULG"),
         {QStringLiteral("w - wysokoprężne"), QStringLiteral("s - średnioprężne"),
          QStringLiteral("n - niskoprężne")},
         QStringLiteral("UBG"), {}, {}},
        {QStringLiteral("c - Ciepłownicze"), QStringLiteral("ULC"),
         {QStringLiteral("w - wys. ciśnienia"), QStringLiteral("n - nis. ciśnienia"),
          QStringLiteral("p - parowa")},
         QStringLiteral("UBC"), {}, QStringLiteral("UKC")},
        {QStringLiteral("e - Elektroenergetyczne"), QStringLiteral("ULE"),
         {QStringLiteral("W - wysokiego nap."), QStringLiteral("S - średniego nap."),
          QStringLiteral("N - niskiego nap."), QStringLiteral("i - inne")},
         {}, {}, {}},
        {QStringLiteral("t - Telekomunikacyjne"), QStringLiteral("ULT"),
         {QStringLiteral("t - tranzytowe"), QStringLiteral("m - miejscowe")}, {}, {},
         QStringLiteral("UKT")},
        {QStringLiteral("b - Benzynowe"), {}, {}, QStringLiteral("UBB"), {}, {}},
        {QStringLiteral("x - Niezidentyfikowane"), QStringLiteral("ULX"),
         {QStringLiteral("r - rurowe"), QStringLiteral("k - kablowe")}, QStringLiteral("UBX"), {}, {}},
        {QStringLiteral("n - Naftowe"), {}, {}, QStringLiteral("UBN"), {}, {}},
        {QStringLiteral("p - Poczty pneumat"), {}, {}, QStringLiteral("UBP"), {}, {}},
        {QStringLiteral("a - Sieci komputer."), QStringLiteral("ULA"),
         {QStringLiteral("d - doziemne"), nb("k - w~kanalizacji")}, {}, {}, {}},
        {QStringLiteral("v - TV kablowej"), QStringLiteral("ULV"),
         {QStringLiteral("d - doziemne"), nb("k - w~kanalizacji")}, {}, {}, {}},
        {QStringLiteral("m - Melioracyjne"), {}, {}, QStringLiteral("UBM"), {}, {}},
        {QStringLiteral("i - Inne sieci rurowe"), {}, {}, QStringLiteral("UBI"), QStringLiteral("UPI"), {}},
        {QStringLiteral("z - Kanały zbiorcze"), {}, {}, QStringLiteral("UBZ"), QStringLiteral("UPZ"), {}},
        {QStringLiteral("j - Inne sieci kablowe"), QStringLiteral("ULJ"),
         {QStringLiteral("d - doziemne"), nb("k - w~kanalizacji")}, {}, {}, {}},
    };
    return kinds;
}

// The comparison is case-sensitive, so 'w' gives 0 while 'W' gives -1.
int NetworkKindIndex(QChar letter)
{
    const std::vector<NetworkKind>& kinds = NetworkKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].letter() == letter)
            return int(i);
    return -1;
}

const QStringList& DataSourceItems()
{
    // The first entry must stay first: the dialog treats index 0 as no source and never takes its
    // letter, while the others hand on their first character.
    static const QStringList items = {
        nb("pusty - Pomiar na osnowę i~obliczenia, w~tym pomiary GPS powiązane z~osnową"),
        QStringLiteral("A - Pomiar wykrywaczem przewodów"),
        QStringLiteral("B - Dane branżowe"),
        nb("D - Digitalizacja mapy i~wektoryzacja rastra mapy "),
        QStringLiteral("F - Fotogrametria "),
        nb("G - GPS bez powiązania z~osnową"),
        QStringLiteral("I - Inne"),
        nb("M - Pomiar w~oparciu o~elementy mapy lub dane projektowe."),
        QStringLiteral("N - Niepoprawne - brak miar kontrolnych, podejrzane lub oczywiście błędne "),
        QStringLiteral("X - Nieokreślone, brak danych"),
    };
    return items;
}

// Joins the parts in a fixed order without separators, except the "x" and the dot. Kind k, type s,
// source B, width 300 and height 200 give "ksB300.200".
QString ConduitDescriptionText(const ConduitDescriptionParts& parts)
{
    QString text(parts.kind);
    if (!parts.type.isNull())
        text += parts.type;
    if (!parts.source.isNull())
        text += parts.source;
    if (!parts.countCode.isEmpty()) {
        // A single heat conduit is not counted: with kind c, type w and width 150, a count of 1
        // gives "cw150" and 2 gives "cw2x150". For the other codes 1 is written as well, so kind
        // t, type m gives "tm1".
        if (parts.countCode == u"UKC") {
            if (parts.count > 1)
                text += QString::number(parts.count) + u'x';
        } else if (parts.count > 0) {
            text += QString::number(parts.count);
        }
    }
    // A hidden box keeps its old text, so the flag is needed to keep a size from another kind out
    // of the description.
    if (parts.widthShown && !parts.width.isEmpty())
        text += parts.width;
    // The dot belongs to the height and is written even when no width precedes it.
    if (parts.heightShown && !parts.height.isEmpty())
        text += u'.' + parts.height;
    return text;
}

QString RecentLine(QChar kind, QChar tag, const QString& value)
{
    return QString(kind) + tag + value;
}

// The reverse of RecentLine: "ks300" yields "300" for kind k and tag s. Lines under three
// characters carry no value and are passed over.
QStringList RecentValues(const QStringList& lines, QChar kind, QChar tag)
{
    QStringList values;
    for (const QString& line : lines)
        if (line.size() >= 3 && line[0] == kind && line[1] == tag)
            values.append(line.mid(2));
    return values;
}
