/*
 * Independent helpers for texts and values: replacing Polish letters, splitting lines, counting up
 * a number within a text, matching a colour to a palette, finding extremes and cutting off a
 * bracketed note. None of them relies on another's result or on a particular order of calls.
 */
#include "common/textvalues.h"

#include "common/numbers.h"

#include <cmath>

namespace {

QString integerText(double value)
{
    // Below this limit a double holds whole numbers exactly and the value fits a qint64; larger
    // ones are left to FloatToStrDot().
    return std::fabs(value) < 9e15 ? QString::number(qint64(value)) : FloatToStrDot(value);
}

} // namespace

QString PolishToAscii(const QString& text)
{
    static const QString from = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString to = QStringLiteral("acelnoszzACELNOSZZ");
    QString out = text;
    for (QChar& c : out) {
        const auto i = from.indexOf(c);
        if (i >= 0)
            c = to[i];
    }
    return out;
}

QStringList TextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // CR LF counts as one break, while two breaks in a row give an empty line: "a\r\n\nb"
        // becomes "a", "", "b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A break at the very end adds no empty line: "a\n" gives only "a", and an empty text gives an
    // empty list.
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

QString IncNumberInText(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("1");
    qsizetype prefixLength = 0;
    // Leading E letters are set aside before the number is parsed and put back afterwards, so "E5"
    // becomes "E6".
    while (prefixLength < text.size()
           && (text[prefixLength] == u'E' || text[prefixLength] == u'e'))
        ++prefixLength;
    const QString prefix = text.left(prefixLength);
    QString rest = text.mid(prefixLength);

    double plain = 0.0;
    if (TryStrToFloatDot(rest, &plain)) {
        rest = integerText(RoundToDigit(plain, 0) + 1.0);
    } else {
        const double value = StrToFloatTolerant(rest);
        if (value > 0 && value == std::trunc(value)) {
            const QString number = integerText(value);
            // Only the first occurrence of the digits is replaced, and the text around them stays.
            // If the value is not spelled this way in the text, rest is unchanged and the check at
            // the end appends the "2".
            const auto at = rest.indexOf(number);
            if (at >= 0)
                rest.replace(at, number.size(), integerText(value + 1.0));
        } else {
            rest += u'2';
        }
    }
    QString result = prefix + rest;
    // Ensures that the result differs from the input.
    if (result == text)
        result += u'2';
    return result;
}

WinColor NearestPaletteColor(WinColor color, const QList<WinColor>& palette, int& index)
{
    auto channel = [](WinColor c, int shift) { return int((c >> shift) & 0xff); };
    // The largest possible distance, black to white, is 3 * 255 * 255 = 195075, so the first
    // palette entry beats this start value and index stays -1 only for an empty palette.
    qint64 best = 16777216; // distances this large never win
    index = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const qint64 dr = channel(color, 0) - channel(palette[i], 0);
        const qint64 dg = channel(color, 8) - channel(palette[i], 8);
        const qint64 db = channel(color, 16) - channel(palette[i], 16);
        const qint64 distance = dr * dr + dg * dg + db * db;
        // The strict comparison lets the earlier entry win a tie.
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    // The 0 for an empty palette is also a possible colour; index tells the two apart.
    return index >= 0 ? palette[index] : 0;
}

QVariant MinOfVariants(const QVariantList& values)
{
    QVariant best;
    for (const QVariant& v : values) {
        // Values that cannot be compared give Unordered, so the earlier one stays. An empty list
        // returns an invalid QVariant.
        if (!best.isValid() || QVariant::compare(v, best) == QPartialOrdering::Less)
            best = v;
    }
    return best;
}

QVariant MaxOfVariants(const QVariantList& values)
{
    QVariant best;
    for (const QVariant& v : values) {
        if (!best.isValid() || QVariant::compare(v, best) == QPartialOrdering::Greater)
            best = v;
    }
    return best;
}

double MinOfDoubles(const std::vector<double>& values)
{
    // An empty list gives 0.0, which looks the same as a real minimum of 0.
    if (values.empty())
        return 0.0;
    double best = values.front();
    for (const double v : values)
        best = std::min(best, v);
    return best;
}

double MaxOfDoubles(const std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    double best = values.front();
    for (const double v : values)
        best = std::max(best, v);
    return best;
}

QString TextBeforeNote(const QString& text)
{
    QString value = text;
    const qsizetype spaced = value.indexOf(QLatin1String(" ("));
    // Testing for > 0 keeps a text that starts with the bracket whole. This first cut also takes
    // the blank before the bracket: "12.5 (x)" becomes "12.5".
    if (spaced > 0)
        value.truncate(spaced);
    // Catches a bracket with no blank before it, also one left by the first cut: "12(a) (b)"
    // becomes "12(a)" and then "12".
    const qsizetype bracket = value.indexOf(u'(');
    if (bracket > 0)
        value.truncate(bracket);
    return value;
}
