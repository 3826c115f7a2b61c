#pragma once

#include "cadhost/drawing/geometry.h"
#include "cadhost/lisp/entitymaker.h"
#include "cadhost/lisp/symbols.h"
#include "cadhost/lisp/value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace cadhost {
class Drawing;
}

namespace cadhost::lisp {

class Arguments;
class LispHost;

using SubrFunction = Value (*)(Interpreter&, Arguments&);
// A special form gets the whole form, its arguments not evaluated.
using SpecialFunction = Value (*)(Interpreter&, const Value& form);

// A function of the interpreter itself (a SUBR).
struct Builtin
{
    const char* name;
    SubrFunction subr = nullptr;
    SpecialFunction special = nullptr;
};

// What initget set for the next input function.
struct InputOptions
{
    int bits = 0; // 1 no Enter, 2 no zero, 4 no negative
    QStringList keywords;
};

// The AutoLISP of one drawing: its symbols (each drawing has its own, as in a CAD), the
// evaluator with dynamic scoping (a function's arguments and "/" locals are bound for its
// body and restored after it) and the built-ins bound to the drawing and to the host's input,
// command processor and object model.
class Interpreter
{
public:
    struct Result
    {
        bool ok = false;
        Value value;   // of the last expression
        QString error; // when not ok: the message *error* got
    };

    Interpreter(Drawing& drawing, LispHost& host);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Reads the whole text and evaluates its expressions in order. A text that cannot be read
    // (an unbalanced parenthesis, an unterminated string) evaluates nothing. An error ends the
    // evaluation: the *error* function is called with its message, or the message is shown.
    Result evaluate(const QString& text);
    // A C: function as a command: name without "C:", any case.
    bool hasCommand(const QString& name) const;
    Result runCommand(const QString& name);
    // The value of a LISP variable; nothing when it is not bound (nil).
    std::optional<Value> variable(const QString& name) const;
    // Evaluating now: an expression at the top is under way.
    bool running() const { return m_topLevels > 0; }
    // Its drawing was closed while it ran (a (command "_CLOSE") of its own): it stops at its
    // next step, with no *error* handler and nothing more shown, as a closed drawing's LISP
    // does.
    void abandon() { m_abandoned = true; }
    // Evaluation steps allowed for one expression at the top, so that a program that loops
    // without end fails instead of hanging the CAD.
    void setStepLimit(qint64 steps) { m_stepLimit = steps; }
    // When set, OPEN and LOAD reach only files inside this folder (a file elsewhere cannot be
    // opened); the CAD itself sets none.
    void setFileFolder(const QString& folder) { m_fileFolder = folder; }
    const QString& fileFolder() const { return m_fileFolder; }

    // --- for the built-ins
    Drawing& drawing() const { return m_drawing; }
    LispHost& host() const { return m_host; }
    SymbolTable& symbols() { return m_symbols; }
    Value t() const { return Value::symbol(m_symbols.t()); }
    Value boolean(bool b) const { return b ? t() : Value(); }
    Value emptySymbol() const { return Value::symbol(m_symbols.empty()); }

    Value eval(const Value& form);
    Value evalBody(const Value& forms); // progn
    Value apply(const Value& function, std::vector<Value> arguments);
    // Counts one step of a loop against the step limit.
    void step();
    // A file read and evaluated (load); raises on errors.
    Value load(const QString& path, const std::optional<Value>& onFailure);
    // Text for the command line's history, split into its lines.
    void write(const QString& text);
    void flushOutput();

    InputOptions takeInputOptions() { return std::exchange(m_inputOptions, {}); }
    void setInputOptions(InputOptions options) { m_inputOptions = std::move(options); }
    int& tableCursor(const QString& table) { return m_tableCursors[table.toUpper()]; }
    EntityMaker& entityMaker() { return m_entityMaker; }
    bool activeXLoaded() const { return m_activeX; }
    void loadActiveX();
    std::shared_ptr<PickSet> newPickSet();
    // A built-in made on first use under a name the interpreter does not know beforehand
    // (the vla functions of the object model's members).
    const Builtin* namedBuiltin(const QString& name, SubrFunction subr);

private:
    class Depth;

    Result evaluateForms(const std::vector<Value>& forms);
    Result fail(const QString& message);
    Value evalCall(const Value& form);
    Value callFunction(const Function& function, std::vector<Value>& arguments);
    Value functionOf(const Value& head);
    void registerBuiltins();

    Drawing& m_drawing;
    LispHost& m_host;
    SymbolTable m_symbols;
    Symbol* m_error = nullptr;
    Symbol* m_lambda = nullptr;
    int m_depth = 0;
    int m_topLevels = 0;
    bool m_abandoned = false;
    qint64 m_steps = 0;
    qint64 m_stepLimit = 50'000'000;
    QString m_fileFolder;
    QString m_output;
    InputOptions m_inputOptions;
    QHash<QString, int> m_tableCursors;
    EntityMaker m_entityMaker;
    bool m_activeX = false;
    int m_pickSets = 0;
    std::deque<std::pair<QByteArray, Builtin>> m_named;
};

// The built-ins' view of their arguments: checked access that raises the CAD's errors.
class Arguments
{
public:
    Arguments(const char* function, std::vector<Value> values)
        : m_function(function)
        , m_values(std::move(values))
    {
    }

    const char* function() const { return m_function; }
    int count() const { return static_cast<int>(m_values.size()); }
    bool has(int i) const { return i < count(); }
    const Value& operator[](int i) const;
    const std::vector<Value>& values() const { return m_values; }
    void expect(int min, int max) const; // max -1: any number

    double number(int i) const;
    qint64 integer(int i) const;
    const QString& string(int i) const;
    Symbol* symbol(int i) const;
    Handle entity(int i) const;
    const Value& list(int i) const;
    const std::shared_ptr<PickSet>& selectionSet(int i) const;
    const std::shared_ptr<LispFile>& file(int i) const;
    Point3 point(int i) const; // a list of 2 or 3 numbers

    [[noreturn]] void badType(const char* predicate, int i) const;

private:
    const char* m_function;
    std::vector<Value> m_values;
};

// A symbol bound to values for a loop and given its old value back at the end, also when the
// loop raises (foreach, vlax-for).
class LoopVariable
{
public:
    explicit LoopVariable(Symbol* symbol)
        : m_symbol(symbol)
        , m_saved(symbol->value)
    {
    }
    ~LoopVariable() { m_symbol->value = std::move(m_saved); }
    LoopVariable(const LoopVariable&) = delete;
    LoopVariable& operator=(const LoopVariable&) = delete;
    void set(Value value) { m_symbol->value = std::move(value); }

private:
    Symbol* m_symbol;
    Value m_saved;
};

// Checks a list of 2 or 3 numbers.
std::optional<Point3> pointOf(const Value& value);
Value pointValue(Point3 p);
// The number an entity name prints with.
quint64 entityNameNumber(Handle handle);

} // namespace cadhost::lisp
