/*
 * Implements the LISP text functions: joining, measuring, slicing, case, search and replacement,
 * wildcard matching, character codes and printing a value to text. The functions read their
 * arguments through Arguments, whose string and integer accessors raise a LispError on a wrong
 * type, and they keep nothing between calls. The table at the end ties them to their LISP names
 * and is handed out as a span.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/printer.h"
#include "cadhost/lisp/wildcard.h"

namespace cadhost::lisp {

namespace {

Value strcatSubr(Interpreter&, Arguments& a)
{
    QString s;
    for (int i = 0; i < a.count(); ++i) {
        s += a.string(i);
    }
    return Value::string(s);
}

Value strlenSubr(Interpreter&, Arguments& a)
{
    qint64 n = 0;
    for (int i = 0; i < a.count(); ++i) {
        n += a.string(i).size();
    }
    return Value::integer(n);
}

// LISP positions count from 1 and QString::mid from 0, hence start - 1: (substr "abcdef" 2 3)
// becomes mid(1, 3) and gives "bcd". A start past the end gives an empty string, not an error.
Value substrSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 3);
    const QString& s = a.string(0);
    const qint64 start = a.integer(1);
    if (start < 1) {
        throw LispError(QStringLiteral("błędna wartość argumentu: dodatnia: %1").arg(start));
    }
    // A missing argument reads as nil, so leaving the length out and passing nil both mean "to the
    // end", which mid takes as -1. A length of 0 is accepted and gives "".
    const bool limited = a[2].isTrue();
    const qint64 length = limited ? a.integer(2) : -1;
    if (limited && length < 0) {
        throw LispError(QStringLiteral("błędna wartość argumentu: nieujemna: %1").arg(length));
    }
    return Value::string(s.mid(start - 1, length));
}

Value strcaseSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 2);
    return Value::string(a[1].isTrue() ? a.string(0).toLower() : a.string(0).toUpper());
}

// The first occurrence of the pattern from start (0-based) replaced.
Value stringSubstSubr(Interpreter&, Arguments& a)
{
    a.expect(3, 4);
    // The order is new text, pattern, subject: "x", "a", "banana" gives "bxnana". Without a match
    // the subject comes back unchanged.
    QString s = a.string(2);
    const QString& pattern = a.string(1);
    const qint64 start = a.has(3) ? a.integer(3) : 0;
    const qsizetype at = s.indexOf(pattern, start);
    if (at >= 0) {
        s.replace(at, pattern.size(), a.string(0));
    }
    return Value::string(s);
}

// The result is 0-based, unlike SUBSTR's positions: "na" in "banana" gives 2, where SUBSTR needs
// 3. A match at the very start is 0, which differs from the nil of no match.
Value stringSearchSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 3);
    const qsizetype at = a.string(1).indexOf(a.string(0), a.has(2) ? a.integer(2) : 0);
    return at < 0 ? Value() : Value::integer(at);
}

Value wcmatchSubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 2);
    return in.boolean(wildcardMatch(a.string(0), a.string(1)));
}

Value chrSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    return Value::string(QString(QChar(static_cast<char16_t>(a.integer(0)))));
}

// Gives the first UTF-16 unit only, and 0 for an empty string, which has no first character to
// read.
Value asciiSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    const QString& s = a.string(0);
    return Value::integer(s.isEmpty() ? 0 : s[0].unicode());
}

// Serves two table entries; the name it was called under decides the flag given to printedForm, so
// renaming the PRIN1 entry means changing this comparison too.
Value printToStringSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    return Value::string(printedForm(a[0], QByteArray(a.function()) == "VL-PRIN1-TO-STRING"));
}

// The interpreter stores pointers to the entries it registers, so they need static storage.
const Builtin stringsTable[] = {
    {"STRCAT", strcatSubr},
    {"STRLEN", strlenSubr},
    {"SUBSTR", substrSubr},
    {"STRCASE", strcaseSubr},
    {"VL-STRING-SUBST", stringSubstSubr},
    {"VL-STRING-SEARCH", stringSearchSubr},
    {"WCMATCH", wcmatchSubr},
    {"CHR", chrSubr},
    {"ASCII", asciiSubr},
    {"VL-PRINC-TO-STRING", printToStringSubr},
    {"VL-PRIN1-TO-STRING", printToStringSubr},
};

} // namespace

std::span<const Builtin> stringBuiltins()
{
    return stringsTable;
}

} // namespace cadhost::lisp
