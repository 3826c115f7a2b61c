/*
 * Builds the text of a LISP value by appending to one string while walking the value recursively.
 * The quoted flag is handed down to list elements and changes strings only: quoted they get quotes
 * and escapes, otherwise their characters go out as they are. Values with no readable form, such
 * as files, functions and objects, print as a tag in angle brackets. Reals get a short form of six
 * significant digits, so the printed text may hold less than the value. A list nested too deeply
 * raises a LispError, and the text built so far is lost.
 */
#include "cadhost/lisp/printer.h"

#include "cadhost/lisp/interpreter.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/lispfile.h"

#include "platform/autoobject.h"

#include <charconv>
#include <cmath>

namespace cadhost::lisp {

namespace {

QString quotedString(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case 27: out += QLatin1String("\\e"); break;
        default:
            // Other control characters become a backslash and three octal digits: 7 gives \007.
            // The fixed width keeps a digit that follows in the string from being taken as part of
            // the code.
            if (c.unicode() < 32) {
                out += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    return out + QLatin1Char('"');
}

// Each list inside a list costs one more nested call of print, so this bound stops deep data with
// a LISP error before the stack runs out.
constexpr int maxPrintNesting = 2000;

void print(const Value& v, bool quoted, QString& out, int depth = 0)
{
    switch (v.type()) {
    case Value::Type::Nil: out += QLatin1String("nil"); return;
    case Value::Type::Integer: out += QString::number(v.integerValue()); return;
    case Value::Type::Real: out += realText(v.realValue()); return;
    case Value::Type::String:
        out += quoted ? quotedString(v.stringValue()) : v.stringValue();
        return;
    case Value::Type::Symbol: out += v.symbolValue()->name; return;
    case Value::Type::List: {
        if (depth > maxPrintNesting) {
            throw LispError(QStringLiteral("zbyt głęboko zagnieżdżona lista"));
        }
        out += QLatin1Char('(');
        const Value* at = &v;
        bool first = true;
        // The cdr chain is walked in a loop, so the length of a list adds no depth; only its
        // elements and a dotted tail recurse.
        while (at->isCons()) {
            if (!first) {
                out += QLatin1Char(' ');
            }
            print(at->car(), quoted, out, depth + 1);
            first = false;
            at = &at->cdr();
        }
        // A proper list ends in nil and prints nothing more. For (1 2 . 3) the loop prints 1 and 2
        // and stops at the 3, which goes after the dot.
        if (!at->isNil()) {
            out += QLatin1String(" . ");
            print(*at, quoted, out, depth + 1);
        }
        out += QLatin1Char(')');
        return;
    }
    case Value::Type::Entity:
        out += QStringLiteral("<Entity name: %1>").arg(entityNameNumber(v.entityHandle()), 0, 16);
        return;
    case Value::Type::SelectionSet:
        out += QStringLiteral("<Selection set: %1>").arg(v.pickSet()->id);
        return;
    case Value::Type::File:
        out += QStringLiteral("#<file \"%1\">").arg(v.fileValue()->path());
        return;
    case Value::Type::Builtin:
        out += QStringLiteral("#<SUBR %1>").arg(QString::fromLatin1(v.builtinValue()->name));
        return;
    case Value::Type::Function:
        out += QStringLiteral("#<USUBR %1>").arg(v.functionValue()->name);
        return;
    case Value::Type::Object:
        out += QStringLiteral("#<VLA-OBJECT %1>").arg(v.objectValue()->typeName());
        return;
    case Value::Type::Variant:
        out += QStringLiteral("#<variant %1>").arg(v.variantValue().describe());
        return;
    case Value::Type::SafeArray:
        out += QStringLiteral("#<safearray %1>").arg(v.variantValue().describe());
        return;
    case Value::Type::CaughtError: out += QLatin1String("#<%catch-all-apply-error%>"); return;
    }
}

} // namespace

QString realText(double value)
{
    // Infinities and NaN are dealt with first, since the steps below would add ".0" to their text.
    if (std::isnan(value)) {
        return QStringLiteral("-1.#IND");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-1.#INF") : QStringLiteral("1.#INF");
    }
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    QString text = QString::fromLatin1(buffer, static_cast<int>(end - buffer));
    QString exponent;
    // The exponent is set aside so that ".0" lands on the mantissa: 1e20 arrives as "1e+20", is
    // split into "1" and "+20", and ends as "1.0e+020".
    if (const int e = text.indexOf(QLatin1Char('e')); e >= 0) {
        exponent = text.mid(e + 1);
        text.truncate(e);
    }
    if (!text.contains(QLatin1Char('.'))) {
        text += QLatin1String(".0");
    }
    if (!exponent.isEmpty()) {
        const QChar sign = exponent[0];
        QString digits = exponent.mid(1);
        // At least three exponent digits: 1234567.0 arrives as "1.23457e+06" and leaves as
        // "1.23457e+006".
        while (digits.size() < 3) {
            digits.prepend(QLatin1Char('0'));
        }
        text += QLatin1Char('e') + sign + digits;
    }
    return text;
}

QString printedForm(const Value& value, bool quoted)
{
    QString out;
    print(value, quoted, out);
    return out;
}

} // namespace cadhost::lisp
