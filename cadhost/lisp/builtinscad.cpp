/*
 * Gives Lisp programs access to the host CAD: reading and setting system variables, running
 * commands and switching on ActiveX. Each function first has Arguments check the call where its
 * count is fixed, then converts between Lisp values and the drawing's GroupValue or the host's
 * CommandArgument. Wrong types are reported through badType, which the code counts on not to
 * return, and other refusals are thrown as LispError. The table near the end ties Lisp names to
 * the functions, and cadBuiltins hands it out for registration.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/lisphost.h"
#include "cadhost/lisp/numbertext.h"
#include "cadhost/lisp/printer.h"

#include "cadhost/drawing/drawing.h"

namespace cadhost::lisp {

namespace {

Value groupValueToLisp(const GroupValue& v)
{
    if (const auto* i = std::get_if<qint64>(&v)) {
        return Value::integer(*i);
    }
    if (const auto* d = std::get_if<double>(&v)) {
        return Value::real(*d);
    }
    if (const auto* s = std::get_if<QString>(&v)) {
        return Value::string(*s);
    }
    if (const auto* p = std::get_if<Point3>(&v)) {
        return pointValue(*p);
    }
    // Reached by a GroupValue holding none of the four kinds above; Lisp sees nil.
    return Value();
}

Value getvarSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    const auto v = in.drawing().variable(a.string(0));
    // An unknown variable gives nil instead of an error.
    return v ? groupValueToLisp(*v) : Value();
}

// The check a value of the wrong type fails, named as the CAD names it.
const char* typeCheckOf(const QString& variable)
{
    const VariableDefinition* definition = SystemVariables::definition(variable);
    // A name without a definition is treated as Real, so it ends at numberp like a real variable.
    switch (definition ? definition->type : VariableType::Real) {
    case VariableType::Integer: return "fixnump";
    case VariableType::Text: return "stringp";
    case VariableType::Point: return "point";
    case VariableType::Real: break;
    }
    return "numberp";
}

Value setvarSubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 2);
    const QString& name = a.string(0);
    GroupValue value;
    if (a[1].type() == Value::Type::Integer) {
        value = a[1].integerValue();
    } else if (a[1].type() == Value::Type::Real) {
        value = a[1].realValue();
    } else if (a[1].isString()) {
        value = a[1].stringValue();
    } else if (const auto p = pointOf(a[1])) {
        value = *p;
    } else {
        // badType has to throw here, otherwise an empty value would go on to setVariable.
        a.badType(typeCheckOf(name), 1);
    }
    switch (in.drawing().setVariable(name, value)) {
    // The result is the argument as passed, not the value read back from the drawing.
    case SetVariableResult::Done: return a[1];
    case SetVariableResult::WrongType: a.badType(typeCheckOf(name), 1);
    default:
        throw LispError(QStringLiteral("odrzucono ustawienie zmiennej: \"%1\" %2")
                            .arg(a.string(0), printedForm(a[1], true)));
    }
}

CommandArgument commandArgument(const Arguments& a, int i)
{
    const Value& v = a[i];
    CommandArgument arg;
    switch (v.type()) {
    case Value::Type::String:
        // The literal is a single backslash, which stands for a pause for user input; any other
        // string goes as typed text.
        if (v.stringValue() == QLatin1String("\\")) {
            arg.kind = CommandArgument::Kind::Pause;
        } else {
            arg.text = v.stringValue();
        }
        return arg;
    case Value::Type::Integer: arg.text = QString::number(v.integerValue()); return arg;
    case Value::Type::Real: arg.text = shortestText(v.realValue()); return arg;
    case Value::Type::Entity:
        arg.kind = CommandArgument::Kind::Entity;
        arg.entity = v.entityHandle();
        return arg;
    case Value::Type::SelectionSet:
        arg.kind = CommandArgument::Kind::Selection;
        arg.selection = v.pickSet()->items;
        return arg;
    case Value::Type::List:
        // Tried before the entsel pair; a list that starts with an entity name isn't a point, so
        // the two can't be confused.
        if (const auto p = pointOf(v)) {
            arg.kind = CommandArgument::Kind::Point;
            arg.point = *p;
            return arg;
        }
        // What entsel gives: (<entity name> (x y z))
        if (v.car().type() == Value::Type::Entity && pointOf(v.cdr().car()) &&
            v.cdr().cdr().isNil()) {
            arg.kind = CommandArgument::Kind::Entity;
            arg.entity = v.car().entityHandle();
            arg.point = *pointOf(v.cdr().car());
            arg.hasPoint = true;
            return arg;
        }
        break;
    default: break;
    }
    a.badType("command", i);
}

// The arguments go to the command processor as typed words, points, entities and
// selection sets; nil arguments are left out; none cancels the running command.
Value commandSubr(Interpreter& in, Arguments& a)
{
    // All arguments are converted before the host is called, so one of a wrong type stops the call
    // with nothing sent.
    std::vector<CommandArgument> arguments;
    for (int i = 0; i < a.count(); ++i) {
        if (a[i].isTrue()) {
            // The original index is passed on, so an error names the right argument even after
            // skipped nils: in (command "LINE" nil x) a bad x is reported as index 2, not 1.
            arguments.push_back(commandArgument(a, i));
        }
    }
    // Pushes out text printed so far before the command starts working.
    in.flushOutput();
    if (!in.host().command(arguments)) {
        throw LispError(QStringLiteral("brak procesora poleceń"));
    }
    return Value();
}

Value vlLoadComSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 0);
    in.loadActiveX();
    return Value();
}

const Builtin cadTable[] = {
    {"GETVAR", getvarSubr},
    {"SETVAR", setvarSubr},
    {"COMMAND", commandSubr},
    {"VL-LOAD-COM", vlLoadComSubr},
};

} // namespace

std::span<const Builtin> cadBuiltins()
{
    return cadTable;
}

} // namespace cadhost::lisp
