/*
 * Implements the LISP functions that ask the user for a point, text, a keyword, a number or an
 * entity. A call to initget leaves options in the interpreter, and the asking function that runs
 * next takes them out. Each asking function fills an InputRequest, sends the upper lines of its
 * prompt to the history and goes through askHost, where a cancelled answer becomes a LispError.
 * Apart from getstring, they do this inside askUntilValid, which settles Enter and keywords itself
 * and hands other answers to a callback of the caller.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/lisphost.h"
#include "cadhost/lisp/reader.h"

#include "cadhost/drawing/drawing.h"

namespace cadhost::lisp {

namespace {

// The keywords of initget: local names, and after "_" the global ones in the same order.
struct Keywords
{
    QStringList local;
    QStringList global;

    static Keywords of(const QStringList& words)
    {
        // The switch to global names is one-way. "Tak Nie _ Yes No" and "Tak Nie _Yes No" both
        // give local {Tak, Nie} and global {Yes, No}; match relies on the equal positions to pair
        // them.
        Keywords k;
        bool globals = false;
        for (const QString& w : words) {
            if (w == QLatin1String("_")) {
                globals = true;
            } else if (globals || w.startsWith(QLatin1Char('_'))) {
                globals = true;
                k.global << (w.startsWith(QLatin1Char('_')) ? w.mid(1) : w);
            } else {
                k.local << w;
            }
        }
        return k;
    }

    // A keyword is typed whole or by its capitals, in any case ("wSzystkie": "S", "wsz...").
    static bool accepts(const QString& keyword, const QString& typed)
    {
        if (typed.isEmpty()) {
            return false;
        }
        QString capitals;
        int lastCapital = 0;
        // Digits count as capitals. lastCapital ends up as the length of the shortest prefix that
        // holds every capital: for "wSzystkie" capitals is "S" and lastCapital is 2.
        for (int i = 0; i < keyword.size(); ++i) {
            if (keyword[i].isUpper() || keyword[i].isDigit()) {
                capitals += keyword[i];
                lastCapital = i + 1;
            }
        }
        const QString t = typed.toUpper();
        if (!capitals.isEmpty() && t == capitals) {
            return true;
        }
        // A prefix must reach the last capital, so "ws" is taken for "wSzystkie" but "w" is not. A
        // keyword without capitals needs just one letter.
        return keyword.toUpper().startsWith(t) && t.size() >= std::max(1, lastCapital);
    }

    // The keyword a typed word names: the global name when there are global names.
    std::optional<QString> match(const QString& typed) const
    {
        // A leading underscore restricts the search to the global names, and the name is returned
        // without it.
        if (typed.startsWith(QLatin1Char('_'))) {
            for (const QString& g : global) {
                if (accepts(g, typed.mid(1))) {
                    return g;
                }
            }
            return std::nullopt;
        }
        // The first keyword that accepts the word wins, so the order given to initget settles
        // ambiguous input. With "Tak Nie _ Yes No", typing "t" returns "Yes", while "y" without an
        // underscore matches nothing. A local name with no global partner is returned as it
        // stands.
        for (int i = 0; i < local.size(); ++i) {
            if (accepts(local[i], typed)) {
                return i < global.size() ? global[i] : local[i];
            }
        }
        return std::nullopt;
    }
};

// A prompt's last line is the prompt; the lines before it go to the history.
QString promptLine(Interpreter& in, const QString& text)
{
    // For "A\nB:" the cut is 1, so "A\n" is written and "B:" returned. Without a newline the cut
    // is -1, and mid(0) gives back the whole text.
    const int cut = text.lastIndexOf(QLatin1Char('\n'));
    if (cut >= 0) {
        in.write(text.left(cut + 1));
    }
    return text.mid(cut + 1);
}

// The request comes by value, so the drawing is filled in on a copy and a caller that loops can
// send its own again. Since Cancel leaves by exception, callers need to handle only the other
// statuses.
InputAnswer askHost(Interpreter& in, InputRequest request)
{
    // Text the program has printed so far must be out before the user sees the question.
    in.flushOutput();
    request.drawing = &in.drawing();
    InputAnswer answer = in.host().ask(request);
    if (answer.status == InputStatus::Cancel) {
        throw LispError(QStringLiteral("Funkcja anulowana"), LispError::Kind::Cancel);
    }
    return answer;
}

// The prompt and base point of getpoint and its kind, in either order.
struct PromptArguments
{
    QString prompt;
    std::optional<Point3> base;
};

// Arguments are told apart by type, not position. A nil is skipped, and of two strings or two
// points the later one stays.
PromptArguments promptArguments(const Arguments& a)
{
    PromptArguments p;
    for (int i = 0; i < a.count(); ++i) {
        if (a[i].isString()) {
            p.prompt = a[i].stringValue();
        } else if (a[i].isTrue()) {
            p.base = a.point(i);
        }
    }
    return p;
}

// Starts from fresh options, so every call replaces what an earlier initget left, and a call
// without arguments clears it. A nil argument is passed over; any other type is an error.
Value initgetSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 2);
    InputOptions options;
    for (int i = 0; i < a.count(); ++i) {
        if (a[i].type() == Value::Type::Integer) {
            options.bits = static_cast<int>(a[i].integerValue());
        } else if (a[i].isString()) {
            // Empty parts are skipped so that double spaces do not create empty keywords.
            options.keywords = a[i].stringValue().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (a[i].isTrue()) {
            a.badType("stringp", i);
        }
    }
    in.setInputOptions(options);
    return Value();
}

// Asks until the answer fits: Enter gives nil (unless initget forbade it), a keyword its
// name, anything else what read makes of it.
template <class Read>
Value askUntilValid(Interpreter& in, InputRequest request, const QString& complaint, Read read)
{
    // Taken once, before the loop, so that a question repeated after a bad answer still follows
    // the same options.
    const InputOptions options = in.takeInputOptions();
    const Keywords keywords = Keywords::of(options.keywords);
    request.keywords = keywords.local + keywords.global;
    while (true) {
        const InputAnswer answer = askHost(in, request);
        if (answer.status == InputStatus::Enter) {
            // Bit 1 forbids an empty answer: the complaint is written and the question asked
            // again.
            if (options.bits & 1) {
                in.write(QStringLiteral("%1\n").arg(complaint));
                continue;
            }
            return Value();
        }
        // Keywords are tried before read, so they win over other meanings of the text: with the
        // keyword "2", getint returns the string "2" and not the integer.
        if (answer.status == InputStatus::Text) {
            if (const auto keyword = keywords.match(answer.text.trimmed())) {
                return Value::string(*keyword);
            }
        }
        // An empty optional means the answer was refused. An optional that holds nil is an
        // accepted answer and ends the loop, which entsel depends on.
        if (std::optional<Value> v = read(answer, options)) {
            return *v;
        }
        in.write(QStringLiteral("%1\n").arg(complaint));
    }
}

Value getpointSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 2);
    const PromptArguments p = promptArguments(a);
    // One function serves both names, and the name it was called by decides. GETCORNER cannot do
    // without a base point.
    const bool corner = QByteArray(a.function()) == "GETCORNER";
    if (corner && !p.base) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    InputRequest request;
    request.kind = corner ? InputKind::Corner : InputKind::Point;
    // The upper prompt lines are written here, outside the loop, so they are not repeated when the
    // question is.
    request.prompt = promptLine(in, p.prompt);
    request.basePoint = p.base;
    return askUntilValid(in, request, QStringLiteral("Wymagany jest punkt lub opcja."),
                         [&](const InputAnswer& answer, const InputOptions&) {
                             std::optional<Value> v;
                             // An entity answer counts through the point it was picked at. Text
                             // that is no keyword leaves v empty, which brings the complaint and
                             // another round.
                             if (answer.status == InputStatus::Point ||
                                 answer.status == InputStatus::Entity) {
                                 // An accepted point also becomes the last point of the drawing.
                                 in.drawing().setLastPoint(answer.point);
                                 v = pointValue(answer.point);
                             }
                             return v;
                         });
}

Value getstringSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 2);
    bool spaces = false;
    QString prompt;
    for (int i = 0; i < a.count(); ++i) {
        if (a[i].isString()) {
            prompt = a[i].stringValue();
        } else {
            spaces = a[i].isTrue();
        }
    }
    // They are taken and dropped here, so that they do not carry over to the next request.
    in.takeInputOptions(); // getstring does not take keywords
    InputRequest request;
    request.kind = InputKind::Text;
    request.prompt = promptLine(in, prompt);
    request.allowSpaces = spaces;
    const InputAnswer answer = askHost(in, request);
    // Enter gives an empty string here, not nil as in the functions that use askUntilValid.
    return Value::string(answer.status == InputStatus::Text ? answer.text : QString());
}

Value getkwordSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 1);
    InputRequest request;
    request.kind = InputKind::Text;
    request.prompt = promptLine(in, a.has(0) ? a.string(0) : QString());
    // The callback refuses everything, so only a keyword, a permitted Enter or a cancel ends the
    // loop.
    return askUntilValid(
        in, request, QStringLiteral("Nieprawidłowa opcja."),
        [](const InputAnswer&, const InputOptions&) { return std::optional<Value>(); });
}

Value getnumberSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 1);
    const bool integer = QByteArray(a.function()) == "GETINT";
    InputRequest request;
    request.kind = InputKind::Text;
    request.prompt = promptLine(in, a.has(0) ? a.string(0) : QString());
    const QString complaint = integer ? QStringLiteral("Wymagana jest liczba całkowita.")
                                      : QStringLiteral("Wymagana jest liczba.");
    return askUntilValid(in, request, complaint,
                         [&](const InputAnswer& answer, const InputOptions& options) {
                             std::optional<Value> v;
                             if (answer.status != InputStatus::Text) {
                                 return v;
                             }
                             const std::optional<Value> n = readNumber(answer.text.trimmed());
                             // GETINT turns down a number that was read as a real, such as 2.5;
                             // GETREAL takes either type.
                             if (!n || (integer && n->type() != Value::Type::Integer)) {
                                 return v;
                             }
                             // Bit 2 refuses zero and bit 4 negative numbers, so bits 6 let only
                             // positive numbers through.
                             if (((options.bits & 2) && n->number() == 0) ||
                                 ((options.bits & 4) && n->number() < 0)) {
                                 return v;
                             }
                             // GETREAL always returns a real, so a typed 3 becomes 3.0.
                             v = integer ? *n : Value::real(n->number());
                             return v;
                         });
}

Value entselSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 1);
    InputRequest request;
    request.kind = InputKind::Entity;
    request.prompt = promptLine(in, a.has(0) ? a.string(0) : QStringLiteral("Wybierz obiekt:"));
    const Drawing& drawing = in.drawing();
    return askUntilValid(in, request, QStringLiteral("Wymagany jest obiekt."),
                         [&](const InputAnswer& answer, const InputOptions&) {
                             // A bare point is looked up in the drawing with a hundredth of the
                             // view height as the reach, for instance 0.5 in a view 50 high, so it
                             // follows the zoom. Other answers are refused and asked again.
                             Handle h = 0;
                             if (answer.status == InputStatus::Entity) {
                                 h = answer.entity;
                             } else if (answer.status == InputStatus::Point) {
                                 h = drawing.entityAt(answer.point, drawing.view().height / 100.0);
                             } else {
                                 return std::optional<Value>();
                             }
                             // A pick on nothing answers nil.
                             return std::optional<Value>(
                                 h ? makeList({Value::entity(h), pointValue(answer.point)})
                                   : Value());
                         });
}

// Functions listed under more than one name read a.function() to tell which was called, so a name
// changed here must change there too.
const Builtin inputTable[] = {
    {"INITGET", initgetSubr},     {"GETPOINT", getpointSubr}, {"GETCORNER", getpointSubr},
    {"GETSTRING", getstringSubr}, {"GETKWORD", getkwordSubr}, {"GETINT", getnumberSubr},
    {"GETREAL", getnumberSubr},   {"ENTSEL", entselSubr},
};

} // namespace

std::span<const Builtin> inputBuiltins()
{
    return inputTable;
}

} // namespace cadhost::lisp
