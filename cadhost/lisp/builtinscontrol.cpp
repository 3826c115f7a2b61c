/*
 * Implements evaluation control, predicates and error catching for the Lisp interpreter. Special
 * forms receive the whole unevaluated form and call back into Interpreter::eval or evalBody for
 * just the parts they need, while ordinary functions receive Arguments that are already evaluated.
 * Errors travel as LispError exceptions, and so does the exit request, until vl-catch-all-apply or
 * an outer caller takes them. Variables and functions share one value cell in Symbol, which setq,
 * defun and boundp all use. The last function gathers this table and those of the other builtin
 * groups into one list.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/printer.h"

#include "platform/automationerror.h"

namespace cadhost::lisp {

namespace {

// Drops the operator, so (if a b) gives the two elements a and b, still unevaluated.
std::vector<Value> formArguments(const Value& form)
{
    return listElements(form.cdr());
}

// Both limits are inclusive, and equal limits demand an exact count.
void expectCount(const std::vector<Value>& args, size_t min, size_t max)
{
    if (args.size() < min) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    if (args.size() > max) {
        throw LispError(QStringLiteral("zbyt wiele argumentów"));
    }
}

Value quoteForm(Interpreter&, const Value& form)
{
    const auto args = formArguments(form);
    expectCount(args, 1, 1);
    return args[0];
}

Value functionForm(Interpreter& in, const Value& form)
{
    const auto args = formArguments(form);
    expectCount(args, 1, 1);
    // A list such as (lambda (x) x) is evaluated and becomes a function value; a symbol is
    // returned as it is, for apply to resolve.
    return args[0].isCons() ? in.eval(args[0]) : args[0];
}

Value setqForm(Interpreter& in, const Value& form)
{
    const auto args = formArguments(form);
    // The pairing is checked before anything is assigned, so (setq a 1 b) throws and leaves a
    // untouched.
    if (args.empty() || args.size() % 2 != 0) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    Value last;
    for (size_t i = 0; i < args.size(); i += 2) {
        if (!args[i].isSymbol()) {
            throw LispError(QStringLiteral("błędny typ argumentu: symbolp: %1")
                                .arg(printedForm(args[i], true)));
        }
        // Pairs are handled strictly left to right, so a later expression sees earlier
        // assignments: (setq a 1 b (+ a 1)) sets b to 2. If a later pair fails, the earlier ones
        // stay assigned.
        last = in.eval(args[i + 1]);
        args[i].symbolValue()->value = last;
    }
    return last;
}

// (name arguments... / locals...) of defun and lambda.
std::shared_ptr<Function> makeFunction(Interpreter& in, const QString& name,
                                       const Value& parameters, const Value& body)
{
    if (!parameters.isList()) {
        throw LispError(
            QStringLiteral("błędna lista argumentów: %1").arg(printedForm(parameters, true)));
    }
    auto f = std::make_shared<Function>();
    f->name = name;
    // The body is stored as the list of forms it is; nothing in it is evaluated at definition
    // time.
    f->body = body;
    // Interned once, so the loop can recognize the separator by comparing symbol pointers.
    Symbol* slash = in.symbols().intern(QStringLiteral("/"));
    bool locals = false;
    for (const Value& p : ListRange(parameters)) {
        if (!p.isSymbol()) {
            throw LispError(
                QStringLiteral("błędna lista argumentów: %1").arg(printedForm(parameters, true)));
        }
        // Everything after the slash is a local: (a b / c) gives parameters a, b and local c. The
        // slash itself goes into neither list.
        if (p.symbolValue() == slash) {
            locals = true;
        } else {
            (locals ? f->locals : f->parameters).push_back(p.symbolValue());
        }
    }
    return f;
}

Value defunForm(Interpreter& in, const Value& form)
{
    // The name is taken straight from the form and never evaluated.
    const Value& name = form.cdr().car();
    if (!name.isSymbol()) {
        throw LispError(
            QStringLiteral("błędny typ argumentu: symbolp: %1").arg(printedForm(name, true)));
    }
    // Only the parameter list is required; a function with an empty body is accepted.
    if (!form.cdr().cdr().isCons()) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    // Written to the same cell setq uses, so a defun replaces a variable of that name and a later
    // setq replaces the function.
    name.symbolValue()->value = Value::function(
        makeFunction(in, name.symbolValue()->name, form.cdr().cdr().car(), form.cdr().cdr().cdr()));
    return name;
}

Value lambdaForm(Interpreter& in, const Value& form)
{
    if (!form.cdr().isCons()) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    // An empty name marks the function as anonymous; otherwise it is built just as for defun.
    return Value::function(makeFunction(in, QString(), form.cdr().car(), form.cdr().cdr()));
}

Value ifForm(Interpreter& in, const Value& form)
{
    const auto args = formArguments(form);
    expectCount(args, 2, 3);
    // Just one branch is ever evaluated, and a false test without a third argument yields nil.
    if (in.eval(args[0]).isTrue()) {
        return in.eval(args[1]);
    }
    return args.size() == 3 ? in.eval(args[2]) : Value();
}

Value condForm(Interpreter& in, const Value& form)
{
    for (const Value& clause : ListRange(form.cdr())) {
        if (!clause.isCons()) {
            throw LispError(
                QStringLiteral("błędny typ argumentu: listp: %1").arg(printedForm(clause, true)));
        }
        // The test is kept because a clause with nothing after it returns the test's own value:
        // (cond (nil 1) (5)) gives 5 without evaluating it twice.
        Value test = in.eval(clause.car());
        if (test.isTrue()) {
            return clause.cdr().isNil() ? test : in.evalBody(clause.cdr());
        }
    }
    return Value();
}

Value prognForm(Interpreter& in, const Value& form)
{
    return in.evalBody(form.cdr());
}

Value whileForm(Interpreter& in, const Value& form)
{
    if (!form.cdr().isCons()) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    Value last;
    while (in.eval(form.cdr().car()).isTrue()) {
        // Called in each pass ahead of the body, so a loop with an empty body still goes through
        // the interpreter's step.
        in.step();
        last = in.evalBody(form.cdr().cdr());
    }
    // The value of the last pass, or nil if the test failed at once.
    return last;
}

Value repeatForm(Interpreter& in, const Value& form)
{
    if (!form.cdr().isCons()) {
        throw LispError(QStringLiteral("zbyt mało argumentów"));
    }
    // Evaluated once, before the loop; changing the variable it came from inside the body doesn't
    // alter the number of passes. Reals are refused, even whole ones such as 3.0.
    const Value count = in.eval(form.cdr().car());
    if (count.type() != Value::Type::Integer) {
        throw LispError(
            QStringLiteral("błędny typ argumentu: fixnump: %1").arg(printedForm(count, true)));
    }
    Value last;
    // Zero or a negative count runs no pass and gives nil.
    for (qint64 i = 0; i < count.integerValue(); ++i) {
        in.step();
        last = in.evalBody(form.cdr().cdr());
    }
    return last;
}

Value foreachForm(Interpreter& in, const Value& form)
{
    const Value& name = form.cdr().car();
    if (!name.isSymbol()) {
        throw LispError(
            QStringLiteral("błędny typ argumentu: symbolp: %1").arg(printedForm(name, true)));
    }
    // Evaluated before the loop variable is set up, so in (foreach x x ...) the second x still
    // means the outer value.
    const Value list = in.eval(form.cdr().cdr().car());
    if (!list.isList()) {
        throw LispError(
            QStringLiteral("błędny typ argumentu: listp: %1").arg(printedForm(list, true)));
    }
    // Tied to this scope, so it is destroyed on a normal return and also when the body throws.
    LoopVariable variable(name.symbolValue());
    Value last;
    for (const Value& item : ListRange(list)) {
        in.step();
        variable.set(item);
        last = in.evalBody(form.cdr().cdr().cdr());
    }
    return last;
}

Value andForm(Interpreter& in, const Value& form)
{
    for (const Value& f : ListRange(form.cdr())) {
        if (in.eval(f).isNil()) {
            return Value();
        }
    }
    // The result is T rather than the last value, and (and) without arguments is T too. Forms
    // after the first nil are not evaluated.
    return in.t();
}

Value orForm(Interpreter& in, const Value& form)
{
    for (const Value& f : ListRange(form.cdr())) {
        if (in.eval(f).isTrue()) {
            // Returns T, not the value that was found: (or nil 5) gives T. Later forms are left
            // unevaluated.
            return in.t();
        }
    }
    return Value();
}

Value notSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    return in.boolean(a[0].isNil());
}

Value evalSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    return in.eval(a[0]);
}

Value applySubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 2);
    // The elements become arguments as they stand and aren't evaluated again.
    return in.apply(a[0], listElements(a.list(1)));
}

Value mapcarSubr(Interpreter& in, Arguments& a)
{
    // The -1 sets no upper limit; the minimum of two ensures at least one list, so shortest never
    // stays at SIZE_MAX.
    a.expect(2, -1);
    std::vector<std::vector<Value>> lists;
    size_t shortest = SIZE_MAX;
    for (int i = 1; i < a.count(); ++i) {
        lists.push_back(listElements(a.list(i)));
        shortest = std::min(shortest, lists.back().size());
    }
    ListBuilder out;
    // Stops at the shortest list: with (1 2 3) and (10 20) the function is called with 1 10 and
    // then 2 20, and the 3 is ignored. An empty list means no calls and an empty result.
    for (size_t k = 0; k < shortest; ++k) {
        // Built anew for each call because apply takes it over by move.
        std::vector<Value> args;
        for (const auto& l : lists) {
            args.push_back(l[k]);
        }
        out.add(in.apply(a[0], std::move(args)));
    }
    return out.take();
}

Value typeSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    const char* name = nullptr;
    // A new Value::Type needs its own case here, since name would otherwise still be null when the
    // symbol is interned. Nil has no type name and returns nil.
    switch (a[0].type()) {
    case Value::Type::Nil: return Value();
    case Value::Type::Integer: name = "INT"; break;
    case Value::Type::Real: name = "REAL"; break;
    case Value::Type::String: name = "STR"; break;
    case Value::Type::Symbol: name = "SYM"; break;
    case Value::Type::List: name = "LIST"; break;
    case Value::Type::Entity: name = "ENAME"; break;
    case Value::Type::SelectionSet: name = "PICKSET"; break;
    case Value::Type::File: name = "FILE"; break;
    case Value::Type::Builtin: name = "SUBR"; break;
    case Value::Type::Function: name = "USUBR"; break;
    case Value::Type::Object: name = "VLA-OBJECT"; break;
    case Value::Type::Variant: name = "VARIANT"; break;
    case Value::Type::SafeArray: name = "SAFEARRAY"; break;
    case Value::Type::CaughtError: name = "VL-CATCH-ALL-APPLY-ERROR"; break;
    }
    return Value::symbol(in.symbols().intern(QString::fromLatin1(name)));
}

Value exitSubr(Interpreter&, Arguments& a)
{
    a.expect(0, 0);
    // Unwinds the running program by exception; Kind::Exit lets a catcher tell this from a real
    // error.
    throw LispError(QStringLiteral("przerwanie quit / exit"), LispError::Kind::Exit);
}

Value atomSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    // Anything that isn't a cons counts, so (atom nil) is T.
    return in.boolean(!a[0].isCons());
}

Value listpSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    return in.boolean(a[0].isList());
}

Value numberpSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    return in.boolean(a[0].isNumber());
}

Value minuspSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    return in.boolean(a.number(0) < 0);
}

Value zeropSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    return in.boolean(a.number(0) == 0);
}

Value boundpSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    // A symbol set to nil can't be told from one never set; both count as unbound.
    return in.boolean(a.symbol(0)->value.isTrue());
}

Value eqSubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 2);
    return in.boolean(identical(a[0], a[1]));
}

Value equalSubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 3);
    // The optional third argument is the tolerance for comparing numbers; without it the tolerance
    // is 0.0.
    return in.boolean(equalValues(a[0], a[1], a.has(2) ? a.number(2) : 0.0));
}

Value catchAllApplySubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 2);
    // Outside the try on purpose of scope: a second argument that isn't a list raises an ordinary
    // error in the caller instead of a caught one.
    std::vector<Value> args = listElements(a.list(1));
    try {
        return in.apply(a[0], std::move(args));
    } catch (const LispError& e) {
        return Value::caughtError(e.message());
    } catch (const platform::AutomationError& e) {
        return Value::caughtError(QStringLiteral("błąd automatyzacji: %1").arg(e.message()));
    }
}

Value catchAllErrorpSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    return in.boolean(a[0].type() == Value::Type::CaughtError);
}

Value catchAllMessageSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    if (a[0].type() != Value::Type::CaughtError) {
        a.badType("vl-catch-all-apply-error-p", 0);
    }
    return Value::string(a[0].caughtMessage());
}

// The second field is a function with evaluated arguments, the third a special form; an entry
// fills one of them. NOT and NULL share one function, as do EXIT and QUIT.
const Builtin controlTable[] = {
    {"QUOTE", nullptr, quoteForm},
    {"FUNCTION", nullptr, functionForm},
    {"SETQ", nullptr, setqForm},
    {"DEFUN", nullptr, defunForm},
    {"LAMBDA", nullptr, lambdaForm},
    {"IF", nullptr, ifForm},
    {"COND", nullptr, condForm},
    {"PROGN", nullptr, prognForm},
    {"WHILE", nullptr, whileForm},
    {"REPEAT", nullptr, repeatForm},
    {"FOREACH", nullptr, foreachForm},
    {"AND", nullptr, andForm},
    {"OR", nullptr, orForm},
    {"NOT", notSubr},
    {"NULL", notSubr},
    {"EVAL", evalSubr},
    {"APPLY", applySubr},
    {"MAPCAR", mapcarSubr},
    {"TYPE", typeSubr},
    {"EXIT", exitSubr},
    {"QUIT", exitSubr},
    {"ATOM", atomSubr},
    {"LISTP", listpSubr},
    {"NUMBERP", numberpSubr},
    {"MINUSP", minuspSubr},
    {"ZEROP", zeropSubr},
    {"BOUNDP", boundpSubr},
    {"EQ", eqSubr},
    {"EQUAL", equalSubr},
    {"VL-CATCH-ALL-APPLY", catchAllApplySubr},
    {"VL-CATCH-ALL-ERROR-P", catchAllErrorpSubr},
    {"VL-CATCH-ALL-ERROR-MESSAGE", catchAllMessageSubr},
};

} // namespace

std::span<const Builtin> controlBuiltins()
{
    return controlTable;
}

// The spans only view their tables and copy nothing, so a table must outlive its users, as the
// static one above does. A new builtin group has to be added here to be part of the core set.
std::vector<std::span<const Builtin>> coreBuiltinGroups()
{
    return {controlBuiltins(), listBuiltins(),   numberBuiltins(),    stringBuiltins(),
            fileBuiltins(),    entityBuiltins(), selectionBuiltins(), tableBuiltins(),
            inputBuiltins(),   cadBuiltins()};
}

} // namespace cadhost::lisp
