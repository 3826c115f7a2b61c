/*
 * Runs a compiled Basic macro: runMacro compiles the source, builds a Machine and turns a
 * BasicError into a line and message in the result. The machine sets up the globals, calls "main",
 * and run() steps through a procedure's instruction list, where execute() does one instruction and
 * returns the index of the next. Expressions are walked recursively by eval(), and assign() is its
 * counterpart for storing. Variables are held by shared pointer, which is how by-reference
 * parameters and host arguments write back to the macro's own storage. Globals, open files, the
 * step count and the last error belong to the machine; locals, loop temporaries and error handler
 * state belong to the Frame of one call.
 */
#include "cadhost/basic/basicmachine.h"

#include "cadhost/basic/basicbuiltins.h"
#include "cadhost/basic/basicerror.h"
#include "cadhost/basic/basichost.h"
#include "cadhost/basic/basicparser.h"
#include "cadhost/filefolder.h"

#include <QFile>

#include <cmath>

namespace cadhost::basic {

namespace {

using Op = Instruction::Op;

// Procedures calling each other deeper than this stop the macro before the stack would.
constexpr int maximumDepth = 200;
// Width of the columns that a comma in Print advances to; see the padding in print().
constexpr int printZone = 14;

// Returns the error instead of throwing it, so the throw stays visible where it is used and
// control flow there is plain.
BasicError mismatch()
{
    return BasicError(TypeMismatch, QStringLiteral("Niezgodność typów"));
}

// The order matters: wider() compares the underlying integers, so a kind with a larger range must
// come later.
enum class NumberKind { Integer, Long, Double };

// The kind a value takes part in arithmetic as. A text counts as Double because it may spell a
// number with a fraction; Boolean and Empty fall to the default and count as Integer.
NumberKind kindOf(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Long: return NumberKind::Long;
    case Value::Type::Double:
    case Value::Type::String: return NumberKind::Double;
    default: return NumberKind::Integer;
    }
}

// Packs a result into the wanted kind, or into the next one when it does not fit: 32767 + 1 is
// asked for as Integer and comes back as Long 32768, and a Long sum past 2147483647 comes back as
// Double. The Integer case goes to Long without checking Long's range, which holds because two
// Integer operands reach at most 32768 * 32768 = 1073741824.
Value ofKind(NumberKind kind, double d)
{
    switch (kind) {
    case NumberKind::Integer:
        if (d < -32768 || d > 32767) {
            return Value::longValue(static_cast<qint64>(d)); // Integers widen as Variants do
        }
        return Value::integer(static_cast<qint64>(d));
    case NumberKind::Long:
        if (d < -2147483648.0 || d > 2147483647.0) {
            return Value::real(d);
        }
        return Value::longValue(static_cast<qint64>(d));
    case NumberKind::Double: break;
    }
    return Value::real(d);
}

NumberKind wider(NumberKind a, NumberKind b)
{
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

} // namespace

// Returns -1, 0 or 1. Two texts are compared as texts, with the given case sensitivity; anything
// else is compared as numbers. So "10" is below "9", while the number 10 is above the text "9".
int compareValues(const Value& a, const Value& b, Qt::CaseSensitivity texts)
{
    // Empty goes along with a text on the other side, but the test below needs at least one real
    // text, so two Empty values are compared as numbers.
    const bool aText = a.isText() || a.type() == Value::Type::Empty;
    const bool bText = b.isText() || b.type() == Value::Type::Empty;
    if (aText && bText && (a.isText() || b.isText())) {
        const int c = QString::compare(a.toText(), b.toText(), texts);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

// Applies one binary operator to values already worked out. Operator words are matched in lower
// case. The order of the tests is part of the meaning: joining, comparing and logic are settled
// before the operands are treated as numbers.
Value binaryOperation(const QString& op, const Value& a, const Value& b,
                      Qt::CaseSensitivity texts)
{
    if (op == QLatin1String("&")) {
        return Value::text(a.toText() + b.toText());
    }
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
        op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
        const int c = compareValues(a, b, texts);
        const bool r = op == QLatin1String("=")    ? c == 0
                       : op == QLatin1String("<>") ? c != 0
                       : op == QLatin1String("<")  ? c < 0
                       : op == QLatin1String(">")  ? c > 0
                       : op == QLatin1String("<=") ? c <= 0
                                                   : c >= 0;
        return Value::boolean(r);
    }
    // Two texts are joined, but a text and a number fall through to the numeric addition below,
    // with kind Double because kindOf counts a text as Double.
    if (op == QLatin1String("+") && a.isText() && b.isText()) {
        return Value::text(a.toText() + b.toText());
    }
    // These work bit by bit on whole numbers, so 6 and 3 gives 2. The last branch is "imp", which
    // is (not x) or y.
    if (op == QLatin1String("and") || op == QLatin1String("or") || op == QLatin1String("xor") ||
        op == QLatin1String("eqv") || op == QLatin1String("imp")) {
        const qint64 x = a.toLong();
        const qint64 y = b.toLong();
        const qint64 r = op == QLatin1String("and")   ? (x & y)
                         : op == QLatin1String("or")  ? (x | y)
                         : op == QLatin1String("xor") ? (x ^ y)
                         : op == QLatin1String("eqv") ? ~(x ^ y)
                                                      : (~x | y);
        // Two Booleans give a Boolean again. With one Boolean and one number the result is a
        // number, since kindOf counts a Boolean as Integer.
        if (a.type() == Value::Type::Boolean && b.type() == Value::Type::Boolean) {
            return Value::boolean(r != 0);
        }
        // Bits have no meaning in a Double, so Double and text operands give a Long here. The
        // result is cut to 32 bits first, the width of a Long.
        return ofKind(wider(kindOf(a), kindOf(b)) == NumberKind::Integer ? NumberKind::Integer
                                                                        : NumberKind::Long,
                      static_cast<double>(static_cast<qint32>(r)));
    }
    const NumberKind kind = wider(kindOf(a), kindOf(b));
    if (op == QLatin1String("\\") || op == QLatin1String("mod")) {
        const qint64 x = a.toLong();
        const qint64 y = b.toLong();
        if (y == 0) {
            throw BasicError(DivisionByZero, QStringLiteral("Dzielenie przez zero"));
        }
        const NumberKind k = kind == NumberKind::Integer ? NumberKind::Integer : NumberKind::Long;
        return ofKind(k, static_cast<double>(op == QLatin1String("\\") ? x / y : x % y));
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    if (op == QLatin1String("+")) {
        return ofKind(kind, x + y);
    }
    if (op == QLatin1String("-")) {
        return ofKind(kind, x - y);
    }
    if (op == QLatin1String("*")) {
        return ofKind(kind, x * y);
    }
    if (op == QLatin1String("/")) {
        if (y == 0.0) {
            throw BasicError(DivisionByZero, QStringLiteral("Dzielenie przez zero"));
        }
        // "/" gives a Double even for whole operands: 6 / 2 is 3 as a Double. "\" is the operator
        // that stays with whole numbers.
        return Value::real(x / y);
    }
    if (op == QLatin1String("^")) {
        const double r = std::pow(x, y);
        // std::pow gives NaN for a negative base with a fractional exponent, such as (-8) ^ 0.5;
        // it is turned into an error the macro can see.
        if (std::isnan(r)) {
            throw BasicError(IllegalCall, QStringLiteral("Nieprawidłowe wywołanie funkcji"));
        }
        return Value::real(r);
    }
    throw BasicError::fatal(QStringLiteral("Nieznany operator %1").arg(op));
}

Value unaryOperation(const QString& op, const Value& a)
{
    if (op == QLatin1String("not")) {
        if (a.type() == Value::Type::Boolean) {
            return Value::boolean(!a.toBool());
        }
        // Flips the bits of a 32-bit number, so not 5 is -6. A Boolean was handled above, because
        // flipping bits is no use as a logical not for numbers in general: not 1 is -2, which is
        // still not zero.
        return ofKind(kindOf(a) == NumberKind::Integer ? NumberKind::Integer : NumberKind::Long,
                      static_cast<double>(~static_cast<qint32>(a.toLong())));
    }
    if (a.type() == Value::Type::Boolean) {
        return Value::integer(-static_cast<qint64>(a.toDouble()));
    }
    // Goes through ofKind because the negative of the smallest Integer does not fit: -(-32768)
    // becomes the Long 32768.
    return ofKind(kindOf(a), -a.toDouble());
}

// Gate for the paths of Open and Kill. A path outside the file folder raises the same error number
// and message as a missing file, so the macro cannot tell the two apart. The path itself is
// returned unchanged.
QString Machine::reachableFile(const QString& path) const
{
    if (!insideFileFolder(path, m_limits.fileFolder)) {
        throw BasicError(FileNotFound, QStringLiteral("Nie znaleziono pliku %1").arg(path));
    }
    return path;
}

Machine::Machine(const Program& program, MacroHost& host, const MacroLimits& limits)
    : m_program(program)
    , m_host(host)
    , m_limits(limits)
{
}

// Runs the whole macro once. The program must hold a procedure under the lower-case name "main".
void Machine::runMain()
{
    m_timer.start();
    Frame top;
    // Globals are made in the order of declaration, so a constant or an array bound may use
    // globals declared before it. The otherwise empty frame is there because evaluating needs one.
    for (const Declaration& d : m_program.globals) {
        m_globals.insert(d.name, makeVariable(d, &top));
    }
    try {
        // The End statement throws EndOfMacro, which lands here from whatever call depth it was
        // reached at. It counts as a normal finish: the files are closed and runMacro reports
        // success.
        call(*m_program.byName.value(QStringLiteral("main")), {}, top);
    } catch (const EndOfMacro&) {
    }
    m_files.closeAll();
}

// Charged by run() before an instruction is executed. It raises fatal errors since it runs inside
// run()'s try block: a trappable error would let On Error Resume Next carry on past the limit.
void Machine::step()
{
    if (++m_steps > m_limits.steps) {
        throw BasicError::fatal(
            QStringLiteral("Przekroczono limit kroków makra (pętla bez końca?)"));
    }
    // The clock is read once in 1024 steps to keep the cost low. Time spent inside one long
    // instruction is therefore noticed at a later check, not while it runs.
    if ((m_steps & 1023) == 0 && m_timer.elapsed() > m_limits.milliseconds) {
        throw BasicError::fatal(QStringLiteral("Przekroczono czas wykonania makra"));
    }
}

// The value a variable has before it is first assigned. A record gets the fields the host lists
// for its type, with each set to 0.0; a type the host does not know gives a record without fields.
Value Machine::defaultValue(const DeclaredType& type) const
{
    switch (type.kind) {
    case DeclaredType::Kind::Variant: return {};
    case DeclaredType::Kind::Integer: return Value::integer(0);
    case DeclaredType::Kind::Long: return Value::longValue(0);
    case DeclaredType::Kind::Double: return Value::real(0.0);
    case DeclaredType::Kind::String: return Value::text(QString());
    case DeclaredType::Kind::Boolean: return Value::boolean(false);
    case DeclaredType::Kind::Object: return {}; // Nothing
    case DeclaredType::Kind::Record: {
        auto r = std::make_shared<Record>();
        r->type = type.record;
        for (const QString& field : m_host.recordFields(type.record).value_or(QStringList())) {
            r->fields.emplace_back(field, std::make_shared<Value>(Value::real(0.0)));
        }
        return Value::record(std::move(r));
    }
    }
    return {};
}

// Converts a value to a declared type before it is stored; assignments, arguments and constants
// pass through here. Records go through copy() so that two variables do not end up changing one
// record, whereas an object is handed on as it is and both variables then refer to the same one.
Value Machine::coerce(const Value& value, const DeclaredType& type) const
{
    switch (type.kind) {
    case DeclaredType::Kind::Variant: return value.copy();
    case DeclaredType::Kind::Integer: return Value::integer(value.toInteger());
    case DeclaredType::Kind::Long: return Value::longValue(value.toLong());
    case DeclaredType::Kind::Double: return Value::real(value.toDouble());
    case DeclaredType::Kind::String: return Value::text(value.toText());
    case DeclaredType::Kind::Boolean: return Value::boolean(value.toBool());
    case DeclaredType::Kind::Record:
        // Records are matched by type name alone; there is no conversion field by field.
        if (value.type() != Value::Type::Record || value.toRecord()->type != type.record) {
            throw mismatch();
        }
        return value.copy();
    case DeclaredType::Kind::Object:
        // Empty is let through because it stands for Nothing, the state of an object variable that
        // is not set.
        if (value.type() != Value::Type::Empty && value.type() != Value::Type::Object) {
            throw mismatch();
        }
        return value;
    }
    return value;
}

// Builds the variable for a declaration but does not enter it anywhere; the caller inserts it.
// Constants and bounds are evaluated at this moment, so they see what has been inserted so far.
VariablePtr Machine::makeVariable(const Declaration& d, Frame* frame)
{
    auto v = std::make_shared<Variable>();
    v->type = d.type;
    if (d.isConstant) {
        v->value = coerce(eval(*d.constantValue, *frame), d.type);
        v->constant = true;
        return v;
    }
    v->isArray = d.isArray;
    // An array declared without bounds, such as a(), is dynamic and keeps that mark after ReDim.
    // hostArgument() relies on it to decide whether the host may reshape the array.
    v->isDynamic = d.isArray && d.bounds.empty();
    if (d.isNew) {
        v->value = Value::object(m_host.newObject(d.type.record));
    } else if (d.isArray) {
        std::vector<std::pair<int, int>> bounds;
        for (const auto& [low, high] : d.bounds) {
            // A bound written without a lower part starts at Option Base: with base 1, a(5) runs
            // from 1 to 5.
            const int l = low ? static_cast<int>(eval(*low, *frame).toLong()) : m_program.optionBase;
            bounds.emplace_back(l, static_cast<int>(eval(*high, *frame).toLong()));
        }
        dimension(*v, bounds, false);
    } else {
        v->value = defaultValue(d.type);
    }
    return v;
}

// Gives an array new bounds and fresh elements. Every check comes before the variable is touched,
// so a failing ReDim leaves the old array as it was. No bounds at all means an array with no
// elements.
void Machine::dimension(Variable& v, const std::vector<std::pair<int, int>>& bounds, bool preserve)
{
    qint64 count = bounds.empty() ? 0 : 1;
    for (const auto& [low, high] : bounds) {
        if (high < low) {
            throw BasicError(SubscriptRange, QStringLiteral("Indeks poza zakresem"));
        }
        count *= static_cast<qint64>(high) - low + 1;
        // Tested after each factor and not at the end, so the running product cannot overflow 64
        // bits. For (0 To 2, 1 To 4) it goes 1, 3, 12.
        if (count > 1'000'000) {
            throw BasicError(Overflow, QStringLiteral("Tablica jest zbyt duża"));
        }
    }
    std::vector<Value> elements(static_cast<size_t>(count), defaultValue(v.type));
    if (preserve) {
        for (size_t i = 0; i < std::min(elements.size(), v.elements.size()); ++i) {
            elements[i] = v.elements[i];
        }
    }
    v.elements = std::move(elements);
    v.bounds = bounds;
}

// Looks a name up without creating it; null means no such variable. Locals come first and so hide
// globals of the same name. Code that must not bring a variable into being uses this and not
// variable().
VariablePtr Machine::find(const QString& name, Frame& frame) const
{
    if (const VariablePtr v = frame.locals.value(name)) {
        return v;
    }
    return m_globals.value(name);
}

// Looks a name up and, unless Option Explicit forbids it, creates it on first use. The new
// variable goes into the current frame, so the same undeclared name in another procedure is a
// different variable.
VariablePtr Machine::variable(const Expr& name, Frame& frame)
{
    if (VariablePtr v = find(name.name, frame)) {
        return v;
    }
    if (m_program.optionExplicit) {
        throw BasicError(0, QStringLiteral("Zmienna %1 nie jest zadeklarowana").arg(name.shownName),
                         name.line, false);
    }
    Declaration implicit;
    implicit.name = name.name;
    // The type character fixes the type at the first use: n% is created as an Integer, s$ as a
    // String. It is not looked at again once the variable exists.
    switch (name.typeCharacter.unicode()) {
    case '$': implicit.type.kind = DeclaredType::Kind::String; break;
    case '%': implicit.type.kind = DeclaredType::Kind::Integer; break;
    case '&': implicit.type.kind = DeclaredType::Kind::Long; break;
    case '!':
    case '#': implicit.type.kind = DeclaredType::Kind::Double; break;
    default: break;
    }
    VariablePtr v = makeVariable(implicit, &frame);
    frame.locals.insert(name.name, v);
    return v;
}

// Runs a procedure in a new frame. The order is parameters, then declarations, then the function
// result: declarations may use parameters in their bounds, and arguments are evaluated in the
// caller's frame, never in the new one.
Value Machine::call(const Procedure& procedure, const std::vector<ExprPtr>& arguments,
                    Frame& caller)
{
    if (m_depth >= maximumDepth) {
        throw BasicError::fatal(QStringLiteral("Zbyt głębokie wywołania procedur"));
    }
    Frame frame;
    frame.procedure = &procedure;
    frame.temporaries.resize(static_cast<size_t>(procedure.temporaries));
    for (size_t i = 0; i < procedure.parameters.size(); ++i) {
        const Parameter& p = procedure.parameters[i];
        const Expr* a = i < arguments.size() ? arguments[i].get() : nullptr;
        VariablePtr shared;
        if (a && !p.byValue && a->kind == Expr::Kind::Name) {
            // By reference: the caller's own variable, when its type is the parameter's.
            const VariablePtr v = find(a->name, caller);
            // Sharing the Variable itself is what makes by-reference work. Types must be equal
            // because an assignment inside converts to the type held in the shared variable. A
            // constant, an array, or a variable of another type is not shared here; the argument
            // is evaluated and converted into a fresh variable instead.
            if (v && !v->constant && !v->isArray &&
                (p.type.kind == DeclaredType::Kind::Variant ||
                 (p.type.kind == v->type.kind && p.type.record == v->type.record))) {
                shared = v;
            }
        }
        if (!shared) {
            shared = std::make_shared<Variable>();
            shared->type = p.type;
            shared->value = a ? coerce(eval(*a, caller), p.type) : Value();
        }
        frame.locals.insert(p.name, shared);
    }
    for (const Declaration& d : procedure.declarations) {
        frame.locals.insert(d.name, makeVariable(d, &frame));
    }
    VariablePtr result;
    if (procedure.isFunction) {
        // The result is a local variable under the function's own name, so "f = 3" sets it.
        // Reading plain "f" inside gives the result so far, while "f(n - 1)" finds a variable that
        // is no array and goes on to a recursive call.
        result = std::make_shared<Variable>();
        result->type = procedure.returnType;
        result->value = defaultValue(procedure.returnType);
        frame.locals.insert(procedure.name, result);
    }
    ++m_depth;
    // Lowers the depth again when an exception leaves the call too. Without it, errors trapped by
    // a caller would use up the depth limit one by one.
    struct Leave
    {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    run(frame);
    return result ? result->value : Value();
}

// Executes one procedure until the index leaves the code, either at its end or through the -1 that
// Exit returns. It also holds the error handling of this frame.
void Machine::run(Frame& frame)
{
    const std::vector<Instruction>& code = frame.procedure->code;
    int pc = 0;
    while (pc >= 0 && pc < static_cast<int>(code.size())) {
        const Instruction& i = code[static_cast<size_t>(pc)];
        try {
            step();
            pc = execute(i, frame, pc);
        } catch (BasicError& error) {
            // The innermost frame sets the line, and callers find it set already, so the message
            // points at the failing statement and not at the calls leading to it.
            if (error.line() == 0) {
                error.setLine(i.line);
            }
            // Rethrowing passes the error to the run() of the calling procedure, whose own handler
            // may take it. An error raised while this frame's handler is active goes there too,
            // which keeps a failing handler from entering itself again.
            if (!error.trappable() || frame.handlerMode == 0 || frame.inHandler) {
                throw;
            }
            m_errorNumber = error.number();
            m_errorText = error.message();
            frame.errorAt = pc;
            if (frame.handlerMode == 1) {
                // Resume Next continues at the following instruction, not at a jump target. A
                // JumpUnless or CaseTest whose condition fails to evaluate therefore goes on as
                // though it had not jumped. inHandler stays false, so the next error is skipped
                // the same way.
                pc = pc + 1;
            } else {
                frame.inHandler = true;
                pc = frame.handlerTarget;
            }
        }
    }
}

// Does one instruction and returns the index of the next. Cases that break go on to pc + 1; jumps
// return their target, and a negative index ends the procedure.
int Machine::execute(const Instruction& i, Frame& frame, int pc)
{
    switch (i.op) {
    case Op::Nop: break;
    case Op::Assign: {
        const Value value = eval(*i.value, frame);
        if (i.mode == 1 && value.type() != Value::Type::Object) {
            throw mismatch(); // Set takes objects only
        }
        assign(*i.target, value, frame);
        break;
    }
    case Op::Call:
        if (i.value->kind == Expr::Kind::Method) {
            evalMethod(*i.value, frame); // "object.method a, b"
        } else {
            evalCall(*i.value, frame, true);
        }
        break;
    case Op::Jump: return i.target2;
    case Op::JumpUnless: {
        const bool holds = eval(*i.value, frame).toBool();
        // Mode 1 reverses the test: jump when the condition holds. In the other modes the jump is
        // taken when it does not hold, false == false.
        if (holds == (i.mode == 1)) {
            return i.target2;
        }
        break;
    }
    // Limit and step are worked out once and kept in two neighbouring temporaries, slot and slot +
    // 1, for ForNext. They are evaluated before the counter is assigned, so "For i = i To i + 3"
    // uses the old i throughout.
    case Op::ForStart: {
        const Value start = eval(*i.value, frame);
        const Value limit = eval(*i.arguments[0], frame);
        const Value stepValue = i.arguments[1] ? eval(*i.arguments[1], frame) : Value::integer(1);
        limit.toDouble(); // a text that is no number fails here, before the loop
        assign(*i.target, start, frame);
        frame.temporaries[static_cast<size_t>(i.slot)] = limit;
        frame.temporaries[static_cast<size_t>(i.slot) + 1] = stepValue;
        // Reads the counter back from the variable, since assigning may have converted it to the
        // declared type. The loop is skipped when the start is already past the limit: For i = 5
        // To 1 without Step gives c = 1 and jumps.
        const int c = compareValues(variable(*i.target, frame)->value, limit, texts());
        if (stepValue.toDouble() >= 0 ? c > 0 : c < 0) {
            return i.target2;
        }
        break;
    }
    case Op::ForNext: {
        const Value& limit = frame.temporaries[static_cast<size_t>(i.slot)];
        const Value& stepValue = frame.temporaries[static_cast<size_t>(i.slot) + 1];
        const VariablePtr v = variable(*i.target, frame);
        assign(*i.target, binaryOperation(QStringLiteral("+"), v->value, stepValue), frame);
        // v is the same Variable that assign() has just written, so this sees the new count. After
        // For i = 1 To 3 the counter is left at 4. A step of 0 counts as upward and repeats until
        // something else ends the loop.
        const int c = compareValues(v->value, limit, texts());
        if (stepValue.toDouble() >= 0 ? c <= 0 : c >= 0) {
            return i.target2;
        }
        break;
    }
    // Holds a value, such as the subject of Select Case, so that the CaseTest instructions using
    // the slot do not evaluate it again.
    case Op::Keep: frame.temporaries[static_cast<size_t>(i.slot)] = eval(*i.value, frame); break;
    case Op::CaseTest: {
        // A reference is enough: the temporaries are sized once in call(), and procedures called
        // from the case expressions have frames of their own.
        const Value& v = frame.temporaries[static_cast<size_t>(i.slot)];
        // Clauses are tried in order and the first match ends the search, so expressions in later
        // ones are not evaluated. A match enters the body at pc + 1; otherwise control goes to
        // target2.
        for (const CaseClause& c : i.cases) {
            bool match = false;
            if (c.kind == CaseClause::Kind::Equal) {
                match = compareValues(v, eval(*c.low, frame), texts()) == 0;
            } else if (c.kind == CaseClause::Kind::Range) {
                match = compareValues(v, eval(*c.low, frame), texts()) >= 0 &&
                        compareValues(v, eval(*c.high, frame), texts()) <= 0;
            } else {
                match = binaryOperation(c.op, v, eval(*c.low, frame), texts()).toBool();
            }
            if (match) {
                return pc + 1;
            }
        }
        return i.target2;
    }
    // Mode 0 switches handling off, 1 is Resume Next, anything else jumps to target2 on an error.
    // Setting a new handler inside an active one does not clear inHandler, so errors still go to
    // the caller until Resume or mode 0.
    case Op::OnError:
        frame.handlerMode = i.mode;
        frame.handlerTarget = i.target2;
        if (i.mode == 0) {
            frame.inHandler = false;
        }
        break;
    case Op::Resume: {
        if (!frame.inHandler) {
            throw BasicError(ResumeWithoutError, QStringLiteral("Resume bez błędu"));
        }
        frame.inHandler = false;
        m_errorNumber = 0;
        m_errorText.clear();
        // With the failure at instruction 12, mode 0 runs 12 again, mode 1 goes on at 13, and the
        // remaining form goes to its label.
        return i.mode == 0 ? frame.errorAt : i.mode == 1 ? frame.errorAt + 1 : i.target2;
    }
    case Op::Exit: return -1;
    case Op::End: throw EndOfMacro();
    case Op::Print: print(i, frame); break;
    case Op::Write: write(i, frame); break;
    case Op::Input:
        // Targets are filled one after another, so a later one may depend on an earlier one, as in
        // Input #1, n, a(n).
        for (const ExprPtr& target : i.arguments) {
            // A quoted field, or any field read into a String, keeps its characters ("123.90");
            // an unquoted number goes into anything else as a number.
            bool quoted = false;
            const QString field = m_files.readField(channel(*i.value, frame), &quoted);
            double d = 0.0;
            const bool number = !quoted && !isStringVariable(*target, frame) && parseNumber(field, &d);
            assign(*target, number ? Value::real(d) : Value::text(field), frame);
        }
        break;
    case Op::LineInput:
        assign(*i.arguments[0], Value::text(m_files.readLine(channel(*i.value, frame))), frame);
        break;
    case Op::Open: {
        const QString path = reachableFile(eval(*i.value, frame).toText());
        const int number = channel(*i.arguments[0], frame);
        m_files.open(number, path,
                     i.mode == 0   ? MacroFiles::Mode::Output
                     : i.mode == 1 ? MacroFiles::Mode::Append
                                   : MacroFiles::Mode::Input);
        break;
    }
    case Op::Close:
        if (i.arguments.empty()) {
            m_files.closeAll();
        }
        for (const ExprPtr& a : i.arguments) {
            m_files.close(channel(*a, frame));
        }
        break;
    case Op::Kill: {
        const QString path = reachableFile(eval(*i.value, frame).toText());
        if (path.isEmpty() || !QFile::exists(path)) {
            throw BasicError(FileNotFound, QStringLiteral("Nie znaleziono pliku %1").arg(path));
        }
        // A file that exists but cannot be removed raises the same error number as a missing one;
        // only the message differs.
        if (!QFile::remove(path)) {
            throw BasicError(FileNotFound, QStringLiteral("Nie można usunąć pliku %1").arg(path));
        }
        break;
    }
    case Op::ReDim: {
        // Uses find(), so ReDim works on an array that is already declared and does not create
        // one.
        const VariablePtr v = find(i.target->name, frame);
        if (!v || !v->isArray) {
            throw BasicError(0, QStringLiteral("%1 nie jest tablicą").arg(i.target->shownName),
                             i.line, false);
        }
        std::vector<std::pair<int, int>> bounds;
        // Arguments come in pairs of low and high, with a null low where none was written: ReDim
        // a(5, 2 To 4) arrives as null, 5, 2, 4 and gives (base, 5) and (2, 4).
        for (size_t b = 0; b + 1 < i.arguments.size(); b += 2) {
            const int low = i.arguments[b] ? static_cast<int>(eval(*i.arguments[b], frame).toLong())
                                           : m_program.optionBase;
            bounds.emplace_back(low, static_cast<int>(eval(*i.arguments[b + 1], frame).toLong()));
        }
        dimension(*v, bounds, i.mode == 1);
        break;
    }
    }
    return pc + 1;
}

int Machine::channel(const Expr& e, Frame& frame)
{
    return eval(e, frame).toInteger();
}

// Builds the whole text of a Print statement first and sends it off once, to a file or, when there
// is no channel or the channel is 0, to the host.
void Machine::print(const Instruction& i, Frame& frame)
{
    const int number = i.value ? channel(*i.value, frame) : 0;
    // Starts from where the file's current line stands, so columns still line up when an earlier
    // Print ended with a separator and left the line open.
    int column = number ? m_files.column(number) : 0;
    QString text;
    bool newLine = true;
    for (const PrintItem& item : i.items) {
        if (item.value) {
            const Value v = eval(*item.value, frame);
            QString piece = v.toText();
            if (v.isNumeric() && v.type() != Value::Type::Boolean && v.toDouble() >= 0) {
                piece.prepend(QLatin1Char(' ')); // the place of the sign
            }
            text += piece;
            column += static_cast<int>(piece.size());
        }
        // Overwritten by each item, so the last one decides: a separator at the end of the
        // statement keeps the line open.
        newLine = item.separator.isNull();
        if (item.separator == QLatin1Char(',')) {
            // Moves to the start of the next zone: at column 3 it adds 11 spaces, and at column 14
            // a full 14, so a comma leaves at least one space.
            const int pad = printZone - column % printZone;
            text += QString(pad, QLatin1Char(' '));
            column += pad;
        }
    }
    if (newLine) {
        text += QStringLiteral("\r\n");
    }
    if (number) {
        m_files.write(number, text);
    } else {
        // The host receives a message and not a stream, so the line end and the space kept for a
        // sign at the front are cut off.
        m_host.print(text.trimmed());
    }
}

// Writes fields in a form Input can read back: commas between them, texts in quotes so that "12"
// is not taken for the number 12, and an empty field for an item without a value. The separators
// written in the macro play no part.
void Machine::write(const Instruction& i, Frame& frame)
{
    QStringList fields;
    for (const PrintItem& item : i.items) {
        if (!item.value) {
            fields << QString();
            continue;
        }
        const Value v = eval(*item.value, frame);
        switch (v.type()) {
        case Value::Type::String: fields << QLatin1Char('"') + v.toText() + QLatin1Char('"'); break;
        case Value::Type::Boolean:
            fields << (v.toBool() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#"));
            break;
        default: fields << v.toText(); break;
        }
    }
    m_files.write(channel(*i.value, frame), fields.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
}

// Evaluates arguments from left to right to plain values, for builtins. A whole array cannot be
// passed this way, because evalName() rejects it.
std::vector<Value> Machine::evalAll(const std::vector<ExprPtr>& arguments, Frame& frame)
{
    std::vector<Value> values;
    values.reserve(arguments.size());
    for (const ExprPtr& a : arguments) {
        values.push_back(eval(*a, frame));
    }
    return values;
}

Value Machine::eval(const Expr& e, Frame& frame)
{
    switch (e.kind) {
    case Expr::Kind::Literal: return e.literal;
    case Expr::Kind::Name: return evalName(e, frame);
    case Expr::Kind::Call: return evalCall(e, frame, false);
    case Expr::Kind::Member: return evalMember(e, frame);
    case Expr::Kind::Method: return evalMethod(e, frame);
    case Expr::Kind::Unary: return unaryOperation(e.op, eval(*e.left, frame));
    case Expr::Kind::Binary: {
        // Evaluated in a statement of its own because C++ does not fix the order of function
        // arguments. Both sides are evaluated for "and" and "or" as well; there is no short cut.
        const Value a = eval(*e.left, frame);
        return binaryOperation(e.op, a, eval(*e.right, frame), texts());
    }
    }
    return {};
}

// Resolves a bare name in a fixed order: variable, procedure or function called without arguments,
// host constant, and last a new variable. A declared variable thus hides a function of the same
// name.
Value Machine::evalName(const Expr& e, Frame& frame)
{
    if (const VariablePtr v = find(e.name, frame)) {
        if (v->isArray) {
            throw mismatch();
        }
        return v->value;
    }
    if (m_program.byName.contains(e.name) || isBuiltin(e.name) || m_host.hasFunction(e.name)) {
        return evalCall(e, frame, false);
    }
    if (std::optional<Value> c = m_host.constant(e.name)) {
        return *c;
    }
    return variable(e, frame)->value;
}

// Resolves name(arguments), which may be an array element or a call. A procedure of the macro wins
// over a builtin, and a builtin over a host function. As a statement it cannot be an array
// element, so that test is skipped.
Value Machine::evalCall(const Expr& e, Frame& frame, bool statement)
{
    if (!statement) {
        if (const VariablePtr v = find(e.name, frame); v && v->isArray) {
            return element(*v, e.arguments, frame);
        }
    }
    if (const Procedure* p = m_program.byName.value(e.name)) {
        return call(*p, e.arguments, frame);
    }
    // Handled here and not among the builtins because the argument is the array itself, and
    // evaluating an array name raises a type mismatch.
    if ((e.name == QLatin1String("lbound") || e.name == QLatin1String("ubound")) &&
        !e.arguments.empty()) {
        const Expr& a = *e.arguments[0];
        const VariablePtr v = a.kind == Expr::Kind::Name ? find(a.name, frame) : nullptr;
        if (!v || !v->isArray) {
            throw mismatch();
        }
        // Dimensions count from 1: for a(0 To 2, 1 To 4), UBound(a, 2) reads bounds[1] and gives
        // 4. A dynamic array not yet given a size has no bounds, so it raises the range error.
        const qint64 dimension = e.arguments.size() > 1 ? eval(*e.arguments[1], frame).toLong() : 1;
        if (dimension < 1 || dimension > static_cast<qint64>(v->bounds.size())) {
            throw BasicError(SubscriptRange, QStringLiteral("Indeks poza zakresem"));
        }
        const auto [low, high] = v->bounds[static_cast<size_t>(dimension - 1)];
        return Value::longValue(e.name == QLatin1String("lbound") ? low : high);
    }
    if (isBuiltin(e.name)) {
        return callBuiltin(*this, e.name, evalAll(e.arguments, frame));
    }
    if (m_host.hasFunction(e.name)) {
        Arguments arguments = hostArguments(e.arguments, frame);
        return m_host.call(e.name, arguments);
    }
    throw BasicError(0, QStringLiteral("Nieznana procedura lub funkcja %1").arg(e.shownName),
                     e.line, false);
}

// Finds an element in the flat storage, where the last index runs fastest. In a(0 To 2, 1 To 4),
// a(2, 3) goes from offset 2 to 2 * 4 + (3 - 1) = 10. Each index is checked on its own, as one out
// of range could otherwise land on another valid element.
Value& Machine::element(Variable& array, const std::vector<ExprPtr>& indexes, Frame& frame)
{
    if (indexes.size() != array.bounds.size()) {
        throw BasicError(SubscriptRange, QStringLiteral("Indeks poza zakresem"));
    }
    qint64 offset = 0;
    for (size_t d = 0; d < indexes.size(); ++d) {
        const qint64 index = eval(*indexes[d], frame).toLong();
        const auto [low, high] = array.bounds[d];
        if (index < low || index > high) {
            throw BasicError(SubscriptRange, QStringLiteral("Indeks poza zakresem"));
        }
        offset = offset * (static_cast<qint64>(high) - low + 1) + (index - low);
    }
    return array.elements[static_cast<size_t>(offset)];
}

// A variable of the macro hides a host object of the same name, so declaring one changes what
// "name.member" refers to.
bool Machine::isHostObject(const Expr& e, Frame& frame) const
{
    return e.kind == Expr::Kind::Name && !find(e.name, frame) && m_host.hasObject(e.name);
}

// Gets the object behind a value or raises the fitting error: an unset object variable is told
// apart from a value that has no members at all.
std::shared_ptr<HostObject> Machine::objectOf(const Value& value, const Expr& e) const
{
    if (value.type() == Value::Type::Object && value.toObject()) {
        return value.toObject();
    }
    if (value.type() == Value::Type::Empty || value.type() == Value::Type::Object) {
        throw BasicError(ObjectNotSet, QStringLiteral("Zmienna obiektowa nie jest ustawiona"));
    }
    throw BasicError(UnknownMember,
                     QStringLiteral("Wartość nie ma składowej %1").arg(e.shownName));
}

Value Machine::evalMethod(const Expr& e, Frame& frame)
{
    if (isHostObject(*e.left, frame)) {
        Arguments arguments = hostArguments(e.arguments, frame);
        return m_host.callMethod(e.left->name, e.name, arguments);
    }
    // The object is fetched before the arguments are evaluated, and the shared pointer keeps it
    // alive even if an argument or the method itself reassigns the variable.
    const std::shared_ptr<HostObject> object = objectOf(eval(*e.left, frame), e);
    Arguments arguments = hostArguments(e.arguments, frame);
    return object->callMethod(e.name, arguments);
}

Arguments Machine::hostArguments(const std::vector<ExprPtr>& arguments, Frame& frame)
{
    Arguments values;
    values.reserve(arguments.size());
    for (const ExprPtr& a : arguments) {
        values.push_back(hostArgument(*a, frame));
    }
    return values;
}

// Wraps an argument so that the host can write results back into the macro. Variables, array
// elements and record fields get a writer; constants and other expressions end at the last line as
// a plain value.
Argument Machine::hostArgument(const Expr& e, Frame& frame)
{
    if (e.kind == Expr::Kind::Name) {
        VariablePtr v = find(e.name, frame);
        if (!v && !m_program.byName.contains(e.name) && !isBuiltin(e.name) &&
            !m_host.hasFunction(e.name) && !m_host.constant(e.name)) {
            v = variable(e, frame); // a name seen first here is a new variable
        }
        if (v && v->isArray) {
            return Argument([this, v](std::vector<Value> elements, const std::vector<int>& extents) {
                // A dynamic array takes the shape the host delivers, counted from 0, with one
                // dimension if no extents are given. A fixed array keeps its own bounds and must
                // match in size: a(1 To 3) accepts extents of {3}. Without extents it is refused.
                if (extents.empty() || v->isDynamic) {
                    if (!v->isDynamic) {
                        throw mismatch();
                    }
                    std::vector<std::pair<int, int>> bounds;
                    if (extents.empty()) {
                        bounds.emplace_back(0, static_cast<int>(elements.size()) - 1);
                    }
                    for (const int extent : extents) {
                        bounds.emplace_back(0, extent - 1);
                    }
                    dimension(*v, bounds, false);
                } else {
                    bool same = extents.size() == v->bounds.size();
                    for (size_t d = 0; same && d < extents.size(); ++d) {
                        same = v->bounds[d].second - v->bounds[d].first + 1 == extents[d];
                    }
                    if (!same) {
                        throw mismatch();
                    }
                }
                // The extents and the number of delivered values come separately from the host, so
                // they must agree before the copy below can index both.
                if (elements.size() != v->elements.size()) {
                    throw mismatch();
                }
                for (size_t i = 0; i < elements.size(); ++i) {
                    v->elements[i] = coerce(elements[i], v->type);
                }
            });
        }
        if (v && !v->constant) {
            // The reader looks at the variable when it is called, so it sees later changes. The
            // writer converts to the declared type, just as an assignment does.
            return Argument([v] { return v->value; },
                            [this, v](const Value& value) { v->value = coerce(value, v->type); });
        }
    }
    if (e.kind == Expr::Kind::Call) {
        if (const VariablePtr v = find(e.name, frame); v && v->isArray) {
            // The indexes are worked out here, once; a later write goes to the element chosen now,
            // even if an index variable has changed since.
            Value* slot = &element(*v, e.arguments, frame);
            return Argument([slot] { return *slot; },
                            [this, v, slot](const Value& value) { *slot = coerce(value, v->type); });
        }
    }
    if (e.kind == Expr::Kind::Member && !isHostObject(*e.left, frame)) {
        const Value object = eval(*e.left, frame);
        if (object.type() == Value::Type::Record) {
            Value* field = object.toRecord()->field(e.name);
            if (field) {
                // The field pointer leads into the record, so the record is kept alive along with
                // it; it may belong to a temporary value.
                const std::shared_ptr<Record> keep = object.toRecord();
                return Argument([keep, field] { return *field; },
                                [keep, field](const Value& value) {
                                    *field = Value::real(value.toDouble());
                                });
            }
        }
    }
    return Argument(eval(e, frame));
}

// Reads object.member for host objects known by name, for objects held in variables, and for
// record fields.
Value Machine::evalMember(const Expr& e, Frame& frame)
{
    if (isHostObject(*e.left, frame)) {
        // A method without arguments can be written without parentheses and looks like a member
        // here, so a name the host does not list as a member is called as a method.
        if (!m_host.hasMember(e.left->name, e.name)) {
            Arguments none;
            return m_host.callMethod(e.left->name, e.name, none);
        }
        return m_host.member(e.left->name, e.name);
    }
    const Value object = eval(*e.left, frame);
    if (object.type() == Value::Type::Object || object.type() == Value::Type::Empty) {
        return objectOf(object, e)->member(e.name);
    }
    if (object.type() != Value::Type::Record) {
        throw BasicError(UnknownMember,
                         QStringLiteral("Wartość nie ma składowej %1").arg(e.shownName));
    }
    const Value* field = object.toRecord()->field(e.name);
    if (!field) {
        throw BasicError(UnknownMember, QStringLiteral("Typ %1 nie ma pola %2")
                                            .arg(object.toRecord()->type, e.shownName));
    }
    return *field;
}

// Tells Input whether the target must keep the characters of a field. It covers plain variables
// and array elements; record fields hold numbers and so give false.
bool Machine::isStringVariable(const Expr& target, Frame& frame)
{
    if (target.kind != Expr::Kind::Name && target.kind != Expr::Kind::Call) {
        return false;
    }
    const VariablePtr v = find(target.name, frame);
    return v && v->type.kind == DeclaredType::Kind::String;
}

// Stores a value in whatever the target names. The value has been evaluated before this is called;
// index and object expressions of the target are evaluated here, after it.
void Machine::assign(const Expr& target, const Value& value, Frame& frame)
{
    switch (target.kind) {
    case Expr::Kind::Name: {
        const VariablePtr v = variable(target, frame);
        if (v->constant || v->isArray) {
            throw mismatch();
        }
        // Replaces the value inside the shared Variable and not the pointer, so a by-reference
        // parameter changes the caller's variable too.
        v->value = coerce(value, v->type);
        return;
    }
    case Expr::Kind::Call: {
        const VariablePtr v = find(target.name, frame);
        if (!v || !v->isArray) {
            throw mismatch();
        }
        // Converted first, so a value of the wrong type fails before the index expressions are
        // evaluated and the array is left unchanged.
        const Value converted = coerce(value, v->type);
        element(*v, target.arguments, frame) = converted;
        return;
    }
    case Expr::Kind::Member: {
        if (isHostObject(*target.left, frame)) {
            m_host.setMember(target.left->name, target.name, value);
            return;
        }
        // A field of a record variable (or of an array element that is one).
        Value object = eval(*target.left, frame);
        if (object.type() == Value::Type::Object || object.type() == Value::Type::Empty) {
            objectOf(object, target)->setMember(target.name, value);
            return;
        }
        if (object.type() != Value::Type::Record) {
            throw BasicError(UnknownMember,
                             QStringLiteral("Wartość nie ma składowej %1").arg(target.shownName));
        }
        // Relies on eval() handing back a value that shares its record with the variable. Adding a
        // copy() on the way would make this write to a duplicate and lose the change.
        Value* field = object.toRecord()->field(target.name);
        if (!field) {
            throw BasicError(UnknownMember, QStringLiteral("Typ %1 nie ma pola %2")
                                                .arg(object.toRecord()->type, target.shownName));
        }
        *field = Value::real(value.toDouble()); // the CAD's records hold numbers
        return;
    }
    default: throw mismatch();
    }
}

// Entry point for running a macro text. Compile errors and run-time errors end up in the result in
// the same way, with their line. Exceptions other than BasicError are passed on to the caller.
MacroResult runMacro(const QString& source, MacroHost& host, const MacroLimits& limits)
{
    MacroResult result;
    try {
        // Must outlive the machine, whose frames point into its procedures; declaring it first in
        // the same block sees to that.
        const Program program = compile(source, host);
        Machine machine(program, host, limits);
        machine.runMain();
        result.ok = true;
    } catch (const BasicError& error) {
        result.line = error.line();
        result.message = error.message();
    }
    return result;
}

} // namespace cadhost::basic
