/*
 * Holds the built-in functions of the Basic language in one hash table, keyed by lower-case name,
 * with the least and greatest argument count and the code to run. A caller asks whether a name is
 * built in and takes that many arguments, then calls it with the values; the machine comes along
 * for functions that need its files, its error state or its text comparison. Arguments out of
 * range are thrown as a BasicError. The number formatter behind Format can also be called by
 * itself.
 */
#include "cadhost/basic/basicbuiltins.h"

#include "cadhost/basic/basicerror.h"
#include "cadhost/basic/basicmachine.h"

#include "platform/codepage.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace cadhost::basic {

namespace {

using Values = std::vector<Value>;
using Function = std::function<Value(Machine&, const Values&)>;

// Both bounds are inclusive. The functions index their arguments without testing, so the count
// must have been checked against these bounds before run is called.
struct Builtin
{
    int least;
    int most;
    Function run;
};

BasicError illegal()
{
    return BasicError(IllegalCall, QStringLiteral("Nieprawidłowe wywołanie funkcji"));
}

// Shared check for lengths. Zero is allowed; a negative number is thrown out here because Qt's
// left, right and mid would take it to mean the whole text.
int count(const Value& v)
{
    const qint64 n = v.toLong();
    if (n < 0) {
        throw illegal();
    }
    return static_cast<int>(n);
}

// Val: the number at the start of the text; blanks are skipped, as the language does.
double leadingNumber(const QString& text)
{
    QString t = text;
    // Blanks inside the number go too, so "1 2 3abc" reads as 123.
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        qsizetype end = 2;
        // The limit of 10 allows eight hex digits after the prefix; a ninth is ignored. "&HFF"
        // gives 255, and a prefix without digits fails to convert and gives 0.
        while (end < t.size() && end < 10 && QStringLiteral("0123456789abcdefABCDEF").contains(t[end])) {
            ++end;
        }
        bool ok = false;
        const qint64 n = t.mid(2, end - 2).toLongLong(&ok, 16);
        return ok ? static_cast<double>(n) : 0.0;
    }
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('+') || t[end] == QLatin1Char('-'))) {
        ++end;
    }
    while (end < t.size() && t[end].isDigit()) {
        ++end;
    }
    if (end < t.size() && t[end] == QLatin1Char('.')) {
        ++end;
        while (end < t.size() && t[end].isDigit()) {
            ++end;
        }
    }
    if (end < t.size() && (t[end].toUpper() == QLatin1Char('E') || t[end].toUpper() == QLatin1Char('D'))) {
        // The exponent is tried with a second index and accepted only if a digit follows, so
        // "1.5E+" still gives 1.5. D is an exponent letter as well: "1D3" becomes "1e3", which is
        // 1000.
        qsizetype e = end + 1;
        if (e < t.size() && (t[e] == QLatin1Char('+') || t[e] == QLatin1Char('-'))) {
            ++e;
        }
        if (e < t.size() && t[e].isDigit()) {
            while (e < t.size() && t[e].isDigit()) {
                ++e;
            }
            end = e;
        }
    }
    QString number = t.left(end);
    number.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double d = number.toDouble(&ok);
    // Text that starts with no number, such as "abc" or "-", fails to convert and counts as 0, as
    // does a number too large for a double.
    return ok && std::isfinite(d) ? d : 0.0;
}

// Keeps infinity and NaN from becoming values: an Exp that overflows ends as an illegal call.
Value numberResult(double d)
{
    if (!std::isfinite(d)) {
        throw illegal();
    }
    return Value::real(d);
}

// Keeps whole-number types whole, so Abs of an Integer is an Integer again. Any other type comes
// back as a real.
Value sameKind(const Value& of, double d)
{
    switch (of.type()) {
    case Value::Type::Integer: return Value::integer(static_cast<qint64>(d));
    case Value::Type::Long: return Value::longValue(static_cast<qint64>(d));
    default: return numberResult(d);
    }
}

const QHash<QString, Builtin>& builtins()
{
    // Built once, on the first call; later calls return the same table. The helpers capture t by
    // reference, which works because they run only while the table is being built, whereas f is
    // copied into the stored function.
    static const QHash<QString, Builtin> table = [] {
        QHash<QString, Builtin> t;
        auto one = [&t](const char* name, std::function<Value(const Value&)> f) {
            t.insert(QLatin1String(name),
                     {1, 1, [f](Machine&, const Values& a) { return f(a[0]); }});
        };
        // The parameter type picks the double overload of std::sin and the others, which could not
        // be deduced otherwise.
        auto real = [&one](const char* name, double (*f)(double)) {
            one(name, [f](const Value& v) { return numberResult(f(v.toDouble())); });
        };
        one("str", [](const Value& v) {
            const double d = v.toDouble();
            // The blank stands where a minus sign would be: 5 gives " 5" and -5 gives "-5".
            return Value::text((d >= 0 ? QStringLiteral(" ") : QString()) + numberText(d));
        });
        one("val", [](const Value& v) { return Value::real(leadingNumber(v.toText())); });
        one("chr", [](const Value& v) {
            const int code = v.toInteger();
            if (code < 0 || code > 255) {
                throw illegal();
            }
            // The CAD's texts are 8-bit, code page 1250: Chr$(34) is the double quote.
            return Value::text(platform::fromCp1250(QByteArray(1, static_cast<char>(code))));
        });
        one("asc", [](const Value& v) {
            const QString s = v.toText();
            if (s.isEmpty()) {
                throw illegal();
            }
            // The cast keeps codes above 127 positive, matching the 0 to 255 that Chr accepts.
            return Value::integer(static_cast<unsigned char>(platform::toCp1250(s.left(1)).at(0)));
        });
        one("len", [](const Value& v) {
            return Value::longValue(static_cast<qint64>(v.toText().size()));
        });
        one("trim", [](const Value& v) { return Value::text(v.toText().trimmed()); });
        one("ltrim", [](const Value& v) {
            QString s = v.toText();
            qsizetype i = 0;
            while (i < s.size() && s[i] == QLatin1Char(' ')) {
                ++i;
            }
            return Value::text(s.mid(i));
        });
        one("rtrim", [](const Value& v) {
            QString s = v.toText();
            while (s.endsWith(QLatin1Char(' '))) {
                s.chop(1);
            }
            return Value::text(s);
        });
        one("ucase", [](const Value& v) { return Value::text(v.toText().toUpper()); });
        one("lcase", [](const Value& v) { return Value::text(v.toText().toLower()); });
        one("space", [](const Value& v) { return Value::text(QString(count(v), QLatin1Char(' '))); });
        // Int rounds down and Fix rounds towards zero: -2.5 gives -3 and -2.
        one("int", [](const Value& v) { return sameKind(v, std::floor(v.toDouble())); });
        one("fix", [](const Value& v) { return sameKind(v, std::trunc(v.toDouble())); });
        one("abs", [](const Value& v) { return sameKind(v, std::fabs(v.toDouble())); });
        one("sgn", [](const Value& v) {
            const double d = v.toDouble();
            return Value::integer(d > 0 ? 1 : d < 0 ? -1 : 0);
        });
        one("sqr", [](const Value& v) {
            // Tested beforehand because the result does not pass through numberResult; the root of
            // a negative number would be NaN. Log has the same kind of test and refuses zero too.
            if (v.toDouble() < 0) {
                throw illegal();
            }
            return Value::real(std::sqrt(v.toDouble()));
        });
        real("sin", std::sin);
        real("cos", std::cos);
        real("tan", std::tan);
        real("atn", std::atan);
        real("exp", std::exp);
        one("log", [](const Value& v) {
            if (v.toDouble() <= 0) {
                throw illegal();
            }
            return Value::real(std::log(v.toDouble()));
        });
        one("cint", [](const Value& v) { return Value::integer(v.toInteger()); });
        one("clng", [](const Value& v) { return Value::longValue(v.toLong()); });
        one("cdbl", [](const Value& v) { return Value::real(v.toDouble()); });
        one("csng", [](const Value& v) { return Value::real(v.toDouble()); });
        one("cstr", [](const Value& v) { return Value::text(v.toText()); });
        one("cbool", [](const Value& v) { return Value::boolean(v.toBool()); });
        // Goes through 32 unsigned bits, so a negative number shows its two's complement: -1 gives
        // FFFFFFFF. Oct does the same in base 8.
        one("hex", [](const Value& v) {
            return Value::text(
                QString::number(static_cast<quint32>(static_cast<qint32>(v.toLong())), 16).toUpper());
        });
        one("oct", [](const Value& v) {
            return Value::text(
                QString::number(static_cast<quint32>(static_cast<qint32>(v.toLong())), 8));
        });
        one("isnumeric", [](const Value& v) {
            double d = 0.0;
            return Value::boolean(v.isNumeric() || (v.isText() && parseNumber(v.toText(), &d)));
        });
        one("isempty", [](const Value& v) { return Value::boolean(v.type() == Value::Type::Empty); });
        t.insert(QStringLiteral("mid"), {2, 3, [](Machine&, const Values& a) {
                     const QString s = a[0].toText();
                     const qint64 start = a[1].toLong();
                     if (start < 1) {
                         throw illegal();
                     }
                     // Without a third argument, -1 makes QString::mid take the rest of the text.
                     // Positions count from 1, so Mid("abcd", 2, 2) gives "bc"; a start past the
                     // end gives an empty text.
                     const qsizetype length = a.size() > 2 ? count(a[2]) : -1;
                     return Value::text(s.mid(static_cast<qsizetype>(start - 1), length));
                 }});
        t.insert(QStringLiteral("left"), {2, 2, [](Machine&, const Values& a) {
                     return Value::text(a[0].toText().left(count(a[1])));
                 }});
        t.insert(QStringLiteral("right"), {2, 2, [](Machine&, const Values& a) {
                     return Value::text(a[0].toText().right(count(a[1])));
                 }});
        t.insert(QStringLiteral("instr"), {2, 3, [](Machine& machine, const Values& a) {
                     // InStr(text, part) or InStr(start, text, part)
                     const bool withStart = a.size() == 3;
                     const qint64 start = withStart ? a[0].toLong() : 1;
                     if (start < 1) {
                         throw illegal();
                     }
                     const QString s = a[withStart ? 1 : 0].toText();
                     const QString part = a[withStart ? 2 : 1].toText();
                     // The position just past the end may still be searched; anything further
                     // counts as not found. Below, indexOf gives -1 for no match, so adding 1
                     // yields 0 for that and a position counted from 1 for a hit.
                     if (start > s.size() + 1) {
                         return Value::longValue(0);
                     }
                     return Value::longValue(
                         s.indexOf(part, static_cast<qsizetype>(start - 1), machine.texts()) + 1);
                 }});
        t.insert(QStringLiteral("string"), {2, 2, [](Machine&, const Values& a) {
                     // Text supplies its first character and must not be empty; a number is used
                     // directly as a UTF-16 code unit.
                     const QChar c = a[1].isText() ? (a[1].toText().isEmpty() ? throw illegal() : a[1].toText().at(0))
                                                   : QChar(static_cast<char16_t>(a[1].toInteger()));
                     return Value::text(QString(count(a[0]), c));
                 }});
        t.insert(QStringLiteral("format"), {1, 2, [](Machine&, const Values& a) {
                     double d = 0.0;
                     // The parsed number serves only as a test here. Text that is not a number
                     // comes back unchanged, whatever the pattern.
                     if (a[0].isText() && !parseNumber(a[0].toText(), &d)) {
                         return Value::text(a[0].toText());
                     }
                     return Value::text(formatNumber(a[0].toDouble(),
                                                     a.size() > 1 ? a[1].toText() : QString()));
                 }});
        t.insert(QStringLiteral("eof"), {1, 1, [](Machine& m, const Values& a) {
                     return Value::boolean(m.files().atEnd(a[0].toInteger()));
                 }});
        // LBound and UBound take the array itself: the machine answers them.
        for (const char* bound : {"lbound", "ubound"}) {
            // The entries make both names known together with their argument counts; running one
            // through the table ends as an illegal call.
            t.insert(QLatin1String(bound),
                     {1, 2, [](Machine&, const Values&) -> Value { throw illegal(); }});
        }
        // FileExists(name): True for a file, False for a folder or nothing there (also a file
        // where macros may not look).
        t.insert(QStringLiteral("fileexists"), {1, 1, [](Machine& m, const Values& a) {
                     try {
                         // An empty path and a BasicError from the lookup both turn into False, so
                         // a macro can ask without handling an error.
                         const QString path = m.reachableFile(a[0].toText());
                         return Value::boolean(!path.isEmpty() && QFileInfo(path).isFile());
                     } catch (const BasicError&) {
                         return Value::boolean(false);
                     }
                 }});
        t.insert(QStringLiteral("err"), {0, 0, [](Machine& m, const Values&) {
                     return Value::integer(m.errorNumber());
                 }});
        t.insert(QStringLiteral("error"), {0, 1, [](Machine& m, const Values& a) {
                     if (a.empty()) {
                         return Value::text(m.errorText());
                     }
                     // Only the number of the current error has a text here; any other number
                     // gives an empty one.
                     return Value::text(a[0].toLong() == m.errorNumber() ? m.errorText()
                                                                         : QString());
                 }});
        return t;
    }();
    return table;
}

// Puts a comma where the digits still to come are a multiple of three: "1234567" gets one before
// index 1 and one before index 4 and becomes "1,234,567". The test for i > 0 keeps "123" from
// starting with a comma. Expects bare digits, without sign or point.
QString groupThousands(const QString& digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += QLatin1Char(',');
        }
        out += digits[i];
    }
    return out;
}

} // namespace

// The comparison is exact and the keys are lower case, so names have to arrive in lower case.
bool isBuiltin(const QString& name)
{
    return builtins().contains(name);
}

bool builtinTakes(const QString& name, int n)
{
    const auto it = builtins().constFind(name);
    return it != builtins().cend() && n >= it->least && n <= it->most;
}

// Checks neither the name nor the count. Call it only after isBuiltin and builtinTakes have
// agreed; an unknown name would yield an empty function.
Value callBuiltin(Machine& machine, const QString& name, const std::vector<Value>& arguments)
{
    const Builtin& b = builtins()[name];
    return b.run(machine, arguments);
}

// Handles the named formats first, then reduces a pattern to counts: places required and optional
// after the point, least digits before it, and whether to group. With "#,##0.00", which is also
// what Standard uses, 1234.5 becomes "1234.50" and then "1,234.50".
QString formatNumber(double value, const QString& pattern)
{
    const QString named = pattern.toLower();
    if (pattern.isEmpty() || named == QLatin1String("general number")) {
        return numberText(value);
    }
    if (named == QLatin1String("fixed")) {
        return QString::number(value, 'f', 2);
    }
    if (named == QLatin1String("standard")) {
        return formatNumber(value, QStringLiteral("#,##0.00"));
    }
    if (named == QLatin1String("percent")) {
        return QString::number(value * 100.0, 'f', 2) + QLatin1Char('%');
    }
    // Only the first section of a pattern of sections counts.
    const QString p = pattern.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = p.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? p : p.left(point);
    const QString fraction = point < 0 ? QString() : p.mid(point + 1);
    int required = 0;
    int optional = 0;
    for (const QChar c : fraction) {
        if (c == QLatin1Char('0')) {
            // A # followed by a 0 has to be printed too, so the optional places gathered so far
            // become required: ".#0" needs two places, ".0#" needs one and allows another.
            required += 1 + optional;
            optional = 0;
        } else if (c == QLatin1Char('#')) {
            ++optional;
        }
    }
    const int decimals = std::min(required + optional, 15);
    const bool thousands = whole.contains(QLatin1Char(','));
    const int minimumWhole = static_cast<int>(whole.count(QLatin1Char('0')));
    // Works on the absolute value; the sign is settled at the end. The number is rounded to the
    // most places allowed, then zeros beyond the required ones are cut: with "0.0##", 2.5 becomes
    // "2.500" and then "2.5".
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    QString wholeDigits = digits.section(QLatin1Char('.'), 0, 0);
    QString fractionDigits = digits.section(QLatin1Char('.'), 1, 1);
    while (fractionDigits.size() > required && fractionDigits.endsWith(QLatin1Char('0'))) {
        fractionDigits.chop(1);
    }
    // Without a 0 before the point, a whole part of zero disappears: 0.5 with "#.00" gives ".50".
    if (wholeDigits == QLatin1String("0") && minimumWhole == 0) {
        wholeDigits.clear();
    }
    while (wholeDigits.size() < minimumWhole) {
        wholeDigits.prepend(QLatin1Char('0'));
    }
    if (thousands) {
        // Grouping follows the padding so that added zeros are grouped as well: 12 with "0,000"
        // becomes "0012" and then "0,012".
        wholeDigits = groupThousands(wholeDigits);
    }
    // Literal characters before the first digit place and after the last are kept.
    static const QString places = QStringLiteral("0#,.");
    qsizetype first = 0;
    while (first < p.size() && !places.contains(p[first])) {
        ++first;
    }
    qsizetype last = p.size();
    while (last > first && !places.contains(p[last - 1])) {
        --last;
    }
    QString number = wholeDigits;
    if (!fractionDigits.isEmpty()) {
        number += QLatin1Char('.') + fractionDigits;
    } else if (point >= 0 && required == 0 && optional == 0) {
        // A pattern with a bare point and no places after it keeps the point: 5 with "0." gives
        // "5.".
        number += QLatin1Char('.');
    }
    // A value that rounds to zero loses its sign: -0.001 with "0.00" gives "0.00", since no digit
    // from 1 to 9 is left. The minus goes after the literal prefix, so -5 with "$0.00" gives
    // "$-5.00".
    const bool negative = value < 0 && number.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return p.left(first) + (negative ? QStringLiteral("-") : QString()) + number + p.mid(last);
}

} // namespace cadhost::basic
