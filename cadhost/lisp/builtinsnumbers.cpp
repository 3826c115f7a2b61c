/*
 * Implements arithmetic, comparison and the conversions between numbers and text for LISP. The
 * four operations and rem work in integers while every argument is one and cut the result to 32
 * bits; a single real turns the whole calculation into doubles. Functions that serve several LISP
 * names pick the operation from a.function(). For rtos and angtos, a mode or precision that is
 * left out comes from drawing variables.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/numbertext.h"

#include "cadhost/drawing/drawing.h"

#include <cmath>
#include <numbers>

namespace cadhost::lisp {

namespace {

// LISP integers are 32 bits wide and wrap.
Value wrapped(qint64 v)
{
    // The unsigned cast keeps the low 32 bits and the signed one reads them with their sign:
    // 2147483648 becomes -2147483648.
    return Value::integer(static_cast<qint32>(static_cast<quint32>(v)));
}

// True for no arguments at all, so (+) gives the integer 0 and (*) the integer 1.
bool allIntegers(const Arguments& a)
{
    for (const Value& v : a.values()) {
        if (v.type() != Value::Type::Integer) {
            return false;
        }
    }
    return true;
}

void checkNumbers(const Arguments& a)
{
    for (int i = 0; i < a.count(); ++i) {
        // Called only for its type check. Doing this first lets the callers read v.number()
        // directly and reports a wrong type before anything is calculated.
        a.number(i);
    }
}

Value plusSubr(Interpreter&, Arguments& a)
{
    checkNumbers(a);
    if (allIntegers(a)) {
        qint64 s = 0;
        for (const Value& v : a.values()) {
            // Cutting at every step leaves the same low bits as cutting once at the end, and it
            // keeps the running sum from outgrowing 64 bits however many arguments there are.
            s = static_cast<qint32>(static_cast<quint32>(s + v.integerValue()));
        }
        return wrapped(s);
    }
    double s = 0;
    for (const Value& v : a.values()) {
        s += v.number();
    }
    return Value::real(s);
}

Value timesSubr(Interpreter&, Arguments& a)
{
    checkNumbers(a);
    if (allIntegers(a)) {
        qint64 p = 1;
        for (const Value& v : a.values()) {
            // Cut at each step as in plusSubr; here it matters sooner, since a few large factors
            // would overflow 64 bits.
            p = static_cast<qint32>(static_cast<quint32>(p * v.integerValue()));
        }
        return wrapped(p);
    }
    double p = 1;
    for (const Value& v : a.values()) {
        p *= v.number();
    }
    return Value::real(p);
}

Value minusSubr(Interpreter&, Arguments& a)
{
    checkNumbers(a);
    if (a.count() == 0) {
        return Value::integer(0);
    }
    if (allIntegers(a)) {
        // A lone argument is negated, so (- 5) is -5, while (- 10 3 2) starts from 10 and gives 5.
        qint64 r = a.count() == 1 ? -a.integer(0) : a.integer(0);
        for (int i = 1; i < a.count(); ++i) {
            r = static_cast<qint32>(static_cast<quint32>(r - a.integer(i)));
        }
        return wrapped(r);
    }
    double r = a.count() == 1 ? -a.number(0) : a.number(0);
    for (int i = 1; i < a.count(); ++i) {
        r -= a.number(i);
    }
    return Value::real(r);
}

Value divideSubr(Interpreter&, Arguments& a)
{
    checkNumbers(a);
    if (a.count() == 0) {
        return Value::integer(0);
    }
    // Decided once for all arguments: (/ 7 2) truncates to 3, but (/ 7 2 2.0) is 1.75 because the
    // real at the end makes the first division real too.
    const bool integers = allIntegers(a);
    qint64 ri = integers ? a.integer(0) : 0;
    double rd = a.number(0);
    for (int i = 1; i < a.count(); ++i) {
        // Must come before the division, since integer division by zero is undefined in C++. The
        // first argument is not tested, as it is only divided.
        if (a.number(i) == 0) {
            throw LispError(QStringLiteral("dzielenie przez zero"));
        }
        if (integers) {
            ri /= a.integer(i);
        } else {
            rd /= a.number(i);
        }
    }
    return integers ? wrapped(ri) : Value::real(rd);
}

Value incrementSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    // The table gives this function just two names, so anything but "1+" means "1-".
    const int by = QByteArray(a.function()) == "1+" ? 1 : -1;
    if (a[0].type() == Value::Type::Integer) {
        // The sum is made in 64 bits and then wrapped: 2147483647 plus 1 gives -2147483648.
        return wrapped(a.integer(0) + by);
    }
    return Value::real(a.number(0) + by);
}

Value absSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    if (a[0].type() == Value::Type::Integer) {
        return wrapped(std::abs(a.integer(0)));
    }
    return Value::real(std::abs(a.number(0)));
}

Value fixSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. The range is tested after that, so
    // 2147483647.5 still becomes an integer.
    const double v = std::trunc(a.number(0));
    if (v < -2147483648.0 || v > 2147483647.0) {
        return Value::real(v); // beyond an integer fix keeps the real
    }
    return Value::integer(static_cast<qint64>(v));
}

Value floatSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    return Value::real(a.number(0));
}

Value remSubr(Interpreter&, Arguments& a)
{
    a.expect(1, -1);
    checkNumbers(a);
    if (allIntegers(a)) {
        qint64 r = a.integer(0);
        for (int i = 1; i < a.count(); ++i) {
            if (a.integer(i) == 0) {
                throw LispError(QStringLiteral("dzielenie przez zero"));
            }
            // Works from left to right: (rem 17 10 4) gives 7, then 3. The result takes the sign
            // of the dividend, so (rem -7 3) is -1; std::fmod below follows the same rule.
            r %= a.integer(i);
        }
        return wrapped(r);
    }
    double r = a.number(0);
    for (int i = 1; i < a.count(); ++i) {
        if (a.number(i) == 0) {
            throw LispError(QStringLiteral("dzielenie przez zero"));
        }
        r = std::fmod(r, a.number(i));
    }
    return Value::real(r);
}

Value extremeSubr(Interpreter&, Arguments& a)
{
    a.expect(1, -1);
    checkNumbers(a);
    const bool maximum = QByteArray(a.function()) == "MAX";
    // Keeps the index of the best argument, so that an all-integer call can return the argument
    // itself. With a real among them the result is real: (max 1 2.0 3) gives 3.0.
    int best = 0;
    for (int i = 1; i < a.count(); ++i) {
        if (maximum ? a.number(i) > a.number(best) : a.number(i) < a.number(best)) {
            best = i;
        }
    }
    return allIntegers(a) ? a[best] : Value::real(a.number(best));
}

Value mathSubr(Interpreter&, Arguments& a)
{
    const QByteArray name(a.function());
    // Handled first because it alone may take two arguments. They go to atan2 as y and x, so the
    // signs choose the quadrant: (atan 1 -1) is three quarters of pi.
    if (name == "ATAN") {
        a.expect(1, 2);
        return Value::real(a.has(1) ? std::atan2(a.number(0), a.number(1))
                                    : std::atan(a.number(0)));
    }
    a.expect(1, 1);
    const double x = a.number(0);
    if (name == "SQRT") {
        if (x < 0) {
            throw LispError(QStringLiteral("błąd funkcji: sqrt %1").arg(x));
        }
        return Value::real(std::sqrt(x));
    }
    return Value::real(name == "SIN" ? std::sin(x) : std::cos(x));
}

Value logicSubr(Interpreter&, Arguments& a)
{
    const bool orOp = QByteArray(a.function()) == "LOGIOR";
    // Each start value is neutral for its operation: no bits for or, all bits for and. Without
    // arguments these are the results, 0 and -1.
    qint64 r = orOp ? 0 : -1;
    for (int i = 0; i < a.count(); ++i) {
        r = orOp ? (r | a.integer(i)) : (r & a.integer(i));
    }
    return wrapped(r);
}

// -1, 0, 1 for two numbers or two strings; anything else is equal only to itself, and
// cannot be ordered.
int compare(const Arguments& a, int i, bool ordering)
{
    const Value& x = a[i];
    const Value& y = a[i + 1];
    if (x.isNumber() && y.isNumber()) {
        return x.number() < y.number() ? -1 : (x.number() > y.number() ? 1 : 0);
    }
    if (x.isString() && y.isString()) {
        // Only the sign of this result has a meaning, and compareSubr tests nothing else.
        return x.stringValue().compare(y.stringValue());
    }
    if (ordering) {
        // Names the argument that breaks the pair. In (< 1 "a") the second is blamed for not being
        // a number; in (< nil 1) the first is, as it is neither a number nor a string.
        a.badType(x.isNumber() ? "numberp" : "stringp", x.isNumber() || x.isString() ? i + 1 : i);
    }
    return identical(x, y) ? 0 : 1;
}

Value compareSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, -1);
    const QByteArray op(a.function());
    const bool ordering = op != "=" && op != "/=";
    // Only neighbours are compared, so (/= 1 2 1) is true although the first and last are equal. A
    // single argument is true, and the first pair that fails ends the loop before later types are
    // looked at.
    for (int i = 0; i + 1 < a.count(); ++i) {
        const int c = compare(a, i, ordering);
        bool ok = false;
        if (op == "=") {
            ok = c == 0;
        } else if (op == "/=") {
            ok = c != 0;
        } else if (op == "<") {
            ok = c < 0;
        } else if (op == ">") {
            ok = c > 0;
        } else if (op == "<=") {
            ok = c <= 0;
        } else {
            ok = c >= 0;
        }
        if (!ok) {
            return Value();
        }
    }
    return in.t();
}

int variableInteger(const Interpreter& in, const char* name, int fallback)
{
    // The fallback stands in for a variable the drawing does not have, and is also passed on to
    // groupInteger.
    const auto v = in.drawing().variable(QString::fromLatin1(name));
    return v ? static_cast<int>(groupInteger(*v, fallback)) : fallback;
}

Value rtosSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 3);
    // A nil counts as left out, so a program can give the precision and still take the mode from
    // the drawing.
    const int mode = a.has(1) && a[1].isTrue() ? static_cast<int>(a.integer(1))
                                               : variableInteger(in, "LUNITS", 2);
    const int precision = a.has(2) && a[2].isTrue() ? static_cast<int>(a.integer(2))
                                                    : variableInteger(in, "LUPREC", 4);
    // Tested after the mode is settled, so a value from the drawing variable is checked as well as
    // an argument.
    if (mode < 1 || mode > 5) {
        throw LispError(QStringLiteral("błędny tryb rtos: %1").arg(mode));
    }
    return Value::string(distanceText(a.number(0), mode, precision));
}

Value angtosSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 3);
    const int mode = a.has(1) && a[1].isTrue() ? static_cast<int>(a.integer(1))
                                               : variableInteger(in, "AUNITS", 0);
    const int precision = a.has(2) && a[2].isTrue() ? static_cast<int>(a.integer(2))
                                                    : variableInteger(in, "AUPREC", 0);
    // Angle modes start at 0, unlike the distance modes of rtos, which start at 1.
    if (mode < 0 || mode > 4) {
        throw LispError(QStringLiteral("błędny tryb angtos: %1").arg(mode));
    }
    return Value::string(angleText(a.number(0), mode, precision));
}

Value itoaSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    return Value::string(QString::number(a.integer(0)));
}

Value atoiSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    // Wrapped because the digits in the text may stand for more than 32 bits hold.
    return wrapped(leadingInteger(a.string(0)));
}

Value atofSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    return Value::real(leadingReal(a.string(0)));
}

const Builtin numbersTable[] = {
    {"+", plusSubr},       {"-", minusSubr},       {"*", timesSubr},     {"/", divideSubr},
    {"1+", incrementSubr}, {"1-", incrementSubr},  {"ABS", absSubr},     {"FIX", fixSubr},
    {"FLOAT", floatSubr},  {"REM", remSubr},       {"MAX", extremeSubr}, {"MIN", extremeSubr},
    {"SQRT", mathSubr},    {"SIN", mathSubr},      {"COS", mathSubr},    {"ATAN", mathSubr},
    {"LOGIOR", logicSubr}, {"LOGAND", logicSubr},  {"=", compareSubr},   {"/=", compareSubr},
    {"<", compareSubr},    {">", compareSubr},     {"<=", compareSubr},  {">=", compareSubr},
    {"RTOS", rtosSubr},    {"ANGTOS", angtosSubr}, {"ITOA", itoaSubr},   {"ATOI", atoiSubr},
    {"ATOF", atofSubr},
};

} // namespace

std::span<const Builtin> numberBuiltins()
{
    return numbersTable;
}

} // namespace cadhost::lisp
