/*
 * Gives LISP access to automation objects, through the vlax functions and through vla functions
 * made by name on demand. A typical call checks its arguments, converts them with toAuto(), goes
 * through invoke() on the object with Get, Put or Call access, and brings the result back through
 * fromAuto(). vlaSubr() serves the vla names and works out the access and the member from the name
 * it was called by. The interpreter reaches all this through activeXBuiltins() and
 * activeXFunction().
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/lisphost.h"

#include "cadhost/drawing/handle.h"

#include "platform/activeobjects.h"
#include "platform/automationerror.h"
#include "platform/autoobject.h"

namespace cadhost::lisp {

namespace {

using platform::AutoAccess;
using platform::AutoArgs;
using platform::AutoValue;

// Bounds the recursion of both conversions, so that deep nesting ends in a LISP error instead of
// exhausting the stack.
constexpr int maxActiveXNesting = 64;

// The depth counts the lists around a value and is tested for atoms too: an atom inside 64 nested
// lists has depth 64 and passes, one inside 65 is refused. A list becomes an array of its
// converted elements in the same order.
AutoValue toAuto(Interpreter& in, const Value& v, int depth = 0)
{
    if (depth > maxActiveXNesting) {
        throw LispError(QStringLiteral("zbyt głęboko zagnieżdżona lista"));
    }
    switch (v.type()) {
    case Value::Type::Nil: return AutoValue();
    case Value::Type::Integer: return AutoValue(static_cast<int>(v.integerValue()));
    case Value::Type::Real: return AutoValue(v.realValue());
    case Value::Type::String: return AutoValue(v.stringValue());
    case Value::Type::Symbol: {
        const QString& name = v.symbolValue()->name;
        if (name == QLatin1String(":VLAX-FALSE")) {
            return AutoValue(false);
        }
        if (name == QLatin1String(":VLAX-NULL")) {
            return AutoValue::null();
        }
        return AutoValue(true); // T and :vlax-true
    }
    case Value::Type::List: {
        platform::AutoArray items;
        for (const Value& item : ListRange(v)) {
            items.push_back(toAuto(in, item, depth + 1));
        }
        return AutoValue(std::move(items));
    }
    case Value::Type::Entity:
        return AutoValue(QString(handleText(v.entityHandle()))); // a handle stands for it
    case Value::Type::Object: return AutoValue(v.objectValue());
    case Value::Type::Variant:
    case Value::Type::SafeArray: return v.variantValue();
    default:
        throw LispError(QStringLiteral("błędny typ argumentu: %1").arg(QStringLiteral("variant")));
    }
}

// Arrays come back as variants from the vla and vlax-get-property functions, as lists from
// vlax-get and vlax-invoke.
Value fromAuto(Interpreter& in, const AutoValue& v, bool arraysAsLists, int depth = 0)
{
    switch (v.type()) {
    case AutoValue::Type::Empty:
    case AutoValue::Type::Null: return Value();
    case AutoValue::Type::Bool:
        return Value::symbol(in.symbols().intern(v.toBool() ? QStringLiteral(":VLAX-TRUE")
                                                            : QStringLiteral(":VLAX-FALSE")));
    case AutoValue::Type::Int32:
    case AutoValue::Type::Int64: return Value::integer(v.toInt64());
    case AutoValue::Type::Real: return Value::real(v.toDouble());
    case AutoValue::Type::Text:
    case AutoValue::Type::WideText: return Value::string(v.toText());
    case AutoValue::Type::Object: return Value::object(v.toObject());
    case AutoValue::Type::Array: {
        // Kept whole, so the array's element types and nesting survive until the program asks for
        // a list.
        if (!arraysAsLists) {
            return Value::variant(v, false);
        }
        if (depth > maxActiveXNesting) {
            throw LispError(QStringLiteral("zbyt głęboko zagnieżdżona tablica"));
        }
        ListBuilder list;
        for (const AutoValue& item : v.toArray()) {
            list.add(fromAuto(in, item, true, depth + 1));
        }
        return list.take();
    }
    }
    return Value();
}

// The result refers to the pointer the argument holds and is no copy, so it must not be kept
// beyond the call.
const std::shared_ptr<platform::AutoObject>& objectArgument(const Arguments& a, int i)
{
    if (a[i].type() != Value::Type::Object) {
        a.badType("vla-object", i);
    }
    return a[i].objectValue();
}

QString memberName(const Arguments& a, int i)
{
    if (a[i].isSymbol()) {
        return a[i].symbolValue()->name;
    }
    return a.string(i);
}

// `from` skips the arguments that are not passed on: 2 in the vlax functions, after the object and
// the member name, and 1 in the vla functions, after the object.
AutoArgs autoArguments(Interpreter& in, const Arguments& a, int from)
{
    AutoArgs args;
    for (int i = from; i < a.count(); ++i) {
        args.push_back(toAuto(in, a[i]));
    }
    return args;
}

// The host may have no application object; the error is thrown here, so callers can use the result
// without testing it for null.
std::shared_ptr<platform::AutoObject> application(Interpreter& in)
{
    std::shared_ptr<platform::AutoObject> app = in.host().application();
    if (!app) {
        throw LispError(QStringLiteral("model obiektów CAD nie jest dostępny"));
    }
    return app;
}

Value getAcadObjectSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 0);
    return Value::object(application(in));
}

// The running object of the ProgID, else a new one; nil when there is neither.
Value getOrCreateObjectSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    const QString progId = a.string(0);
    const platform::ActiveObjects& objects = platform::ActiveObjects::instance();
    // A failed look-up is reported by an exception, which is dropped here so that creating a new
    // object gets its turn.
    try {
        return Value::object(objects.getActiveObject(progId).toObject());
    } catch (const platform::AutomationError&) {
    }
    try {
        return Value::object(objects.createObject(progId).toObject());
    } catch (const platform::AutomationError&) {
        return Value();
    }
}

Value enameToObjectSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    const Handle h = a.entity(0);
    AutoArgs none;
    // The entity argument yields just a handle, so the object is looked up through the active
    // document, with the handle passed as text.
    const AutoValue document =
        application(in)->invoke(AutoAccess::Get, QStringLiteral("ActiveDocument"), none);
    AutoArgs key{AutoValue(handleText(h))};
    return Value::object(document.toObject()
                             ->invoke(AutoAccess::Call, QStringLiteral("HandleToObject"), key)
                             .toObject());
}

Value objectToEnameSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    AutoArgs none;
    const AutoValue handle =
        objectArgument(a, 0)->invoke(AutoAccess::Get, QStringLiteral("Handle"), none);
    const std::optional<Handle> h = parseHandle(handle.toText());
    return h ? Value::entity(*h) : Value();
}

// vlax-get-property, vlax-get: (object property)
Value getPropertySubr(Interpreter& in, Arguments& a)
{
    a.expect(2, -1);
    // Arguments after the member name go along with the get, for properties that take parameters.
    AutoArgs args = autoArguments(in, a, 2);
    const AutoValue v = objectArgument(a, 0)->invoke(AutoAccess::Get, memberName(a, 1), args);
    // The same function is bound to two names; only VLAX-GET asks for arrays as lists.
    // invokeSubr() makes the same choice for VLAX-INVOKE.
    return fromAuto(in, v, QByteArray(a.function()) == "VLAX-GET");
}

Value putPropertySubr(Interpreter& in, Arguments& a)
{
    a.expect(3, 3);
    AutoArgs none;
    objectArgument(a, 0)->invoke(AutoAccess::Put, memberName(a, 1), none, toAuto(in, a[2]));
    return Value();
}

Value invokeSubr(Interpreter& in, Arguments& a)
{
    a.expect(2, -1);
    AutoArgs args = autoArguments(in, a, 2);
    const AutoValue v = objectArgument(a, 0)->invoke(AutoAccess::Call, memberName(a, 1), args);
    return fromAuto(in, v, QByteArray(a.function()) == "VLAX-INVOKE");
}

Value memberAvailableSubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 3);
    // One check serves both names: hasMember() is asked by name alone, so the answer does not tell
    // a property from a method.
    return in.boolean(objectArgument(a, 0)->hasMember(memberName(a, 1)));
}

Value point3dSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 3);
    Point3 p;
    if (a.count() == 1) {
        p = a.point(0);
    } else {
        // Two numbers give a point at z = 0: (vlax-3d-point 1 2) makes 1, 2, 0.
        p = {a.number(0), a.number(1), a.has(2) ? a.number(2) : 0.0};
    }
    (void)in;
    return Value::variant(AutoValue::point(p.x, p.y, p.z), false);
}

Value variantValueSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    if (a[0].type() != Value::Type::Variant) {
        a.badType("variantp", 0);
    }
    const AutoValue& v = a[0].variantValue();
    // An array stays wrapped, now with the flag true where fromAuto() passes false; other values
    // are unpacked into plain LISP values.
    return v.isArray() ? Value::variant(v, true) : fromAuto(in, v, false);
}

Value safearrayToListSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    // Both wrappings of an array are accepted, so a property's result can be passed straight on
    // without vlax-variant-value.
    if (a[0].type() != Value::Type::SafeArray &&
        !(a[0].type() == Value::Type::Variant && a[0].variantValue().isArray())) {
        a.badType("safearrayp", 0);
    }
    return fromAuto(in, a[0].variantValue(), true);
}

Value makeVariantSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 2);
    return Value::variant(toAuto(in, a[0]), false);
}

Value releaseSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    return Value();
}

// (vlax-for item collection body...)
Value vlaxForForm(Interpreter& in, const Value& form)
{
    // The form arrives unevaluated: the variable's name is taken as it stands, and the collection
    // expression is evaluated once, before the loop.
    const Value& name = form.cdr().car();
    if (!name.isSymbol()) {
        throw LispError(QStringLiteral("błędny typ argumentu: symbolp"));
    }
    const Value collection = in.eval(form.cdr().cdr().car());
    if (collection.type() != Value::Type::Object) {
        throw LispError(QStringLiteral("błędny typ argumentu: vla-object"));
    }
    const auto& object = collection.objectValue();
    AutoArgs none;
    // Read once before the loop, so the number of passes stays fixed even if the body adds or
    // removes items.
    const int count = object->invoke(AutoAccess::Get, QStringLiteral("Count"), none).toInt();
    const auto* c = dynamic_cast<const platform::AutoCollection*>(object.get());
    // Item numbers start at the collection's own base: with base 1 and a count of 3 the loop asks
    // for items 1, 2 and 3. An object that is no AutoCollection is counted from 0.
    const int base = c ? c->indexBase() : 0;
    LoopVariable variable(name.symbolValue());
    Value last;
    for (int i = 0; i < count; ++i) {
        in.step();
        AutoArgs index{AutoValue(base + i)};
        variable.set(
            fromAuto(in, object->invoke(AutoAccess::Call, QStringLiteral("Item"), index), false));
        last = in.evalBody(form.cdr().cdr().cdr());
    }
    return last;
}

// vla-get-X, vla-put-X and vla-X: the member X of the object model.
Value vlaSubr(Interpreter& in, Arguments& a)
{
    const QString name = QString::fromLatin1(a.function());
    const auto& object = objectArgument(a, 0);
    // The longer prefixes are tested first, since VLA-GET-LAYER also begins with VLA-: mid(8)
    // leaves LAYER, while mid(4) at the end turns VLA-UPDATE into UPDATE.
    if (name.startsWith(QLatin1String("VLA-GET-"))) {
        AutoArgs args = autoArguments(in, a, 1);
        return fromAuto(in, object->invoke(AutoAccess::Get, name.mid(8), args), false);
    }
    if (name.startsWith(QLatin1String("VLA-PUT-"))) {
        a.expect(2, 2);
        AutoArgs none;
        object->invoke(AutoAccess::Put, name.mid(8), none, toAuto(in, a[1]));
        return Value();
    }
    AutoArgs args = autoArguments(in, a, 1);
    return fromAuto(in, object->invoke(AutoAccess::Call, name.mid(4), args), false);
}

const Builtin activexTable[] = {
    {"VLAX-GET-ACAD-OBJECT", getAcadObjectSubr},
    {"VLAX-GET-OR-CREATE-OBJECT", getOrCreateObjectSubr},
    {"VLAX-ENAME->VLA-OBJECT", enameToObjectSubr},
    {"VLAX-VLA-OBJECT->ENAME", objectToEnameSubr},
    {"VLAX-GET-PROPERTY", getPropertySubr},
    {"VLAX-GET", getPropertySubr},
    {"VLAX-PUT-PROPERTY", putPropertySubr},
    {"VLAX-PUT", putPropertySubr},
    {"VLAX-INVOKE-METHOD", invokeSubr},
    {"VLAX-INVOKE", invokeSubr},
    {"VLAX-PROPERTY-AVAILABLE-P", memberAvailableSubr},
    {"VLAX-METHOD-APPLICABLE-P", memberAvailableSubr},
    {"VLAX-3D-POINT", point3dSubr},
    {"VLAX-VARIANT-VALUE", variantValueSubr},
    {"VLAX-SAFEARRAY->LIST", safearrayToListSubr},
    {"VLAX-MAKE-VARIANT", makeVariantSubr},
    {"VLAX-RELEASE-OBJECT", releaseSubr},
    {"VLAX-FOR", nullptr, vlaxForForm},
};

} // namespace

std::span<const Builtin> activeXBuiltins()
{
    return activexTable;
}

Value activeXFunction(Interpreter& in, const QString& name)
{
    // "VLA-" alone is four characters long and names no member, hence the length test.
    if (!in.activeXLoaded() || !name.startsWith(QLatin1String("VLA-")) || name.size() < 5) {
        return Value();
    }
    // namedBuiltin() ties the name to vlaSubr(), which reads it back through a.function(). Storing
    // the result as the symbol's value means that later uses find the symbol bound.
    const Builtin* b = in.namedBuiltin(name, vlaSubr);
    in.symbols().intern(name)->value = Value::builtin(b);
    return Value::builtin(b);
}

} // namespace cadhost::lisp
