/*
 * Reads numbers and words out of a text under the control of a small format. Sscanf moves one
 * position through the format and one through the text, and for each target cuts out the longest
 * run of characters its directive accepts. Store then converts that run to the target's type. The
 * first failure ends the scan, and targets filled before it keep their values.
 */
#include "common/scanf.h"

#include "common/numbers.h"

#include <charconv>
#include <string>

namespace {

// Signs are accepted anywhere in the run, so "5-3" is cut out whole and then refused by
// parseInteger, not split into two numbers.
bool isIntegerChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}

bool isRealChar(QChar c)
{
    return isIntegerChar(c) || c == u'.' || c == u'E' || c == u'e';
}

bool isTextChar(QChar c)
{
    return c != u' ';
}

// One optional sign and digits, within 32 bits.
bool parseInteger(const QString& run, int* value)
{
    const std::string s = run.toStdString();
    const std::size_t digitsStart = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    // Refuses an empty run and a lone sign, which also makes reading s[0] below valid.
    if (digitsStart == s.size())
        return false;
    for (std::size_t i = digitsStart; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    // std::from_chars understands a leading minus but not a plus, so the plus is skipped.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const char* last = s.data() + s.size();
    const auto result = std::from_chars(first, last, *value);
    // 2147483648 fails here with a range error, and the target keeps its old value.
    return result.ec == std::errc() && result.ptr == last;
}

// Visitor with one overload for each target type. It returns false when the target is null, the
// directive does not suit the type or the run does not convert.
struct Store
{
    QChar directive;
    const QString& run;

    bool operator()(int* target) const
    {
        return target && directive == u'd' && parseInteger(run, target);
    }
    bool operator()(double* target) const
    {
        long double value = 0;
        if (!target || !real(&value))
            return false;
        *target = double(value);
        return true;
    }
    bool operator()(long double* target) const { return target && real(target); }
    bool operator()(QString* target) const
    {
        if (!target || directive != u's')
            return false;
        *target = run;
        return true;
    }

    // Shared by both real types. "%d" still demands a whole number within int, even for a real
    // target.
    bool real(long double* target) const
    {
        if (directive == u'd') {
            int value = 0;
            if (!parseInteger(run, &value))
                return false;
            *target = value;
            return true;
        }
        double value = 0.0;
        if (directive != u'f' || !TryStrToFloatDot(run, &value))
            return false;
        *target = value;
        return true;
    }
};

} // namespace

int Sscanf(const QString& text, const QString& format, std::initializer_list<ScanTarget> targets)
{
    int count = 0;
    qsizetype t = 0;
    qsizetype f = 0;
    for (const ScanTarget& target : targets) {
        QChar directive;
        while (directive.isNull()) {
            while (f < format.size() && format[f] == u' ')
                ++f;
            // Keeps format[f + 1] below within range. The sizes are signed, so an empty format
            // gives -1 and returns at once.
            if (f >= format.size() - 1)
                return count;
            const QChar c = format[f];
            if (c == u'%') {
                const QChar d = format[f + 1];
                if (d != u'd' && d != u'f' && d != u's')
                    return count;
                directive = d;
                f += 2;
                continue;
            }
            ++f;
            while (t < text.size() && text[t] != c)
                ++t;
            // Steps past the character found. For "5N" with "%dN%d" this reaches the end of the
            // text, and the result is 1.
            if (++t >= text.size())
                return count;
        }
        while (t < text.size() && text[t] == u' ')
            ++t;
        const auto accepts = directive == u'd'   ? isIntegerChar
                             : directive == u'f' ? isRealChar
                                                 : isTextChar;
        const qsizetype start = t;
        // The run is greedy: "%s" stops only at a blank, so on "aN3" the format "%sN%d" stores
        // "aN3" and finds no number after it.
        while (t < text.size() && accepts(text[t]))
            ++t;
        const QString run = text.mid(start, t - start);
        if (run.isEmpty() || !std::visit(Store{directive, run}, target))
            return count;
        ++count;
    }
    return count;
}
