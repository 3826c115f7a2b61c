/*
 * Turns numbers into LISP text and back with std::to_chars and std::from_chars, which do not
 * depend on the locale. Fixed and scientific output share one helper with a fixed buffer; the
 * callers clamp the precision first and afterwards drop the minus sign of a zero. Angles are
 * brought into one turn before they are converted to their unit. Reading takes the number the text
 * begins with and ignores what follows it.
 */
#include "cadhost/lisp/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace cadhost::lisp {

namespace {

QString charsText(double value, std::chars_format format, int precision)
{
    // Room for the widest fixed text: the largest double has 309 digits before the point, which
    // with a sign, the point and 16 decimals makes 327 characters.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (ec != std::errc()) {
        return QStringLiteral("0");
    }
    return QString::fromLatin1(buffer, static_cast<int>(end - buffer));
}

// A "-" before nothing but zeros goes.
QString withoutNegativeZero(QString text)
{
    // -0.004 with two decimals arrives as "-0.00" and leaves as "0.00"; "-0.01" keeps its sign
    // because of the 1.
    if (text.startsWith(QLatin1Char('-'))) {
        bool zero = true;
        for (const QChar c : text) {
            if (c.isDigit() && c != QLatin1Char('0')) {
                zero = false;
                break;
            }
        }
        if (zero) {
            text.remove(0, 1);
        }
    }
    return text;
}

} // namespace

QString fixedText(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 16);
    return withoutNegativeZero(charsText(value, std::chars_format::fixed, decimals));
}

QString shortestText(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, static_cast<int>(end - buffer));
    // 2 arrives as "2" and gets ".0", so that it still looks like a real and not an integer. Text
    // with an exponent stays as it is, and the "n" catches both "inf" and "nan".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n'))) {
        text += QLatin1String(".0");
    }
    return text;
}

QString distanceText(double value, int mode, int precision)
{
    precision = std::clamp(precision, 0, 16);
    if (mode == 1) {
        QString text = charsText(value, std::chars_format::scientific, precision).toUpper();
        // Two exponent digits at least, as "1.5000E+01".
        const int e = text.indexOf(QLatin1Char('E'));
        if (e >= 0 && text.size() - e == 3) {
            text.insert(e + 2, QLatin1Char('0'));
        }
        return withoutNegativeZero(text);
    }
    return fixedText(value, precision);
}

QString angleText(double radians, int mode, int precision)
{
    const double full = 2.0 * std::numbers::pi;
    // fmod keeps the sign of the angle: -pi/2 stays -pi/2, and the full turn added below makes it
    // 3 pi/2, or 270 degrees.
    double a = std::fmod(radians, full);
    if (a < 0) {
        a += full;
    }
    precision = std::clamp(precision, 0, 8);
    switch (mode) {
    // The precision decides how far the angle is split: 0 gives whole degrees, 1 and 2 add
    // minutes, 3 and 4 add whole seconds, and 5 to 8 give the seconds one to four decimals.
    case 1: {
        double degrees = a * 180.0 / std::numbers::pi;
        if (precision == 0) {
            return QStringLiteral("%1d").arg(std::llround(degrees));
        }
        qint64 d = static_cast<qint64>(degrees);
        double minutes = (degrees - d) * 60.0;
        if (precision <= 2) {
            qint64 m = std::llround(minutes);
            // 29.9999 degrees leaves 59.994 minutes, which round to 60; the carry makes that
            // 30d0'.
            if (m == 60) {
                ++d;
                m = 0;
            }
            return QStringLiteral("%1d%2'").arg(d).arg(m);
        }
        qint64 m = static_cast<qint64>(minutes);
        const double seconds = (minutes - m) * 60.0;
        QString s = precision <= 4 ? QString::number(std::llround(seconds))
                                   : fixedText(seconds, precision - 4);
        return QStringLiteral("%1d%2'%3\"").arg(d).arg(m).arg(s);
    }
    case 2: return fixedText(a * 200.0 / std::numbers::pi, precision) + QLatin1Char('g');
    case 3: return fixedText(a, precision) + QLatin1Char('r');
    default: return fixedText(a * 180.0 / std::numbers::pi, precision);
    }
}

namespace {

// The number at the start of the text, after blanks and a sign; 0 when there is none.
template <class T>
T leadingNumber(const QString& text)
{
    // from_chars skips no blanks and takes no "+", so both are dealt with here. "-12abc" is read
    // as 12 up to the "a" and then negated; with no digits v keeps its 0.
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    const bool negative = begin < end && *begin == '-';
    if (begin < end && (*begin == '-' || *begin == '+')) {
        ++begin;
    }
    T v = 0;
    std::from_chars(begin, end, v);
    return negative ? -v : v;
}

} // namespace

qint64 leadingInteger(const QString& text)
{
    return leadingNumber<qint64>(text);
}

double leadingReal(const QString& text)
{
    return leadingNumber<double>(text);
}

} // namespace cadhost::lisp
