#pragma once

#include "cadhost/basic/basicvalue.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace cadhost::basic {

// Declared types. Record types and classes are the CAD's (MbePoint, MbeElement ...), by name.
struct DeclaredType
{
    enum class Kind { Variant, Integer, Long, Double, String, Boolean, Record, Object };
    Kind kind = Kind::Variant;
    QString record; // lower case: of a Record or an Object
    QString shownRecord; // as the macro writes it
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr
{
    enum class Kind {
        Literal,
        Name,   // a variable, a constant or a function called without arguments
        Call,   // name(arguments): an array element or a function
        Member, // object.member
        Method, // object.method(arguments), or a method as a statement: object.method a, b
        Unary,  // "-", "not"
        Binary, // operator in `op`
    };
    Kind kind = Kind::Literal;
    int line = 0;
    Value literal;
    QString name; // lower case: of Name, Call, Member, Method
    QString shownName;
    QChar typeCharacter; // of a Name or Call as written ($ % & ! #)
    QString op;   // lower case
    std::vector<ExprPtr> arguments;
    ExprPtr left; // object of a Member or Method, operand of a Unary, left of a Binary
    ExprPtr right;
};

struct CaseClause
{
    enum class Kind { Equal, Range, Is };
    Kind kind = Kind::Equal;
    QString op; // of Is
    ExprPtr low;
    ExprPtr high;
};

struct PrintItem
{
    ExprPtr value;      // nothing for a separator alone
    QChar separator;    // ";" "," or nothing after the item
};

struct Declaration
{
    QString name; // lower case
    QString shownName;
    DeclaredType type;
    std::vector<std::pair<ExprPtr, ExprPtr>> bounds; // lower (may be null) and upper; array
    bool isArray = false;
    bool isConstant = false;
    bool isNew = false; // As New: the object is made with the variable
    ExprPtr constantValue;
    int line = 0;
};

// One step of a procedure. Structured statements are compiled into jumps, so that Goto,
// On Error and Resume can go anywhere in the procedure.
struct Instruction
{
    enum class Op {
        Nop,
        Assign,     // target = value; mode 1: Set, the value an object
        Call,       // a sub, a function or a call into the CAD, its value dropped
        Jump,       // to `target`
        JumpUnless, // to `target` when `value` is false
        ForStart,   // target = value (start); slot, slot+1 := limit, step; to `target2` when done
        ForNext,    // target += step; back to `target2` while within the limit
        Keep,       // slot := value (the Select Case value)
        CaseTest,   // to `target2` unless the slot matches one of `cases`
        OnError,    // mode: 0 Goto 0, 1 Resume Next, 2 Goto `target2`
        Resume,     // mode: 0 the statement again, 1 the next one, 2 `target2`
        Exit,       // of the procedure
        End,        // of the macro
        Print,      // file `value` (null: the message window), items
        Write,
        Input,      // file `value`, targets in `arguments`
        LineInput,
        Open,       // file name `value`, mode, channel `arguments[0]`
        Close,      // channels in `arguments`; none closes all
        Kill,
        ReDim,      // declaration index in `slot`
    };
    Op op = Op::Nop;
    int line = 0;
    ExprPtr target;
    ExprPtr value;
    std::vector<ExprPtr> arguments;
    std::vector<PrintItem> items;
    std::vector<CaseClause> cases;
    int target2 = -1;
    int slot = 0;
    int mode = 0;
};

struct Parameter
{
    QString name; // lower case
    DeclaredType type;
    bool byValue = false;
    bool optional = false;
};

struct Procedure
{
    QString name; // lower case
    QString shownName;
    bool isFunction = false;
    DeclaredType returnType;
    std::vector<Parameter> parameters;
    std::vector<Declaration> declarations;
    std::vector<Instruction> code;
    QHash<QString, int> labels; // lower case -> instruction
    int temporaries = 0;
    int line = 0;
};

struct Program
{
    bool optionExplicit = false;
    // Option Compare Text: texts compare and search without regard to case.
    bool compareText = false;
    // Option Base: the lower bound of an array dimensioned with its upper bound only.
    int optionBase = 0;
    std::vector<Declaration> globals;
    std::vector<std::unique_ptr<Procedure>> procedures;
    QHash<QString, const Procedure*> byName;
};

} // namespace cadhost::basic
