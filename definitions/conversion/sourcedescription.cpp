/*
 * Turns the text of a source description into separate fields and checks that they can stand in
 * generated code. read normalises spellings but rejects nothing; invalidKey does the rejecting and
 * relies on the spellings read leaves, so it belongs after it.
 */
#include "definitions/conversion/sourcedescription.h"

#include "common/numbers.h"
#include "common/paramstring.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <numbers>

namespace {

// read ignores case when it looks a word up here, while IsKnownKindWord does not: "TEXT" is known
// only once read has made it "Text".
const QStringList& kindWords()
{
    static const QStringList words = {
        QStringLiteral("Linear"), QStringLiteral("Line"),    QStringLiteral("Shape"),
        QStringLiteral("Symbol"), QStringLiteral("Circle"),  QStringLiteral("Ellipse"),
        QStringLiteral("Arc"),    QStringLiteral("Spline"),  QStringLiteral("Text"),
        QStringLiteral("TextL")};
    return words;
}

} // namespace

bool IsKnownKindWord(const QString& kind)
{
    return kindWords().contains(kind);
}

// With decimals "12.", ".5" and "+3" pass; without them "2.5" fails. Exponents, decimal commas and
// empty text fail either way.
bool IsPlainNumber(const QString& text, bool decimals)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression real(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return (decimals ? real : integer).match(text).hasMatch();
}

SourceDescription SourceDescription::read(const QString& description)
{
    SourceDescription d;
    d.ET = GetParam(description, QStringLiteral("ET"));
    // The whole value must match, so "textl" becomes "TextL" and not "Text"; a value matching no
    // word stays as written.
    for (const QString& word : kindWords()) {
        if (d.ET.compare(word, Qt::CaseInsensitive) == 0)
            d.ET = word;
    }
    d.LA = GetParam(description, QStringLiteral("LA"));
    d.WT = GetParam(description, QStringLiteral("WT"));
    d.CO = GetParam(description, QStringLiteral("CO"));
    if (d.CO == u"256")
        d.CO = QStringLiteral("-1");
    d.LS = GetParam(description, QStringLiteral("LS"));
    if (d.LS == u"BYLAYER" || d.LS == u"ByLevel")
        d.LS = QStringLiteral("-1");
    d.TH = GetParam(description, QStringLiteral("TH"));
    d.TW = GetParam(description, QStringLiteral("TW"));
    d.TP = GetParam(description, QStringLiteral("TP"));
    d.FT = GetParam(description, QStringLiteral("FT"));
    d.SN = GetParam(description, QStringLiteral("SN"));
    d.RT = GetParam(description, QStringLiteral("RT"));
    // RT "90" gives about 1.5708. The written form stays in RT, and invalidKey tests only whether
    // this result is finite.
    d.rotation = StrToFloatTolerant(d.RT) * std::numbers::pi / 180.0;
    return d;
}

// Empty values pass, as they place no condition. Only the first offending key is returned, in the
// order ET, the numbers, RT, FT.
std::optional<QString> SourceDescription::invalidKey(bool microStation) const
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // An unknown word is joined to "MBE_" in the macro, so it must be a single identifier: "Text
    // 1" is refused.
    if (!ET.isEmpty() && !IsKnownKindWord(ET) && !IsPlainNumber(ET, false) &&
        !word.match(ET).hasMatch())
        return QStringLiteral("ET");
    const struct
    {
        const char* key;
        const QString& value;
        bool decimals;
    } numbers[] = {{"WT", WT, false}, {"CO", CO, false}, {"TH", TH, true},
                   {"TW", TW, true},  {"TP", TP, true}};
    // The CAD reads the number too: one past the range of a double would read as 0 or infinity.
    double value = 0.0;
    for (const auto& n : numbers) {
        // The form is tested before the range: a number of 400 digits looks plain but does not fit
        // a double.
        if (!n.value.isEmpty() && (!IsPlainNumber(n.value, n.decimals) || !TryStrToFloatDot(n.value, &value)))
            return QString::fromLatin1(n.key);
    }
    if (!std::isfinite(rotation))
        return QStringLiteral("RT");
    // Trimmed because the macro reads the font number with surrounding blanks removed. Elsewhere
    // FT is a style name and is not tested here.
    if (microStation && !FT.isEmpty() && !IsPlainNumber(FT.trimmed(), false))
        return QStringLiteral("FT");
    return std::nullopt;
}
