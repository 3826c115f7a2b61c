/*
 * Converts between numbers and text without regard to the system locale: the conversions work with
 * a dot, and commas are swapped in or out around them. Writing goes through appendFixed, mostly
 * after RoundToDigit has rounded the value, or through the shortest form in FloatToStrDot. Reading
 * rests on parsePrefix, which accepts a number followed by other text, and on parseWhole, which
 * does not.
 */
#include "common/numbers.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Exact double constants for 10^d, d = -20 .. 20.
constexpr std::array<double, 41> kPowersOfTen = {
    1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10,
    1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,
    1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20};

// The table starts at 10^-20, so d = -2 reads index 18. There is no check here: d must lie within
// -20 .. 20, which RoundToDigit makes sure of.
double powerOfTen(int d)
{
    return kPowersOfTen[std::size_t(d + 20)];
}

// Appends the text of `value` with exactly `decimals` decimals; "-0.00" reads as zero but keeps
// its sign, so such a text loses the "-".
template <typename Float>
void appendFixed(std::string& out, Float value, int decimals)
{
    // NaN and the infinities are written as a bare "0", without decimals.
    if (!std::isfinite(value)) {
        out.push_back('0');
        return;
    }
    // More decimals than any caller asks for would only exhaust memory.
    const int places = std::clamp(decimals, 0, 1000);
    const std::size_t start = out.size();
    std::array<char, 256> small; // written by to_chars before it is read
    auto result = std::to_chars(small.data(), small.data() + small.size(), value,
                                std::chars_format::fixed, places);
    // The small buffer serves ordinary values; 1e300 needs 301 digits before the point and takes
    // the other branch.
    if (result.ec == std::errc()) {
        out.append(small.data(), result.ptr);
    } else {
        // Room for the largest long double written out in full.
        std::string large(5000 + std::size_t(places), '\0');
        result = std::to_chars(large.data(), large.data() + large.size(), value,
                               std::chars_format::fixed, places);
        if (result.ec != std::errc()) {
            out.push_back('0');
            return;
        }
        out.append(large.data(), result.ptr);
    }
    // Only the part from start on is looked at, since out may already hold other text. With 2
    // decimals -0.004 comes out as "-0.00" and ends as "0.00".
    if (out[start] == '-' &&
        std::none_of(out.begin() + std::ptrdiff_t(start), out.end(),
                     [](char c) { return c >= '1' && c <= '9'; }))
        out.erase(start, 1);
}

template <typename Float>
QString fixedText(Float value, int decimals)
{
    std::string text;
    appendFixed(text, value, decimals);
    return QString::fromStdString(text);
}

QString withoutNegativeZero(std::string text)
{
    if (!text.empty() && text.front() == '-' &&
        std::none_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; }))
        text.erase(0, 1);
    return QString::fromStdString(text);
}

// Parses the longest number at the start of `text`; returns the count of characters used.
std::size_t parsePrefix(const std::string& text, double* value)
{
    std::size_t start = 0;
    bool plus = false;
    // from_chars does not take a leading "+", so it is skipped here; the flag then refuses a "-"
    // after it, as in "+-5".
    if (!text.empty() && text[0] == '+') {
        start = 1;
        plus = true;
    }
    // Keeps out words such as "inf" and "nan", which from_chars would read as numbers. "-inf" gets
    // past this test and is refused below as not finite.
    if (start < text.size() && !(std::isdigit(static_cast<unsigned char>(text[start]))
                                 || text[start] == '.' || (text[start] == '-' && !plus)))
        return 0;
    double parsed = 0.0;
    const char* first = text.data() + start;
    const auto result = std::from_chars(first, text.data() + text.size(), parsed);
    // On failure value stays untouched, so the zero that callers put there beforehand stands.
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return 0;
    *value = parsed;
    return std::size_t(result.ptr - text.data());
}

bool parseWhole(const QString& text, double* value)
{
    const std::string s = text.trimmed().toStdString();
    // Needed because parsePrefix uses 0 characters of an empty text, which would equal its size
    // and pass as a number.
    if (s.empty())
        return false;
    double parsed = 0.0;
    if (parsePrefix(s, &parsed) != s.size())
        return false;
    *value = parsed;
    return true;
}

} // namespace

double RoundToDigit(double value, int digit)
{
    if (digit < -20 || digit > 20)
        throw std::invalid_argument("Invalid argument");
    // The rounding mode belongs to the whole thread, so each return below has to restore it.
    const int savedMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double t = value * powerOfTen(-digit);
    // A value too large to scale has no digits at that place to round.
    if (!std::isfinite(t) && std::isfinite(value)) {
        std::fesetround(savedMode);
        return value;
    }
    // Doubles of this size have no fraction left, so skipping the rounding changes nothing.
    if (std::fabs(t) < 18446744073709551616.0)
        t = std::nearbyint(t);
    const double result = t * powerOfTen(digit);
    std::fesetround(savedMode);
    return result;
}

// Takes decimals within -20 .. 20, as RoundToDigit throws beyond that. Negative ones round before
// the point: -2 turns 1234 into "1200".
QString RoundFloatToStr(int decimals, double value)
{
    return fixedText(RoundToDigit(value, -decimals), decimals);
}

// Rounds the exact binary value while writing, without scaling it first. The double 2.675, stored
// slightly below that, gives "2.67" here with 2 decimals but "2.68" from RoundFloatToStr.
QString FloatToStrDec(int decimals, long double value)
{
    return fixedText(value, decimals);
}

void AppendRoundFloatToStr(std::string& out, int decimals, double value)
{
    appendFixed(out, RoundToDigit(value, -decimals), decimals);
}

void AppendFloatToStrDec(std::string& out, int decimals, long double value)
{
    // A value a double holds exactly has the same digits written as a double, many times
    // faster.
    if (const auto d = static_cast<double>(value); static_cast<long double>(d) == value)
        appendFixed(out, d, decimals);
    else
        appendFixed(out, value, decimals);
}

QString FloatToStrDot(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Without a precision to_chars writes the shortest text that reads back as the same double,
    // which may have an exponent: 1e-7 gives "1e-07".
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return withoutNegativeZero(std::string(buffer.data(), result.ptr));
}

QString FloatToStrComma(int decimals, double value)
{
    // Negative decimals ask for the shortest form. Above 20 RoundToDigit would throw, so the
    // digits are written directly.
    QString text;
    if (decimals < 0)
        text = FloatToStrDot(value);
    else if (decimals <= 20)
        text = RoundFloatToStr(decimals, value);
    else
        text = FloatToStrDec(decimals, value);
    text.replace(u'.', u',');
    return text;
}

QString FormatNumber(int decimals, double value, bool decimalSeparatorDot)
{
    QString text = RoundFloatToStr(decimals, value);
    if (!decimalSeparatorDot)
        text.replace(u'.', u',');
    return text;
}

// Reads the number at the start and ignores what follows: "12,5 mm" gives 12.5, and a text that
// starts with no number gives 0.
double StrToFloatDot(const QString& text)
{
    QString s = text.trimmed();
    s.replace(u',', u'.');
    double value = 0.0;
    parsePrefix(s.toStdString(), &value);
    return value;
}

double StrToFloatTolerant(const QString& text)
{
    QString s = text;
    s.replace(u'.', u',');
    // Goes from the end, so that removing a character does not shift those still to be looked at.
    // "R = 12.5 mm" is reduced to "12,5".
    for (auto i = s.size() - 1; i >= 0; --i) {
        const QChar c = s[i];
        const bool keep = (c >= u'0' && c <= u'9') || c == u',' || c == u'-' || c == u'E'
                          || c == u'e';
        if (!keep)
            s.remove(i, 1);
    }
    // An E left over from a word would spoil the number: "Edge 5" has become "Ee5" and must end as
    // "5".
    while (s.startsWith(u'E') || s.startsWith(u'e'))
        s.remove(0, 1);
    if (s.isEmpty())
        return 0.0;
    const auto comma = s.indexOf(u',');
    if (comma >= 0) {
        s[comma] = u'.';
        s.remove(u',');
    }
    double value = 0.0;
    // What is left may still be no number, such as "3-4", and then gives 0.
    return parseWhole(s, &value) ? value : 0.0;
}

int StrToIntTolerant(const QString& text)
{
    // The fraction is cut off towards zero, so "-2.7" gives -2. Values beyond the int range are
    // held at its ends, as converting them would be undefined.
    const double value = std::trunc(StrToFloatTolerant(text));
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return int(value);
}

bool IsNumber(const QString& text)
{
    QString s = text;
    s.replace(u',', u'.');
    double value = 0.0;
    return parseWhole(s, &value);
}

bool TryStrToFloatDot(const QString& text, double* value)
{
    double parsed = 0.0;
    // A comma is not replaced here, so "1,5" is refused, while IsNumber accepts it. On failure
    // value is not written.
    if (!parseWhole(text, &parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

double FloatMod(bool positive, double x, double y)
{
    if (y == 0.0)
        return x;
    // The remainder takes the sign of x: -7 and 5 give -2, which positive turns into 3 by adding
    // y. That shift presumes a y above zero.
    double r = x - y * std::trunc(x / y);
    if (positive && r < 0.0)
        r += y;
    return r;
}
