#pragma once

#include "cadhost/drawing/handle.h"

#include "platform/autovalue.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace cadhost::lisp {

class Interpreter;
class LispFile;
class Value;
struct Builtin;
struct Cons;
struct Function;
struct Symbol;

// A selection set of LISP (ssget, ssadd): entity handles in order, shared by every copy of
// the value, as a pickset is.
struct PickSet
{
    int id = 0;
    std::vector<Handle> items;
};

// A value of the object model that LISP keeps as it is: a variant or a safe array.
struct Variant
{
    platform::AutoValue value;
};

// What vl-catch-all-apply returns for an error.
struct CaughtError
{
    QString message;
};

// A LISP value: nil, a number, a string, a symbol, a list (cons cells), an entity name, a
// selection set, a file, a function or an object of the automation model. Values are
// immutable; lists share their cells. Symbols belong to one interpreter and a value that
// holds one must not outlive it.
class Value
{
public:
    enum class Type {
        Nil,
        Integer,
        Real,
        String,
        Symbol,
        List,
        Entity,
        SelectionSet,
        File,
        Builtin,
        Function,
        Object,
        Variant,
        SafeArray,
        CaughtError,
    };

    Value() = default; // nil

    static Value integer(qint64 value);
    static Value real(double value);
    static Value string(const QString& value);
    static Value symbol(Symbol* symbol);
    static Value cons(Value car, Value cdr);
    static Value entity(Handle handle);
    static Value selectionSet(std::shared_ptr<PickSet> set);
    static Value file(std::shared_ptr<LispFile> file);
    static Value builtin(const Builtin* builtin);
    static Value function(std::shared_ptr<const Function> function);
    static Value object(std::shared_ptr<platform::AutoObject> object);
    static Value variant(const platform::AutoValue& value, bool safeArray);
    static Value caughtError(const QString& message);
    // A list of 3 reals.
    static Value point(double x, double y, double z);

    Type type() const { return m_type; }
    bool isNil() const { return m_type == Type::Nil; }
    bool isTrue() const { return m_type != Type::Nil; }
    bool isCons() const { return m_type == Type::List; }
    bool isList() const { return m_type == Type::List || m_type == Type::Nil; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Real; }
    bool isString() const { return m_type == Type::String; }
    bool isSymbol() const { return m_type == Type::Symbol; }
    bool isFunction() const { return m_type == Type::Builtin || m_type == Type::Function; }

    qint64 integerValue() const { return std::get<qint64>(m_data); }
    double realValue() const { return std::get<double>(m_data); }
    double number() const; // an integer or a real
    const QString& stringValue() const { return std::get<QString>(m_data); }
    Symbol* symbolValue() const { return std::get<Symbol*>(m_data); }
    const Value& car() const; // nil for nil
    const Value& cdr() const;
    Handle entityHandle() const { return std::get<Handle>(m_data); }
    const std::shared_ptr<PickSet>& pickSet() const
    {
        return std::get<std::shared_ptr<PickSet>>(m_data);
    }
    const std::shared_ptr<LispFile>& fileValue() const
    {
        return std::get<std::shared_ptr<LispFile>>(m_data);
    }
    const Builtin* builtinValue() const { return std::get<const Builtin*>(m_data); }
    const std::shared_ptr<const Function>& functionValue() const
    {
        return std::get<std::shared_ptr<const Function>>(m_data);
    }
    const std::shared_ptr<platform::AutoObject>& objectValue() const
    {
        return std::get<std::shared_ptr<platform::AutoObject>>(m_data);
    }
    const platform::AutoValue& variantValue() const
    {
        return std::get<std::shared_ptr<const Variant>>(m_data)->value;
    }
    const QString& caughtMessage() const
    {
        return std::get<std::shared_ptr<const CaughtError>>(m_data)->message;
    }

    // eq: the same object (numbers, symbols and entity names by value).
    friend bool identical(const Value& a, const Value& b);

private:
    friend class ListBuilder;
    friend struct Cons;

    using Data =
        std::variant<std::monostate, qint64, double, QString, Symbol*, std::shared_ptr<Cons>,
                     Handle, std::shared_ptr<PickSet>, std::shared_ptr<LispFile>, const Builtin*,
                     std::shared_ptr<const Function>, std::shared_ptr<platform::AutoObject>,
                     std::shared_ptr<const Variant>, std::shared_ptr<const CaughtError>>;

    Value(Type type, Data data)
        : m_type(type)
        , m_data(std::move(data))
    {
    }

    Type m_type = Type::Nil;
    Data m_data;
};

// A cons cell. Long lists are released without recursion.
struct Cons
{
    Value car;
    Value cdr;
    ~Cons();
};

// A symbol of one interpreter with its value cell (dynamic binding: a function's arguments
// and locals are saved and restored around its body).
struct Symbol
{
    QString name; // upper case; empty for the symbol (princ) returns
    Value value;
};

// A function defined in LISP (defun, lambda).
struct Function
{
    QString name; // empty for lambda
    std::vector<Symbol*> parameters;
    std::vector<Symbol*> locals;
    Value body; // list of forms
};

// Builds a list front to back.
class ListBuilder
{
public:
    void add(Value value);
    Value take();
    bool isEmpty() const { return m_head.isNil(); }

private:
    Value m_head;
    Cons* m_tail = nullptr;
};

// The elements of a list (a dotted tail is not visited).
class ListRange
{
public:
    explicit ListRange(const Value& list)
        : m_list(list)
    {
    }
    class iterator
    {
    public:
        explicit iterator(const Value* at)
            : m_at(at)
        {
        }
        const Value& operator*() const { return m_at->car(); }
        iterator& operator++()
        {
            m_at = &m_at->cdr();
            if (!m_at->isCons()) {
                m_at = nullptr;
            }
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_at != other.m_at; }

    private:
        const Value* m_at;
    };
    iterator begin() const { return iterator(m_list.isCons() ? &m_list : nullptr); }
    iterator end() const { return iterator(nullptr); }

private:
    const Value& m_list;
};

Value makeList(std::initializer_list<Value> values);
Value makeList(const std::vector<Value>& values);
std::vector<Value> listElements(const Value& list);
int listLength(const Value& list); // proper elements
// equal: the same structure; numbers within fuzz.
bool equalValues(const Value& a, const Value& b, double fuzz = 0.0);

} // namespace cadhost::lisp
