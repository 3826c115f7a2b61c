/*
 * Evaluates LISP forms against one drawing and reports to its host. Text is read into forms,
 * evaluateForms runs them through eval, and evalCall finds the function, evaluates the arguments
 * and hands them to apply, which runs a builtin or a user function. A symbol holds one value that
 * serves both as variable and as function, and parameters are bound by swapping that value for the
 * length of the call. Errors travel as exceptions up to evaluateForms, where fail turns them into
 * a result and runs the *ERROR* handler. Output gathers in m_output and leaves line by line.
 */
#include "cadhost/lisp/interpreter.h"

#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/lisphost.h"
#include "cadhost/lisp/printer.h"
#include "cadhost/lisp/reader.h"

#include "platform/automationerror.h"
#include "platform/codepage.h"

#include <QFile>

namespace cadhost::lisp {

namespace {

// Counts nested Depth objects, not LISP functions. A user function takes two, one in evalCall and
// one in callFunction, so a function that calls itself directly stops after about 500 levels.
constexpr int maxDepth = 1000;

// Binds symbols for a function's body and restores what they held before, also when the
// body raises.
class Bindings
{
public:
    // The old value is saved in the symbol's place of binding, which makes scoping dynamic:
    // functions called from the body see these values too.
    void bind(Symbol* symbol, Value value)
    {
        m_saved.emplace_back(symbol, std::move(symbol->value));
        symbol->value = std::move(value);
    }
    ~Bindings()
    {
        // Restores in reverse so that a symbol bound twice ends with its outermost value. With x =
        // 5 outside, x = 1 as parameter and x again as a local, 5 and 1 are saved; 1 is put back
        // first, then 5.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            it->first->value = std::move(it->second);
        }
    }

private:
    std::vector<std::pair<Symbol*, Value>> m_saved;
};

} // namespace

class Interpreter::Depth
{
public:
    explicit Depth(Interpreter& in)
        : m_in(in)
    {
        if (++m_in.m_depth > maxDepth) {
            --m_in.m_depth;
            throw LispError(QStringLiteral("przepełnienie stosu LISP"));
        }
        m_in.step();
    }
    ~Depth() { --m_in.m_depth; }

private:
    Interpreter& m_in;
};

Interpreter::Interpreter(Drawing& drawing, LispHost& host)
    : m_drawing(drawing)
    , m_host(host)
{
    // Interned once and kept as pointers, so later checks compare addresses instead of names.
    m_error = m_symbols.intern(QStringLiteral("*ERROR*"));
    m_lambda = m_symbols.intern(QStringLiteral("LAMBDA"));
    registerBuiltins();
}

Interpreter::~Interpreter() = default;

// Builtins are plain symbol values, so a program that assigns such a symbol replaces the function
// for every later call.
void Interpreter::registerBuiltins()
{
    for (const auto& group : coreBuiltinGroups()) {
        for (const Builtin& b : group) {
            m_symbols.intern(QString::fromLatin1(b.name))->value = Value::builtin(&b);
        }
    }
    // pause: the string that lets the person answer a prompt of command
    m_symbols.intern(QStringLiteral("PAUSE"))->value = Value::string(QStringLiteral("\\"));
    m_symbols.intern(QStringLiteral("PI"))->value = Value::real(3.14159265358979323846);
}

void Interpreter::loadActiveX()
{
    // Runs once; a second load would overwrite definitions the program has since given to these
    // names.
    if (m_activeX) {
        return;
    }
    m_activeX = true;
    for (const Builtin& b : activeXBuiltins()) {
        m_symbols.intern(QString::fromLatin1(b.name))->value = Value::builtin(&b);
    }
    for (const char* name : {":VLAX-TRUE", ":VLAX-FALSE", ":VLAX-NULL"}) {
        Symbol* s = m_symbols.intern(QString::fromLatin1(name));
        // The symbol is its own value, so :VLAX-TRUE evaluates to itself without quoting.
        s->value = Value::symbol(s);
    }
}

// Finds or creates the entry for a name in any case. When the name is already there its entry is
// returned and the subr passed in is not used.
const Builtin* Interpreter::namedBuiltin(const QString& name, SubrFunction subr)
{
    const QByteArray key = name.toUpper().toLatin1();
    for (const auto& [n, b] : m_named) {
        if (n == key) {
            return &b;
        }
    }
    m_named.emplace_back(key, Builtin{});
    auto& [storedName, builtin] = m_named.back();
    // Builtin holds a bare pointer, so it must point into the key stored beside it and not into
    // the local one, which ends with this call.
    builtin.name = storedName.constData();
    builtin.subr = subr;
    return &builtin;
}

std::shared_ptr<PickSet> Interpreter::newPickSet()
{
    auto set = std::make_shared<PickSet>();
    set->id = ++m_pickSets;
    return set;
}

// --- the top

Interpreter::Result Interpreter::evaluate(const QString& text)
{
    // The whole text is read before any form runs, so a syntax error near the end means that
    // nothing was evaluated.
    const ReadResult read = readExpressions(text, m_symbols);
    if (!read.ok()) {
        return fail(read.error);
    }
    return evaluateForms(read.forms);
}

Interpreter::Result Interpreter::evaluateForms(const std::vector<Value>& forms)
{
    // Only the outermost call starts a new step count. A nested one goes on with the running
    // count, so a program cannot escape the limit by evaluating through here.
    if (m_topLevels == 0) {
        m_steps = 0;
    }
    ++m_topLevels;
    Result result;
    result.ok = true;
    try {
        for (const Value& form : forms) {
            result.value = eval(form);
        }
    } catch (const LispError& e) {
        // Lowered before fail is called, because fail resets the step count only when it finds no
        // level left.
        --m_topLevels;
        return fail(e.message());
    } catch (const platform::AutomationError& e) {
        --m_topLevels;
        return fail(QStringLiteral("błąd automatyzacji: %1").arg(e.message()));
    } catch (const std::exception& e) {
        --m_topLevels;
        return fail(QString::fromUtf8(e.what()));
    }
    --m_topLevels;
    flushOutput();
    return result;
}

// The result stays not ok even when a handler dealt with the error. Order matters: pending output
// goes out first, so it appears before the message, and unfinished entity work is dropped before
// the handler can make entities of its own.
Interpreter::Result Interpreter::fail(const QString& message)
{
    Result result;
    result.error = message;
    // Once abandoned, the text waiting is thrown away and neither host nor handler is called.
    if (m_abandoned) {
        m_output.clear();
        return result;
    }
    flushOutput();
    m_entityMaker = EntityMaker(); // an unfinished block or complex entity is dropped
    if (m_topLevels == 0) {
        m_steps = 0; // the handler gets its own steps, also after the limit was reached
    }
    // A copy, because the handler may assign *ERROR* while it is running.
    const Value handler = m_error->value;
    if (handler.isFunction() || handler.isCons()) {
        // Counts as a level so that an evaluation started by the handler does not reset its steps.
        // An error raised inside it is only reported, not handed to the handler again, which could
        // go on forever.
        ++m_topLevels;
        try {
            apply(handler, {Value::string(message)});
        } catch (const LispError& e) {
            m_host.error(QStringLiteral("; błąd: %1").arg(e.message()));
        } catch (const std::exception& e) {
            m_host.error(QStringLiteral("; błąd: %1").arg(QString::fromUtf8(e.what())));
        }
        --m_topLevels;
        flushOutput();
        return result;
    }
    m_host.error(QStringLiteral("; błąd: %1").arg(message));
    return result;
}

bool Interpreter::hasCommand(const QString& name) const
{
    const Symbol* s = m_symbols.find(QStringLiteral("C:") + name);
    // Only a user function counts; a C: symbol holding a builtin or a quoted list is not a
    // command.
    return s && s->value.type() == Value::Type::Function;
}

Interpreter::Result Interpreter::runCommand(const QString& name)
{
    Symbol* s = m_symbols.intern(QStringLiteral("C:") + name);
    // Builds the call (C:NAME) without arguments, so a command gets the same step limit and error
    // handling as typed text.
    return evaluateForms({makeList({Value::symbol(s)})});
}

std::optional<Value> Interpreter::variable(const QString& name) const
{
    const Symbol* s = m_symbols.find(name.trimmed());
    // An unset symbol and one set to nil are the same in LISP, so both give nothing.
    if (!s || s->value.isNil()) {
        return std::nullopt;
    }
    return s->value;
}

// --- evaluation

void Interpreter::step()
{
    if (m_abandoned) {
        throw LispError(QStringLiteral("rysunek został zamknięty"));
    }
    if (++m_steps > m_stepLimit) {
        throw LispError(QStringLiteral("przekroczono limit obliczeń (program się nie kończy?)"));
    }
}

Value Interpreter::eval(const Value& form)
{
    switch (form.type()) {
    // A symbol without a value gives nil, not an error; only calling it raises one.
    case Value::Type::Symbol: return form.symbolValue()->value;
    case Value::Type::List: return evalCall(form);
    default: return form;
    }
}

Value Interpreter::evalBody(const Value& forms)
{
    // An empty body gives nil.
    Value last;
    for (const Value& f : ListRange(forms)) {
        last = eval(f);
    }
    return last;
}

// Resolves the head of a call. A symbol's own value comes first and the ActiveX names are tried
// only when it is nil, so a program's definition wins. A list in head position is evaluated, as in
// ((lambda (x) x) 1).
Value Interpreter::functionOf(const Value& head)
{
    if (head.isSymbol()) {
        const Value& f = head.symbolValue()->value;
        if (f.isNil()) {
            if (Value generic = activeXFunction(*this, head.symbolValue()->name);
                !generic.isNil()) {
                return generic;
            }
            throw LispError(
                QStringLiteral("brak definicji funkcji: %1").arg(head.symbolValue()->name));
        }
        // Stops a call such as (T), whose head has itself as its value.
        if (f.isSymbol()) {
            throw LispError(QStringLiteral("błędna funkcja: %1").arg(printedForm(f, true)));
        }
        return f;
    }
    if (head.isCons()) {
        return eval(head);
    }
    throw LispError(QStringLiteral("błędna funkcja: %1").arg(printedForm(head, true)));
}

Value Interpreter::evalCall(const Value& form)
{
    Depth depth(*this);
    // Resolved before the arguments, so an argument that redefines the function has no effect on
    // this call.
    const Value f = functionOf(form.car());
    // A special form gets the whole call unevaluated and decides itself what to evaluate. For the
    // others the arguments are evaluated from left to right.
    if (f.type() == Value::Type::Builtin && f.builtinValue()->special) {
        return f.builtinValue()->special(*this, form);
    }
    std::vector<Value> arguments;
    for (const Value& a : ListRange(form.cdr())) {
        arguments.push_back(eval(a));
    }
    return apply(f, std::move(arguments));
}

Value Interpreter::apply(const Value& function, std::vector<Value> arguments)
{
    switch (function.type()) {
    case Value::Type::Builtin: {
        const Builtin* b = function.builtinValue();
        // Special forms without a subr cannot be applied: their arguments would arrive already
        // evaluated.
        if (!b->subr) {
            throw LispError(QStringLiteral("błędna funkcja: %1").arg(QString::fromLatin1(b->name)));
        }
        Arguments args(b->name, std::move(arguments));
        return b->subr(*this, args);
    }
    case Value::Type::Function: return callFunction(*function.functionValue(), arguments);
    case Value::Type::List:
        // A quoted lambda expression, as mapcar and apply are given it.
        if (function.car().isSymbol() && function.car().symbolValue() == m_lambda) {
            // Evaluating the lambda list turns it into a function value, anew on each apply.
            const Value made = eval(function);
            return callFunction(*made.functionValue(), arguments);
        }
        break;
    case Value::Type::Symbol:
        // A quoted function name, as mapcar and apply are given it: its value is the function.
        // A value that is a symbol again is no function (T is its own value).
        if (const Value& value = function.symbolValue()->value; !value.isNil()) {
            if (value.isSymbol()) {
                throw LispError(QStringLiteral("błędna funkcja: %1").arg(printedForm(value, true)));
            }
            return apply(value, std::move(arguments));
        }
        if (Value generic = activeXFunction(*this, function.symbolValue()->name);
            !generic.isNil()) {
            return apply(generic, std::move(arguments));
        }
        break;
    default: break;
    }
    throw LispError(QStringLiteral("błędna funkcja: %1").arg(printedForm(function, true)));
}

// The argument count must match exactly, and this is checked before any symbol is touched.
// Parameters are bound first, then the locals start as nil; all get their old values back when
// bindings goes out of scope, after the body's value has been taken.
Value Interpreter::callFunction(const Function& function, std::vector<Value>& arguments)
{
    if (arguments.size() < function.parameters.size()) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    if (arguments.size() > function.parameters.size()) {
        throw LispError(QStringLiteral("zbyt wiele argumentów"));
    }
    Depth depth(*this);
    Bindings bindings;
    for (size_t i = 0; i < function.parameters.size(); ++i) {
        bindings.bind(function.parameters[i], std::move(arguments[i]));
    }
    for (Symbol* local : function.locals) {
        bindings.bind(local, Value());
    }
    return evalBody(function.body);
}

// --- files

Value Interpreter::load(const QString& path, const std::optional<Value>& onFailure)
{
    QFile file(path);
    // onFailure covers a file that cannot be opened or read as expressions. Errors raised by the
    // forms themselves pass to the caller even when it was given.
    if (!file.open(QIODevice::ReadOnly)) {
        if (onFailure) {
            return *onFailure;
        }
        throw LispError(QStringLiteral("błąd LOAD: %1").arg(path));
    }
    const ReadResult read = readExpressions(platform::decodeMarkedText(file.readAll()), m_symbols);
    if (!read.ok()) {
        if (onFailure) {
            return *onFailure;
        }
        throw LispError(read.error);
    }
    Value last;
    for (const Value& form : read.forms) {
        last = eval(form);
    }
    return last;
}

// --- the command line

void Interpreter::write(const QString& text)
{
    // Sends complete lines and keeps the rest for the next write or flush: "ab\ncd" sends "ab" and
    // holds "cd". A carriage return before the newline is cut off.
    m_output += text;
    int newline;
    while ((newline = m_output.indexOf(QLatin1Char('\n'))) >= 0) {
        QString line = m_output.left(newline);
        m_output.remove(0, newline + 1);
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        m_host.message(line);
    }
}

void Interpreter::flushOutput()
{
    if (!m_output.isEmpty()) {
        // The buffer is emptied before the host is called, so a host that writes or flushes in
        // turn does not send the same text twice.
        m_host.message(std::exchange(m_output, QString()));
    }
}

// --- arguments

const Value& Arguments::operator[](int i) const
{
    // A missing argument reads as nil, so optional ones can be tested without a count. It is
    // static because a reference to it is returned.
    static const Value nil;
    return i < count() ? m_values[static_cast<size_t>(i)] : nil;
}

void Arguments::expect(int min, int max) const
{
    if (count() < min) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    // A negative max means no upper limit.
    if (max >= 0 && count() > max) {
        throw LispError(QStringLiteral("zbyt wiele argumentów"));
    }
}

// Always throws, which is why the accessors below can read the value straight after their check.
// The message names the predicate that failed and prints the argument.
void Arguments::badType(const char* predicate, int i) const
{
    throw LispError(QStringLiteral("błędny typ argumentu: %1: %2")
                        .arg(QString::fromLatin1(predicate), printedForm((*this)[i], true)));
}

double Arguments::number(int i) const
{
    if (!(*this)[i].isNumber()) {
        badType("numberp", i);
    }
    return (*this)[i].number();
}

qint64 Arguments::integer(int i) const
{
    // Strict, with no conversion: 2.0 is refused here, while number() takes integers and reals
    // alike.
    if ((*this)[i].type() != Value::Type::Integer) {
        badType("fixnump", i);
    }
    return (*this)[i].integerValue();
}

const QString& Arguments::string(int i) const
{
    if (!(*this)[i].isString()) {
        badType("stringp", i);
    }
    return (*this)[i].stringValue();
}

Symbol* Arguments::symbol(int i) const
{
    if (!(*this)[i].isSymbol()) {
        badType("symbolp", i);
    }
    return (*this)[i].symbolValue();
}

Handle Arguments::entity(int i) const
{
    if ((*this)[i].type() != Value::Type::Entity) {
        badType("lentityp", i);
    }
    return (*this)[i].entityHandle();
}

const Value& Arguments::list(int i) const
{
    if (!(*this)[i].isList()) {
        badType("listp", i);
    }
    return (*this)[i];
}

const std::shared_ptr<PickSet>& Arguments::selectionSet(int i) const
{
    if ((*this)[i].type() != Value::Type::SelectionSet) {
        badType("lselsetp", i);
    }
    return (*this)[i].pickSet();
}

const std::shared_ptr<LispFile>& Arguments::file(int i) const
{
    if ((*this)[i].type() != Value::Type::File) {
        badType("streamp", i);
    }
    return (*this)[i].fileValue();
}

Point3 Arguments::point(int i) const
{
    const std::optional<Point3> p = pointOf((*this)[i]);
    if (!p) {
        badType("point", i);
    }
    return *p;
}

// Walks the list by its tail and accepts exactly two or three numbers: (1 2) gives 1, 2, 0. A
// single number, a fourth element and a dotted end such as (1 2 . 3) all give nothing.
std::optional<Point3> pointOf(const Value& value)
{
    double c[3] = {0.0, 0.0, 0.0};
    int n = 0;
    const Value* at = &value;
    for (; at->isCons(); at = &at->cdr()) {
        if (n == 3 || !at->car().isNumber()) {
            return std::nullopt;
        }
        c[n++] = at->car().number();
    }
    if (n < 2 || !at->isNil()) {
        return std::nullopt;
    }
    return Point3{c[0], c[1], c[2]};
}

Value pointValue(Point3 p)
{
    return Value::point(p.x, p.y, p.z);
}

quint64 entityNameNumber(Handle handle)
{
    // Handles are spread 16 apart from a fixed base, so different handles show as different
    // numbers: 0x2A gives 0x7ff6000002a0.
    return 0x7ff600000000ULL + handle * 0x10;
}

} // namespace cadhost::lisp
