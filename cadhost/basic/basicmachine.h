#pragma once

#include "cadhost/basic/basicfiles.h"
#include "cadhost/basic/basichost.h"
#include "cadhost/basic/basicinterpreter.h"
#include "cadhost/basic/basicprogram.h"

#include <QElapsedTimer>
#include <QHash>

#include <memory>
#include <vector>

namespace cadhost::basic {

class MacroHost;

struct Variable
{
    DeclaredType type;
    Value value;
    bool constant = false;
    bool isArray = false;
    bool isDynamic = false; // an array declared without bounds
    std::vector<std::pair<int, int>> bounds; // lower and upper of each dimension
    std::vector<Value> elements;
};
using VariablePtr = std::shared_ptr<Variable>;

// Runs a compiled program: frames of the procedures called, the module's variables, the open
// files, Err, and the step and time limits.
class Machine
{
public:
    Machine(const Program& program, MacroHost& host, const MacroLimits& limits);

    void runMain();

    MacroFiles& files() { return m_files; }
    int errorNumber() const { return m_errorNumber; }
    const QString& errorText() const { return m_errorText; }
    // How texts compare: Option Compare Text ignores case.
    Qt::CaseSensitivity texts() const
    {
        return m_program.compareText ? Qt::CaseInsensitive : Qt::CaseSensitive;
    }

    // The path of Open, Kill and FileExists; a file outside the limits' folder is not found.
    QString reachableFile(const QString& path) const;

private:
    struct Frame
    {
        const Procedure* procedure = nullptr;
        QHash<QString, VariablePtr> locals;
        std::vector<Value> temporaries;
        int handlerMode = 0; // 0 none, 1 resume next, 2 go to handlerTarget
        int handlerTarget = -1;
        bool inHandler = false;
        int errorAt = -1;
    };
    struct EndOfMacro
    {
    };

    Value call(const Procedure& procedure, const std::vector<ExprPtr>& arguments, Frame& caller);
    void run(Frame& frame);
    int execute(const Instruction& i, Frame& frame, int pc);
    void step();

    VariablePtr makeVariable(const Declaration& d, Frame* frame);
    VariablePtr find(const QString& name, Frame& frame) const;
    VariablePtr variable(const Expr& name, Frame& frame);
    Value defaultValue(const DeclaredType& type) const;
    Value coerce(const Value& value, const DeclaredType& type) const;

    Value eval(const Expr& e, Frame& frame);
    std::vector<Value> evalAll(const std::vector<ExprPtr>& arguments, Frame& frame);
    Value evalName(const Expr& e, Frame& frame);
    Value evalCall(const Expr& e, Frame& frame, bool statement);
    Value evalMember(const Expr& e, Frame& frame);
    Value evalMethod(const Expr& e, Frame& frame);
    // The object a member or method is asked of: Nothing raises "object variable not set".
    std::shared_ptr<HostObject> objectOf(const Value& value, const Expr& e) const;
    Arguments hostArguments(const std::vector<ExprPtr>& arguments, Frame& frame);
    Argument hostArgument(const Expr& e, Frame& frame);
    Value& element(Variable& array, const std::vector<ExprPtr>& indexes, Frame& frame);
    // A target of Input # declared As String (a variable, or an element of an array).
    bool isStringVariable(const Expr& target, Frame& frame);
    void assign(const Expr& target, const Value& value, Frame& frame);
    bool isHostObject(const Expr& e, Frame& frame) const;
    void dimension(Variable& v, const std::vector<std::pair<int, int>>& bounds, bool preserve);

    void print(const Instruction& i, Frame& frame);
    void write(const Instruction& i, Frame& frame);
    int channel(const Expr& e, Frame& frame);

    const Program& m_program;
    MacroHost& m_host;
    MacroLimits m_limits;
    QHash<QString, VariablePtr> m_globals;
    MacroFiles m_files;
    int m_errorNumber = 0;
    QString m_errorText;
    qint64 m_steps = 0;
    int m_depth = 0;
    QElapsedTimer m_timer;
};

// The operators of the language on two values ("+", "=", "and" ...) and on one ("-", "not").
Value binaryOperation(const QString& op, const Value& a, const Value& b,
                      Qt::CaseSensitivity texts = Qt::CaseSensitive);
Value unaryOperation(const QString& op, const Value& a);
// -1, 0 or 1: texts by their characters (Option Compare Text: regardless of case), anything
// else by number.
int compareValues(const Value& a, const Value& b, Qt::CaseSensitivity texts = Qt::CaseSensitive);

} // namespace cadhost::basic
