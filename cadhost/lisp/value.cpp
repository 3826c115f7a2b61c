/*
 * Builds LISP values, takes them apart and compares them. The factory functions pair a type tag
 * with its data, and car, cdr and number choose by that tag. Lists are chains of Cons cells held
 * by shared pointers, so values can share tails; ListBuilder grows them at the end, and the Cons
 * destructor releases them in a loop. identical asks whether two values are the same thing, while
 * equalValues compares contents through nested lists and falls back on identical for types it has
 * no rule for.
 */
#include "cadhost/lisp/value.h"

#include "cadhost/lisp/lisperror.h"

#include <cmath>

namespace cadhost::lisp {

namespace {

// car and cdr return references, so the nil they give for a value that is no list must outlive the
// call.
const Value& nilValue()
{
    static const Value nil;
    return nil;
}

} // namespace

Value Value::integer(qint64 value)
{
    return Value(Type::Integer, value);
}

Value Value::real(double value)
{
    return Value(Type::Real, value);
}

Value Value::string(const QString& value)
{
    return Value(Type::String, value);
}

Value Value::symbol(Symbol* symbol)
{
    return Value(Type::Symbol, symbol);
}

Value Value::cons(Value car, Value cdr)
{
    auto cell = std::make_shared<Cons>();
    cell->car = std::move(car);
    cell->cdr = std::move(cdr);
    return Value(Type::List, std::move(cell));
}

Value Value::entity(Handle handle)
{
    return Value(Type::Entity, handle);
}

Value Value::selectionSet(std::shared_ptr<PickSet> set)
{
    return Value(Type::SelectionSet, std::move(set));
}

Value Value::file(std::shared_ptr<LispFile> file)
{
    return Value(Type::File, std::move(file));
}

Value Value::builtin(const Builtin* builtin)
{
    return Value(Type::Builtin, builtin);
}

Value Value::function(std::shared_ptr<const Function> function)
{
    return Value(Type::Function, std::move(function));
}

Value Value::object(std::shared_ptr<platform::AutoObject> object)
{
    return Value(Type::Object, std::move(object));
}

// The flag changes only the tag; both kinds hold the same payload, so equalAt reads either through
// variantValue.
Value Value::variant(const platform::AutoValue& value, bool safeArray)
{
    return Value(safeArray ? Type::SafeArray : Type::Variant,
                 std::make_shared<const Variant>(Variant{value}));
}

Value Value::caughtError(const QString& message)
{
    return Value(Type::CaughtError, std::make_shared<const CaughtError>(CaughtError{message}));
}

Value Value::point(double x, double y, double z)
{
    return makeList({real(x), real(y), real(z)});
}

// For numbers only: whatever is not an Integer is read as a real.
double Value::number() const
{
    return m_type == Type::Integer ? static_cast<double>(integerValue()) : realValue();
}

// A value that is no list does not raise an error: the car of 5 is nil, and so is its cdr.
const Value& Value::car() const
{
    return m_type == Type::List ? std::get<std::shared_ptr<Cons>>(m_data)->car : nilValue();
}

const Value& Value::cdr() const
{
    return m_type == Type::List ? std::get<std::shared_ptr<Cons>>(m_data)->cdr : nilValue();
}

// Types must agree first, so 1 and 1.0 differ. Lists are compared by cell address, so two lists
// built apart from equal elements differ as well.
bool identical(const Value& a, const Value& b)
{
    if (a.m_type != b.m_type) {
        return false;
    }
    switch (a.m_type) {
    case Value::Type::Nil: return true;
    case Value::Type::Integer: return a.integerValue() == b.integerValue();
    case Value::Type::Real: return a.realValue() == b.realValue();
    // Asks for the same buffer, not the same text: a copy of a QString shares it, while a string
    // read separately with the same letters need not.
    case Value::Type::String: return a.stringValue().isSharedWith(b.stringValue());
    case Value::Type::Entity: return a.entityHandle() == b.entityHandle();
    default: return a.m_data == b.m_data;
    }
}

Cons::~Cons()
{
    // Cells this list alone owns are taken apart here, one after the other, so that neither a
    // long list nor a deeply nested one releases itself recursively.
    std::vector<Value> pending;
    // A count of 1 means that this is the last owner. Cells that another list still uses stay
    // whole and only lose one reference.
    auto take = [&pending](Value& v) {
        if (v.isCons() && std::get<std::shared_ptr<Cons>>(v.m_data).use_count() == 1) {
            pending.push_back(std::move(v));
        }
    };
    take(car);
    take(cdr);
    while (!pending.empty()) {
        // The cell of v is freed at the end of each turn, after the children it alone owned have
        // moved to pending, so the nested destructor finds nothing more to take.
        Value v = std::move(pending.back());
        pending.pop_back();
        Cons& cell = *std::get<std::shared_ptr<Cons>>(v.m_data);
        take(cell.car);
        take(cell.cdr);
    }
}

// Appends without walking the list: m_tail points at the last cell, which m_head owns through the
// chain.
void ListBuilder::add(Value value)
{
    Value cell = Value::cons(std::move(value), Value());
    // Fetched before cell is moved away; the Cons itself keeps its address.
    Cons* raw = std::get<std::shared_ptr<Cons>>(cell.m_data).get();
    if (m_tail) {
        m_tail->cdr = std::move(cell);
    } else {
        m_head = std::move(cell);
    }
    m_tail = raw;
}

Value ListBuilder::take()
{
    // With head and tail both cleared, the next add begins a new list and cannot change the one
    // handed out.
    m_tail = nullptr;
    return std::exchange(m_head, Value());
}

Value makeList(std::initializer_list<Value> values)
{
    ListBuilder b;
    for (const Value& v : values) {
        b.add(v);
    }
    return b.take();
}

Value makeList(const std::vector<Value>& values)
{
    ListBuilder b;
    for (const Value& v : values) {
        b.add(v);
    }
    return b.take();
}

std::vector<Value> listElements(const Value& list)
{
    std::vector<Value> out;
    for (const Value& v : ListRange(list)) {
        out.push_back(v);
    }
    return out;
}

int listLength(const Value& list)
{
    int n = 0;
    for (const Value& v : ListRange(list)) {
        (void)v;
        ++n;
    }
    return n;
}

namespace {

// Bounds nesting through car. The length of a list does not count, because equalAt follows cdr in
// a loop.
constexpr int maxCompareNesting = 2000;

bool equalAt(const Value& a, const Value& b, double fuzz, int depth)
{
    if (a.isNumber() && b.isNumber()) {
        if (fuzz == 0.0 && a.type() == Value::Type::Integer && b.type() == Value::Type::Integer) {
            return a.integerValue() == b.integerValue();
        }
        // The limit is inclusive: 2 and 2.5 are equal with a fuzz of 0.5. With a fuzz of 0, 1 and
        // 1.0 are equal here, unlike in identical.
        return std::abs(a.number() - b.number()) <= fuzz;
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
    case Value::Type::String: return a.stringValue() == b.stringValue();
    case Value::Type::List: {
        if (depth > maxCompareNesting) {
            throw LispError(QStringLiteral("zbyt głęboko zagnieżdżona lista"));
        }
        const Value* x = &a;
        const Value* y = &b;
        while (x->isCons() && y->isCons()) {
            if (!equalAt(x->car(), y->car(), fuzz, depth + 1)) {
                return false;
            }
            x = &x->cdr();
            y = &y->cdr();
        }
        // At least one side is no cell now. For (1 2) and (1) a cell meets nil, so the types
        // differ; the ends of dotted lists are compared as values.
        return equalAt(*x, *y, fuzz, depth + 1);
    }
    case Value::Type::Variant:
    case Value::Type::SafeArray: return a.variantValue() == b.variantValue();
    default: return identical(a, b);
    }
}

} // namespace

// Throws LispError when two lists that agree so far nest deeper than maxCompareNesting.
bool equalValues(const Value& a, const Value& b, double fuzz)
{
    return equalAt(a, b, fuzz, 0);
}

} // namespace cadhost::lisp
