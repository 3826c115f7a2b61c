/*
 * Compiles the text of a macro into a Program in two passes. The source is tokenized once, then a
 * recursive descent parser reads the module's statements. Bodies of procedures become flat lists
 * of instructions, in which blocks turn into jumps patched when their ends are known, and
 * expressions become trees hung on those instructions. Names are checked in the second pass, after
 * the last procedure is read, so a call may come before the definition. The host tells which
 * objects, functions, constants, records and classes exist. The first error throws a BasicError
 * and ends the compilation.
 */
#include "cadhost/basic/basicparser.h"

#include "cadhost/basic/basicbuiltins.h"
#include "cadhost/basic/basicerror.h"
#include "cadhost/basic/basichost.h"
#include "cadhost/basic/basiclexer.h"

#include <QSet>

#include <functional>

namespace cadhost::basic {

namespace {

using Op = Instruction::Op;

// Nesting deeper than this is no macro anyone writes; it keeps the recursive parser's stack
// bounded.
constexpr int maximumNesting = 64;

// A jump whose label may not have been read yet, since GoTo can lead forward; procedure() fills in
// the target once the whole body is known. The instruction is kept as an index because the code
// vector may move its contents as it grows.
struct PendingJump
{
    int instruction;
    QString label;
    int line;
};

// A loop still being read, kept so that Exit For and Exit Do can find the loop they leave.
struct Loop
{
    // While ... Wend is pushed as Do, which lets whileStatement() notice an Exit Do aimed at it.
    enum class Kind { For, Do } kind;
    // Indexes of the jumps made by Exit. The end of a For or Do patches them to the instruction
    // after the loop.
    std::vector<int> exits;
};

// The type a suffix gives to a name: total% is an Integer, title$ a String. Both ! and # give
// Double, as Single does in typeName(). A null character, meaning no suffix, leaves the type as
// DeclaredType initialises it.
DeclaredType typeOfCharacter(QChar c)
{
    DeclaredType t;
    switch (c.unicode()) {
    case '$': t.kind = DeclaredType::Kind::String; break;
    case '%': t.kind = DeclaredType::Kind::Integer; break;
    case '&': t.kind = DeclaredType::Kind::Long; break;
    case '!':
    case '#': t.kind = DeclaredType::Kind::Double; break;
    default: break;
    }
    return t;
}

// Holds the state of one compilation: the read position, the program so far and the procedure
// being built. It serves once, because run() moves the program out. Errors throw from wherever
// they are found and nothing is rolled back, so a Parser that has thrown must not be used further.
class Parser
{
public:
    Parser(const QString& source, const MacroHost& host)
        : m_tokens(tokenize(source))
        , m_host(host)
    {
    }

    Program run()
    {
        for (;;) {
            skipSeparators();
            if (is(Token::Kind::EndOfText)) {
                break;
            }
            moduleStatement();
        }
        if (!m_program.byName.contains(QStringLiteral("main"))) {
            throw BasicError::syntax(1, QStringLiteral("Brak procedury Sub main"));
        }
        // Needs the complete byName table: main may call a procedure written below it, and
        // resolving right after each body would refuse that call as unknown.
        for (const auto& p : m_program.procedures) {
            resolveProcedure(*p);
        }
        // The null procedure means module scope: bounds and constant values here see neither
        // parameters nor locals.
        for (const Declaration& d : m_program.globals) {
            resolveDeclaration(d, nullptr);
        }
        // The pointers in byName survive this move, since the procedures are separate heap objects
        // whose addresses do not change.
        return std::move(m_program);
    }

private:
    // --- tokens
    const Token& peek(int ahead = 0) const
    {
        // Clamped to the last token, so looking ahead near the end of the text gives that token
        // again instead of reading past the vector.
        const size_t i = std::min(m_pos + static_cast<size_t>(ahead), m_tokens.size() - 1);
        return m_tokens[i];
    }
    // Stays on the last token once it is reached, so the loops that wait for EndOfText still see
    // it however often next() is called. The reference returned remains valid during parsing,
    // because m_tokens does not change after construction.
    const Token& next()
    {
        const Token& t = m_tokens[m_pos];
        if (m_pos + 1 < m_tokens.size()) {
            ++m_pos;
        }
        return t;
    }
    int line() const { return peek().line; }
    bool is(Token::Kind kind) const { return peek().kind == kind; }
    // A word with a type character is a name and not a keyword: to$ does not match To.
    bool atWord(const char* word, int ahead = 0) const
    {
        const Token& t = peek(ahead);
        return t.kind == Token::Kind::Name && t.typeCharacter.isNull() &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool atSymbol(const char* symbol, int ahead = 0) const
    {
        const Token& t = peek(ahead);
        return t.kind == Token::Kind::Symbol && t.text == QLatin1String(symbol);
    }
    bool acceptWord(const char* word)
    {
        if (!atWord(word)) {
            return false;
        }
        next();
        return true;
    }
    bool acceptSymbol(const char* symbol)
    {
        if (!atSymbol(symbol)) {
            return false;
        }
        next();
        return true;
    }
    // Without a line the error is placed at the current token. Callers that have already read past
    // the faulty text pass its line, since the current token may by then stand on a later one.
    [[noreturn]] void fail(const QString& message, int at = 0) const
    {
        throw BasicError::syntax(at > 0 ? at : line(), message);
    }
    QString shown(const Token& t) const
    {
        switch (t.kind) {
        case Token::Kind::EndOfLine: return QStringLiteral("koniec wiersza");
        case Token::Kind::EndOfText: return QStringLiteral("koniec makra");
        case Token::Kind::Text: return QLatin1Char('"') + t.text + QLatin1Char('"');
        default: return t.text + (t.typeCharacter.isNull() ? QString() : QString(t.typeCharacter));
        }
    }
    [[noreturn]] void unexpected() const
    {
        fail(QStringLiteral("Błąd składni przy „%1”").arg(shown(peek())));
    }
    void expectWord(const char* word)
    {
        if (!acceptWord(word)) {
            fail(QStringLiteral("Oczekiwano %1 zamiast „%2”")
                     .arg(QLatin1String(word), shown(peek())));
        }
    }
    void expectSymbol(const char* symbol)
    {
        if (!acceptSymbol(symbol)) {
            fail(QStringLiteral("Oczekiwano „%1” zamiast „%2”")
                     .arg(QLatin1String(symbol), shown(peek())));
        }
    }
    const Token& expectName()
    {
        if (!is(Token::Kind::Name)) {
            fail(QStringLiteral("Oczekiwano nazwy zamiast „%1”").arg(shown(peek())));
        }
        return next();
    }
    // Else ends a statement only inside a single-line If, as in "If a Then x = 1 Else x = 2",
    // where no separator stands before it.
    bool atStatementEnd() const
    {
        return is(Token::Kind::EndOfLine) || is(Token::Kind::EndOfText) || atSymbol(":") ||
               (m_singleLineIf > 0 && atWord("Else"));
    }
    // Checks for the end without consuming it: the separator is left to skipSeparators(), an Else
    // to singleLineIf(). This is what refuses text left over after a complete statement, such as
    // the ", j" of "Next i, j".
    void endStatement()
    {
        if (!atStatementEnd()) {
            unexpected();
        }
    }
    void skipSeparators()
    {
        while (is(Token::Kind::EndOfLine) || atSymbol(":")) {
            next();
        }
    }

    // --- module level
    void moduleStatement()
    {
        // Options are only recorded in the program, and the parser itself consults none of them,
        // so they hold for the whole module wherever they stand.
        if (acceptWord("Option")) {
            if (acceptWord("Explicit")) {
                m_program.optionExplicit = true;
            } else if (acceptWord("Compare")) {
                if (acceptWord("Text")) {
                    m_program.compareText = true;
                } else if (acceptWord("Binary")) {
                    m_program.compareText = false;
                } else {
                    unexpected();
                }
            } else if (acceptWord("Base")) {
                // The lower bound of arrays dimensioned without one: 0 or 1.
                const double base = is(Token::Kind::Number) ? peek().number.toDouble() : -1.0;
                // A token that is not a number was turned into -1 above, so this one test refuses
                // it along with values such as 2 or 0.5.
                if (base == 0.0 || base == 1.0) {
                    m_program.optionBase = int(base);
                    next();
                } else {
                    fail(QStringLiteral("Option Base przyjmuje tylko 0 lub 1"));
                }
            } else {
                unexpected();
            }
            endStatement();
            return;
        }
        // The visibility is read and dropped: "Private Sub a" and "Sub a" compile alike.
        acceptWord("Private") || acceptWord("Public");
        if (atWord("Sub") || atWord("Function")) {
            procedure();
            return;
        }
        if (acceptWord("Dim") || acceptWord("Global") || acceptWord("Static")) {
            declarations(m_program.globals, false);
            endStatement();
            return;
        }
        if (acceptWord("Const")) {
            constants(m_program.globals);
            endStatement();
            return;
        }
        if (atWord("Declare") || atWord("Type")) {
            fail(QStringLiteral("Instrukcja %1 nie jest obsługiwana").arg(peek().text));
        }
        fail(QStringLiteral("Instrukcja poza procedurą: „%1”").arg(shown(peek())));
    }

    DeclaredType typeName()
    {
        // The language's own types are tried before those of the host, and a host record before a
        // class of the same name. Single is stored as Double. The name is already consumed when
        // the error is raised, hence the explicit line.
        const Token& t = expectName();
        const QString name = t.text.toLower();
        DeclaredType type;
        if (name == QLatin1String("integer")) {
            type.kind = DeclaredType::Kind::Integer;
        } else if (name == QLatin1String("long")) {
            type.kind = DeclaredType::Kind::Long;
        } else if (name == QLatin1String("double") || name == QLatin1String("single")) {
            type.kind = DeclaredType::Kind::Double;
        } else if (name == QLatin1String("string")) {
            type.kind = DeclaredType::Kind::String;
        } else if (name == QLatin1String("boolean")) {
            type.kind = DeclaredType::Kind::Boolean;
        } else if (name == QLatin1String("variant")) {
            type.kind = DeclaredType::Kind::Variant;
        } else if (m_host.recordFields(name)) {
            type.kind = DeclaredType::Kind::Record;
            type.record = name;
        } else if (m_host.hasClass(name)) {
            type.kind = DeclaredType::Kind::Object;
            type.record = name;
            type.shownRecord = t.text;
        } else {
            fail(QStringLiteral("Nieznany typ %1").arg(t.text), t.line);
        }
        return type;
    }

    void procedure()
    {
        // Reads a procedure from its heading through End Sub or End Function. Meanwhile m_proc
        // points at it, and the statement methods add their code, labels and declarations there.
        const bool isFunction = atWord("Function");
        const int start = line();
        next();
        const Token& nameToken = expectName();
        auto proc = std::make_unique<Procedure>();
        proc->name = nameToken.text.toLower();
        proc->shownName = nameToken.text;
        proc->isFunction = isFunction;
        proc->line = start;
        proc->returnType = typeOfCharacter(nameToken.typeCharacter);
        // Names of builtins and host functions are refused as well, because a call finds a
        // procedure, a builtin or a host function by the same plain name.
        if (m_program.byName.contains(proc->name) || isBuiltin(proc->name) ||
            m_host.hasFunction(proc->name)) {
            fail(QStringLiteral("Powtórna definicja %1").arg(nameToken.text), start);
        }
        if (acceptSymbol("(")) {
            if (!acceptSymbol(")")) {
                do {
                    proc->parameters.push_back(parameter(*proc));
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
        }
        // As overrides a type character in the function's name. After a Sub the word is not
        // accepted, and endStatement() reports it.
        if (isFunction && acceptWord("As")) {
            proc->returnType = typeName();
        }
        endStatement();
        // The pointer stays good after the move below: ownership passes to the program, while the
        // Procedure itself stays where it is. Entering it in byName before the body is read has no
        // effect on calls, which are checked later.
        m_proc = proc.get();
        m_program.byName.insert(proc->name, proc.get());
        m_program.procedures.push_back(std::move(proc));

        const char* ender = isFunction ? "Function" : "Sub";
        // Just the matching ender is given, so a Function closed by End Sub comes back as an empty
        // result and is reported as unclosed.
        const QString found = block({isFunction ? QStringLiteral("end function")
                                                : QStringLiteral("end sub")});
        if (found.isEmpty()) {
            fail(QStringLiteral("%1 %2 bez End %1").arg(QLatin1String(ender), m_proc->shownName),
                 start);
        }
        next(); // End
        next(); // Sub / Function
        endStatement();
        // Execution that runs off the end of the body leaves here. It is also the landing place
        // for labels and block ends at the very end: after a body of three instructions they hold
        // index 3, which is this one.
        add(Op::Exit, line());
        // Labels belong to one procedure, so its jumps are settled here, when the labels further
        // down are known too. The list is then emptied, or the next procedure would patch these
        // indexes in its own code.
        for (const PendingJump& j : m_pendingJumps) {
            const auto it = m_proc->labels.constFind(j.label);
            if (it == m_proc->labels.cend()) {
                fail(QStringLiteral("Nie zdefiniowano etykiety %1").arg(j.label), j.line);
            }
            m_proc->code[static_cast<size_t>(j.instruction)].target2 = *it;
        }
        m_pendingJumps.clear();
        m_proc = nullptr;
    }

    // Reads one parameter; proc holds those read so far, so that a repeated name is refused. An As
    // clause overrides the type character.
    Parameter parameter(const Procedure& proc)
    {
        Parameter p;
        // The && sets the flag only if the word was there. checkArity() then does not count the
        // parameter as required.
        acceptWord("Optional") && (p.optional = true);
        if (acceptWord("ByVal")) {
            p.byValue = true;
        } else {
            acceptWord("ByRef");
        }
        const Token& t = expectName();
        p.name = t.text.toLower();
        p.type = typeOfCharacter(t.typeCharacter);
        for (const Parameter& other : proc.parameters) {
            if (other.name == p.name) {
                fail(QStringLiteral("Powtórna deklaracja %1").arg(t.text), t.line);
            }
        }
        if (acceptSymbol("(")) {
            fail(QStringLiteral("Tablice jako argumenty nie są obsługiwane"), t.line);
        }
        if (acceptWord("As")) {
            p.type = typeName();
        }
        return p;
    }

    // --- blocks
    // The first words of the statement ahead, in lower case ("end if", "loop", "case").
    QString head() const
    {
        // Consumes nothing, and gives an empty text when the position is not at a name. End
        // followed by a name is joined with it, which keeps "end if" apart from the End statement
        // that stands alone.
        if (!is(Token::Kind::Name)) {
            return {};
        }
        const QString first = peek().text.toLower();
        if (first == QLatin1String("end") && peek(1).kind == Token::Kind::Name) {
            return first + QLatin1Char(' ') + peek(1).text.toLower();
        }
        return first;
    }

    // Statements up to one of the enders (left unread); the ender found, empty at the end of
    // the text.
    QString block(const QStringList& enders)
    {
        // The counter is shared with expression(), so blocks and parentheses add up: inside 60
        // nested blocks, the procedure's body included, an expression has 4 levels left. It is not
        // restored on failure, because the exception ends the compilation.
        if (++m_nesting > maximumNesting) {
            fail(QStringLiteral("Zbyt głębokie zagnieżdżenie bloków"));
        }
        for (;;) {
            skipSeparators();
            if (is(Token::Kind::EndOfText)) {
                --m_nesting;
                return {};
            }
            // Comes before the enders are looked for, so that a label may stand on the closing
            // line, as in "10 Next".
            label();
            skipSeparators();
            const QString h = head();
            if (enders.contains(h)) {
                --m_nesting;
                return h;
            }
            // Reached when this block waits for something else, such as Next. The empty result
            // lets the caller name the block left open and the line where it began.
            if (h == QLatin1String("end sub") || h == QLatin1String("end function")) {
                --m_nesting;
                return {}; // the procedure ends inside an open block
            }
            // The text ended right after a label. The top of the loop sees the same token and
            // returns.
            if (is(Token::Kind::EndOfText)) {
                continue;
            }
            statement();
            endStatement();
        }
    }

    void label()
    {
        // A name is a label when it comes first on the line with a colon after it; a number needs
        // no colon, as in "100 x = 1". A call without arguments that starts a line and is followed
        // by a colon is therefore taken as a label.
        const Token& t = peek();
        if (t.firstOnLine && t.kind == Token::Kind::Name && t.typeCharacter.isNull() &&
            atSymbol(":", 1)) {
            defineLabel(t.text.toLower(), t.line);
            next();
            next();
        } else if (t.firstOnLine && t.kind == Token::Kind::Number) {
            defineLabel(t.text, t.line);
            next();
        }
    }

    void defineLabel(const QString& name, int at)
    {
        if (m_proc->labels.contains(name)) {
            fail(QStringLiteral("Powtórna etykieta %1").arg(name), at);
        }
        // The index is that of the instruction to be added next. A label just before End Sub thus
        // gets the index of the closing Exit that procedure() adds.
        m_proc->labels.insert(name, static_cast<int>(m_proc->code.size()));
    }

    // The reference lasts until the next add(), which may move the vector. It survives
    // expression(), which builds trees and adds no instruction, but not block(). Code that reads a
    // block in between must keep an index or copy what it needs.
    Instruction& add(Op op, int at)
    {
        Instruction i;
        i.op = op;
        i.line = at;
        m_proc->code.push_back(std::move(i));
        return m_proc->code.back();
    }
    // The index the next instruction will get. Taken before add() it names that instruction; taken
    // after a body it is the address just past it.
    int here() const { return static_cast<int>(m_proc->code.size()); }
    void patch(int instruction, int target)
    {
        m_proc->code[static_cast<size_t>(instruction)].target2 = target;
    }
    // Reserves slots for values that statements keep between instructions and returns the first.
    // Slots are not reused within a procedure, so nested loops cannot overwrite each other: a For
    // gets 0 and 1, a Select inside it 2, the next For 3 and 4.
    int temporaries(int count)
    {
        const int first = m_proc->temporaries;
        m_proc->temporaries += count;
        return first;
    }

    // The statements that begin with a keyword, by that keyword (read before the handler).
    using Handler = void (Parser::*)(int at);
    static const QHash<QString, Handler>& keywordStatements()
    {
        // The keys are what head() returns. "end" matches End standing alone, since End If arrives
        // as "end if", and Let leads to the same method as a statement that begins with a name.
        static const QHash<QString, Handler> table{
            {QStringLiteral("dim"), &Parser::localDeclarations},
            {QStringLiteral("static"), &Parser::localDeclarations},
            {QStringLiteral("const"), &Parser::localConstants},
            {QStringLiteral("redim"), &Parser::redim},
            {QStringLiteral("if"), &Parser::ifStatement},
            {QStringLiteral("for"), &Parser::forStatement},
            {QStringLiteral("do"), &Parser::doStatement},
            {QStringLiteral("while"), &Parser::whileStatement},
            {QStringLiteral("select"), &Parser::selectStatement},
            {QStringLiteral("goto"), &Parser::gotoStatement},
            {QStringLiteral("on"), &Parser::onError},
            {QStringLiteral("resume"), &Parser::resume},
            {QStringLiteral("exit"), &Parser::exitStatement},
            {QStringLiteral("end"), &Parser::endStatementOfMacro},
            {QStringLiteral("print"), &Parser::printToFile},
            {QStringLiteral("write"), &Parser::writeToFile},
            {QStringLiteral("input"), &Parser::inputFromFile},
            {QStringLiteral("line"), &Parser::lineInputFromFile},
            {QStringLiteral("open"), &Parser::openStatement},
            {QStringLiteral("close"), &Parser::closeStatement},
            {QStringLiteral("kill"), &Parser::killStatement},
            {QStringLiteral("call"), &Parser::callKeyword},
            {QStringLiteral("let"), &Parser::assignmentOrCall},
            {QStringLiteral("set"), &Parser::setStatement},
        };
        return table;
    }

    // A local Dim or Const adds no instruction. The declaration belongs to the whole procedure,
    // wherever in the body it stands.
    void localDeclarations(int) { declarations(m_proc->declarations, true); }
    void localConstants(int) { constants(m_proc->declarations); }
    void gotoStatement(int at) { jumpTo(add(Op::Jump, at), at); }
    void endStatementOfMacro(int at) { add(Op::End, at); }
    void printToFile(int at) { printStatement(at, Op::Print); }
    void writeToFile(int at) { printStatement(at, Op::Write); }
    void inputFromFile(int at) { inputStatement(at, Op::Input); }
    void lineInputFromFile(int at)
    {
        expectWord("Input");
        inputStatement(at, Op::LineInput);
    }
    void killStatement(int at) { add(Op::Kill, at).value = expression(); }
    void callKeyword(int at) { callStatement(at, true); }
    // "Set name = object": the object itself, not a value of it.
    void setStatement(int at)
    {
        ExprPtr t = target();
        expectSymbol("=");
        Instruction& i = add(Op::Assign, at);
        i.target = std::move(t);
        i.value = expression();
        // Tells Set from a plain assignment, which uses the same instruction and leaves the mode
        // at its initial value.
        i.mode = 1;
    }

    void statement()
    {
        const int at = line();
        const QString h = head();
        // The keyword is consumed before its handler runs. The handler receives the line where the
        // statement began, as reading a block moves the position on to later lines.
        if (const auto it = keywordStatements().constFind(h); it != keywordStatements().cend()) {
            next();
            (this->*(*it))(at);
        } else if (QStringList{QStringLiteral("next"), QStringLiteral("loop"),
                               QStringLiteral("wend"), QStringLiteral("else"),
                               QStringLiteral("elseif"), QStringLiteral("end if"),
                               QStringLiteral("end select"), QStringLiteral("case"),
                               QStringLiteral("end sub"), QStringLiteral("end function")}
                       .contains(h)) {
            // Closing words get here when the block being read does not wait for them, because
            // block() stops at its own enders first. A Loop inside a For that has no Next yet is
            // reported this way.
            fail(QStringLiteral("%1 bez początku bloku").arg(peek().text));
        } else if (QStringList{QStringLiteral("gosub"), QStringLiteral("return"),
                               QStringLiteral("with"),
                               QStringLiteral("type"), QStringLiteral("declare"),
                               QStringLiteral("sub"), QStringLiteral("function"),
                               QStringLiteral("get"), QStringLiteral("put"),
                               QStringLiteral("seek"), QStringLiteral("name")}
                       .contains(h)) {
            fail(QStringLiteral("Instrukcja %1 nie jest obsługiwana").arg(peek().text));
        } else if (is(Token::Kind::Name)) {
            assignmentOrCall(at);
        } else {
            unexpected();
        }
    }

    void declarations(std::vector<Declaration>& into, bool local)
    {
        do {
            // Each name in the list has its own type: in "Dim a, b As Integer" the As belongs to
            // b, and a keeps what its suffix gives.
            const Token& t = expectName();
            Declaration d;
            d.name = t.text.toLower();
            d.shownName = t.text;
            d.line = t.line;
            d.type = typeOfCharacter(t.typeCharacter);
            if (acceptSymbol("(")) {
                d.isArray = true;
                if (!acceptSymbol(")")) {
                    do {
                        ExprPtr first = expression();
                        if (acceptWord("To")) {
                            d.bounds.emplace_back(std::move(first), expression());
                        } else {
                            // The null lower bound marks one that was not written: "a(5)" gives
                            // the pair null and 5, "a(1 To 5)" the pair 1 and 5. Empty parentheses
                            // leave the list of bounds empty.
                            d.bounds.emplace_back(nullptr, std::move(first));
                        }
                    } while (acceptSymbol(","));
                    expectSymbol(")");
                }
            }
            if (acceptWord("As")) {
                d.isNew = acceptWord("New");
                d.type = typeName();
                if (d.isNew && (d.type.kind != DeclaredType::Kind::Object || d.isArray)) {
                    fail(QStringLiteral("New wymaga klasy obiektu"), d.line);
                }
                if (acceptSymbol("*")) {
                    expression(); // a fixed length: kept as a variable length text
                }
            }
            declare(into, std::move(d), local);
        } while (acceptSymbol(","));
    }

    // A name must be unique within its own list, and a local must also differ from the parameters.
    // A local may repeat the name of a module variable and then hides it, since declaration()
    // looks at the locals first. Host objects and constants cannot be hidden by a declaration.
    void declare(std::vector<Declaration>& into, Declaration d, bool local)
    {
        for (const Declaration& other : into) {
            if (other.name == d.name) {
                fail(QStringLiteral("Powtórna deklaracja %1").arg(d.shownName), d.line);
            }
        }
        if (local) {
            for (const Parameter& p : m_proc->parameters) {
                if (p.name == d.name) {
                    fail(QStringLiteral("Powtórna deklaracja %1").arg(d.shownName), d.line);
                }
            }
        }
        if (m_host.hasObject(d.name) || m_host.constant(d.name)) {
            fail(QStringLiteral("Nazwa %1 jest zajęta").arg(d.shownName), d.line);
        }
        into.push_back(std::move(d));
    }

    void constants(std::vector<Declaration>& into)
    {
        do {
            const Token& t = expectName();
            Declaration d;
            d.name = t.text.toLower();
            d.shownName = t.text;
            d.line = t.line;
            d.isConstant = true;
            d.type = typeOfCharacter(t.typeCharacter);
            if (acceptWord("As")) {
                d.type = typeName();
            }
            expectSymbol("=");
            // Kept as a tree and not evaluated here; its names are checked in the second pass.
            d.constantValue = expression();
            // m_proc is null at module level, where there are no parameters to clash with.
            declare(into, std::move(d), m_proc != nullptr);
        } while (acceptSymbol(","));
    }

    void redim(int at)
    {
        const bool preserve = acceptWord("Preserve");
        const Token& t = expectName();
        Instruction& i = add(Op::ReDim, at);
        i.mode = preserve ? 1 : 0;
        auto target = std::make_unique<Expr>();
        target->kind = Expr::Kind::Name;
        target->name = t.text.toLower();
        target->shownName = t.text;
        target->line = t.line;
        i.target = std::move(target);
        const int index = here() - 1;
        expectSymbol("(");
        // The pairs of bounds are laid out in one list, lower before upper, with null for a lower
        // bound not written: "ReDim a(5, 1 To 3)" gives null, 5, 1, 3. Its length is twice the
        // number of dimensions.
        std::vector<ExprPtr> bounds;
        do {
            ExprPtr first = expression();
            if (acceptWord("To")) {
                bounds.push_back(std::move(first));
                bounds.push_back(expression());
            } else {
                bounds.push_back(nullptr);
                bounds.push_back(std::move(first));
            }
        } while (acceptSymbol(","));
        expectSymbol(")");
        // The type must be a known one but is then dropped; the instruction does not carry it.
        if (acceptWord("As")) {
            typeName();
        }
        m_proc->code[static_cast<size_t>(index)].arguments = std::move(bounds);
    }

    // Must follow directly after add(): the jump to be patched is taken to be the last instruction
    // in the code. Names are put in lower case, the form in which label() defines them.
    void jumpTo(Instruction& jump, int at)
    {
        const Token& t = next();
        if (t.kind != Token::Kind::Name && t.kind != Token::Kind::Number) {
            fail(QStringLiteral("Oczekiwano etykiety"), at);
        }
        m_pendingJumps.push_back(
            {here() - 1, t.kind == Token::Kind::Name ? t.text.toLower() : t.text, at});
        (void)jump;
    }

    // Each failed test goes to the next branch, and each finished branch goes past End If. With
    // one instruction per branch, If a / ElseIf b / Else gives: 0 test a, 1 body, 2 jump, 3 test
    // b, 4 body, 5 jump, 6 body. Test 0 is patched to 3, test 3 to 6, and jumps 2 and 5 to 7.
    void ifStatement(int at)
    {
        ExprPtr condition = expression();
        expectWord("Then");
        // Text after Then on the same line makes this the single-line form, which has no End If.
        if (!is(Token::Kind::EndOfLine) && !is(Token::Kind::EndOfText)) {
            singleLineIf(at, std::move(condition));
            return;
        }
        std::vector<int> toEnd;
        int skip = here();
        add(Op::JumpUnless, at).value = std::move(condition);
        for (;;) {
            const QString found = block({QStringLiteral("elseif"), QStringLiteral("else"),
                                         QStringLiteral("end if")});
            if (found.isEmpty()) {
                fail(QStringLiteral("If bez End If"), at);
            }
            if (found == QLatin1String("end if")) {
                next();
                next();
                break;
            }
            // The jump has to be added before the test is patched: the finished branch must leap
            // over the others, while the failed test must land behind that jump.
            toEnd.push_back(here());
            add(Op::Jump, line());
            patch(skip, here());
            // After Else no test is left to patch, and -1 says so below the loop.
            skip = -1;
            if (found == QLatin1String("elseif")) {
                const int elseAt = line();
                next();
                ExprPtr c = expression();
                expectWord("Then");
                endStatement();
                skip = here();
                add(Op::JumpUnless, elseAt).value = std::move(c);
            } else {
                next();
                endStatement();
                const QString last = block({QStringLiteral("end if")});
                if (last.isEmpty()) {
                    fail(QStringLiteral("If bez End If"), at);
                }
                next();
                next();
                break;
            }
        }
        // Still set when there was no Else; the last test then leads to the first instruction
        // after End If.
        if (skip >= 0) {
            patch(skip, here());
        }
        for (const int j : toEnd) {
            patch(j, here());
        }
    }

    // An Else belongs to the nearest If still open, since the inner call sees it first. In "If a
    // Then If b Then x Else y Else z" the first Else goes with b, and the second is left for a.
    void singleLineIf(int at, ExprPtr condition)
    {
        const int skip = here();
        add(Op::JumpUnless, at).value = std::move(condition);
        ++m_singleLineIf;
        singleLineStatements();
        if (atWord("Else")) {
            next();
            const int toEnd = here();
            add(Op::Jump, at);
            patch(skip, here());
            singleLineStatements();
            patch(toEnd, here());
        } else {
            patch(skip, here());
        }
        --m_singleLineIf;
    }

    void singleLineStatements()
    {
        if (is(Token::Kind::Number)) { // "Then 100": a jump to that line label
            const Token& t = next();
            add(Op::Jump, t.line);
            m_pendingJumps.push_back({here() - 1, t.text, t.line});
            return;
        }
        for (;;) {
            statement();
            // A colon may be the last thing on the line. Without the tests for the line's end,
            // statement() would be called with nothing to read and would fail.
            if (!acceptSymbol(":") || is(Token::Kind::EndOfLine) || is(Token::Kind::EndOfText)) {
                break;
            }
        }
        endStatement();
    }

    // Makes a plain name. Whether it stands for a variable, a constant or a function without
    // arguments is not decided here.
    ExprPtr nameExpression(const Token& t)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Name;
        e->name = t.text.toLower();
        e->shownName = t.text;
        e->typeCharacter = t.typeCharacter;
        e->line = t.line;
        return e;
    }

    // ForStart holds the start value, the limit and the step; ForNext closes the loop. With
    // ForStart at 4 and a body at 5 and 6, ForNext is 7: it is patched to go back to 5, while
    // ForStart and the Exit For jumps are patched to 8.
    void forStatement(int at)
    {
        if (atWord("Each")) {
            fail(QStringLiteral("Instrukcja For Each nie jest obsługiwana"));
        }
        const Token& variable = expectName();
        const QString name = variable.text.toLower();
        expectSymbol("=");
        const int start = here();
        Instruction& s = add(Op::ForStart, at);
        s.target = nameExpression(variable);
        s.slot = temporaries(2);
        // Copied because the reference s does not survive the body read below, and ForNext must
        // use the same two slots.
        const int slot = s.slot;
        ExprPtr first = expression();
        expectWord("To");
        ExprPtr limit = expression();
        ExprPtr step = acceptWord("Step") ? expression() : nullptr;
        // The arguments are the limit and then the step, which is null when Step is not written.
        Instruction& started = m_proc->code[static_cast<size_t>(start)];
        started.value = std::move(first);
        started.arguments.push_back(std::move(limit));
        started.arguments.push_back(std::move(step));
        endStatement();
        m_loops.push_back({Loop::Kind::For, {}});
        const QString found = block({QStringLiteral("next")});
        if (found.isEmpty()) {
            fail(QStringLiteral("For bez Next"), at);
        }
        const int nextAt = line();
        next();
        // Inside a single-line If an Else may follow Next directly, and it is then not the name of
        // the loop variable.
        if (is(Token::Kind::Name) && !atWord("Else")) {
            const Token& named = next();
            if (named.text.toLower() != name) {
                fail(QStringLiteral("Next %1 nie zamyka pętli For %2").arg(named.text,
                                                                           variable.text),
                     nextAt);
            }
        }
        Instruction& n = add(Op::ForNext, nextAt);
        n.target = nameExpression(variable);
        n.slot = slot;
        // Back to the body and past ForStart, so the trees of the start value, limit and step are
        // not evaluated again on each round.
        n.target2 = start + 1;
        patch(start, here());
        for (const int e : m_loops.back().exits) {
            patch(e, here());
        }
        m_loops.pop_back();
    }

    // `jumpWhenTrue` ... while: mode 1 jumps when the condition holds.
    void conditionalJump(int at, bool jumpWhenTrue, ExprPtr condition)
    {
        Instruction& j = add(Op::JumpUnless, at);
        j.value = std::move(condition);
        j.mode = jumpWhenTrue ? 1 : 0;
    }

    void doStatement(int at)
    {
        // A test in the Do line is the instruction at top, so jumping back repeats it. "Do Until
        // a" with a body of one instruction gives 0 test, 1 body, 2 jump to 0, and the test leads
        // to 3 once a holds.
        const int top = here();
        int preTest = -1;
        if (atWord("While") || atWord("Until")) {
            const bool until = atWord("Until");
            next();
            preTest = here();
            conditionalJump(at, until, expression());
        }
        endStatement();
        m_loops.push_back({Loop::Kind::Do, {}});
        const QString found = block({QStringLiteral("loop")});
        if (found.isEmpty()) {
            fail(QStringLiteral("Do bez Loop"), at);
        }
        const int loopAt = line();
        next();
        if (atWord("While") || atWord("Until")) {
            if (preTest >= 0) {
                fail(QStringLiteral("Warunek na obu końcach pętli Do"), loopAt);
            }
            const bool until = atWord("Until");
            next();
            const int j = here();
            // At the bottom the jump continues the loop instead of leaving it, so the sense is
            // reversed: "Loop While a" goes back when a holds, "Loop Until a" when it does not.
            conditionalJump(loopAt, !until, expression());
            patch(j, top);
        } else {
            add(Op::Jump, loopAt).target2 = top;
        }
        if (preTest >= 0) {
            patch(preTest, here());
        }
        for (const int e : m_loops.back().exits) {
            patch(e, here());
        }
        m_loops.pop_back();
    }

    void whileStatement(int at)
    {
        // The test is the instruction at top, so this one index is both the place Wend jumps back
        // to and the jump patched to lead past the loop.
        const int top = here();
        conditionalJump(at, false, expression());
        endStatement();
        m_loops.push_back({Loop::Kind::Do, {}}); // Exit Do does not leave a While
        const QString found = block({QStringLiteral("wend")});
        if (found.isEmpty()) {
            fail(QStringLiteral("While bez Wend"), at);
        }
        const int wendAt = line();
        next();
        add(Op::Jump, wendAt).target2 = top;
        patch(top, here());
        // An Exit Do is noted in the nearest loop of kind Do. If that was this While, it is an
        // error even when a real Do lies further out. An Exit For passes over the While and is not
        // noted here.
        if (!m_loops.back().exits.empty()) {
            fail(QStringLiteral("Exit Do poza pętlą Do"), wendAt);
        }
        m_loops.pop_back();
    }

    // Keep stores the selected value in a slot, so the expression is evaluated once and the tests
    // read the slot. With Case 1 and Case Else of one instruction each: 0 keep, 1 test, 2 body, 3
    // jump, 4 body. The failed test goes to 4, the jump to 5.
    void selectStatement(int at)
    {
        expectWord("Case");
        Instruction& keep = add(Op::Keep, at);
        keep.slot = temporaries(1);
        const int slot = keep.slot;
        m_proc->code.back().value = expression();
        endStatement();
        skipSeparators();
        // Statements between Select Case and the first Case are refused; no test would guard them.
        if (!atWord("Case") && !(head() == QLatin1String("end select"))) {
            fail(QStringLiteral("Oczekiwano Case"));
        }
        std::vector<int> toEnd;
        int pending = -1;
        bool sawElse = false;
        for (;;) {
            const QString h = head();
            if (h == QLatin1String("end select")) {
                next();
                next();
                break;
            }
            if (h.isEmpty() && is(Token::Kind::EndOfText)) {
                fail(QStringLiteral("Select bez End Select"), at);
            }
            const int caseAt = line();
            next(); // Case
            // Case Else adds no test, so nothing could lead on to a Case after it.
            if (sawElse) {
                fail(QStringLiteral("Case po Case Else"), caseAt);
            }
            // Closes the branch before this one: its body jumps past End Select, and its failed
            // test arrives here, at the next Case.
            if (pending >= 0) {
                toEnd.push_back(here());
                add(Op::Jump, caseAt);
                patch(pending, here());
                pending = -1;
            }
            if (acceptWord("Else")) {
                sawElse = true;
            } else {
                pending = here();
                Instruction& test = add(Op::CaseTest, caseAt);
                test.slot = slot;
                const int index = pending;
                std::vector<CaseClause> clauses;
                do {
                    clauses.push_back(caseClause());
                } while (acceptSymbol(","));
                // The clauses of one Case share a single test, so "Case 1, 3 To 5" has one body
                // and one jump to the next Case.
                m_proc->code[static_cast<size_t>(index)].cases = std::move(clauses);
            }
            endStatement();
            const QString found =
                block({QStringLiteral("case"), QStringLiteral("end select")});
            if (found.isEmpty()) {
                fail(QStringLiteral("Select bez End Select"), at);
            }
        }
        if (pending >= 0) {
            patch(pending, here());
        }
        for (const int j : toEnd) {
            patch(j, here());
        }
    }

    CaseClause caseClause()
    {
        // Reads one clause of a Case: "Is > 10" keeps the operator and puts 10 in low, "1 To 5"
        // fills low and high, and a lone value sets just low and leaves the kind at its initial
        // value.
        CaseClause c;
        if (acceptWord("Is")) {
            c.kind = CaseClause::Kind::Is;
            const Token& t = next();
            static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"),
                                         QStringLiteral("<"),  QStringLiteral(">"),
                                         QStringLiteral("<="), QStringLiteral(">=")};
            if (t.kind != Token::Kind::Symbol || !ops.contains(t.text)) {
                fail(QStringLiteral("Oczekiwano porównania po Is"), t.line);
            }
            c.op = t.text;
            c.low = expression();
            return c;
        }
        c.low = expression();
        if (acceptWord("To")) {
            c.kind = CaseClause::Kind::Range;
            c.high = expression();
        }
        return c;
    }

    void onError(int at)
    {
        // The modes are those of the frame's handlerMode: 0 none, 1 resume next, 2 go to a label,
        // whose index is patched into target2.
        expectWord("Error");
        if (acceptWord("Resume")) {
            expectWord("Next");
            add(Op::OnError, at).mode = 1;
            return;
        }
        expectWord("Goto");
        // GoTo 0 switches the handling off, so a line labelled 0 cannot serve as a handler.
        if (is(Token::Kind::Number) && peek().number.toDouble() == 0.0) {
            next();
            add(Op::OnError, at).mode = 0;
            return;
        }
        Instruction& i = add(Op::OnError, at);
        i.mode = 2;
        jumpTo(i, at);
    }

    void resume(int at)
    {
        // Mode 0 stands for Resume and Resume 0, mode 1 for Resume Next, mode 2 for Resume with a
        // label, which is patched like the target of a GoTo.
        if (atStatementEnd()) {
            add(Op::Resume, at).mode = 0;
        } else if (acceptWord("Next")) {
            add(Op::Resume, at).mode = 1;
        } else if (is(Token::Kind::Number) && peek().number.toDouble() == 0.0) {
            next();
            add(Op::Resume, at).mode = 0;
        } else {
            Instruction& i = add(Op::Resume, at);
            i.mode = 2;
            jumpTo(i, at);
        }
    }

    void exitStatement(int at)
    {
        if (acceptWord("Sub")) {
            if (m_proc->isFunction) {
                fail(QStringLiteral("Exit Sub w funkcji"), at);
            }
            add(Op::Exit, at);
        } else if (acceptWord("Function")) {
            if (!m_proc->isFunction) {
                fail(QStringLiteral("Exit Function poza funkcją"), at);
            }
            add(Op::Exit, at);
        } else if (atWord("For") || atWord("Do")) {
            const Loop::Kind kind = atWord("For") ? Loop::Kind::For : Loop::Kind::Do;
            const QString word = next().text;
            // Goes from the innermost loop outwards to the first of the kind asked for, so Exit
            // For inside a Do inside a For leaves both. The index is noted before add(), when
            // here() is still that of the jump.
            for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) {
                if (it->kind == kind) {
                    it->exits.push_back(here());
                    add(Op::Jump, at);
                    return;
                }
            }
            fail(QStringLiteral("Exit %1 poza pętlą %1").arg(word), at);
        } else {
            unexpected();
        }
    }

    ExprPtr fileNumber()
    {
        // The # is optional at this point, so Open and Close accept a bare number.
        // printStatement() and inputStatement() come here only after they have seen the sign.
        acceptSymbol("#");
        return expression();
    }

    void printStatement(int at, Op op)
    {
        Instruction& i = add(op, at);
        const int index = here() - 1;
        // Stays null for a Print without a file number; Write has to have one.
        ExprPtr channel;
        if (atSymbol("#")) {
            channel = fileNumber();
            if (!atStatementEnd()) {
                expectSymbol(",");
            }
        } else if (op == Op::Write) {
            fail(QStringLiteral("Write bez numeru pliku"), at);
        }
        (void)i;
        std::vector<PrintItem> items;
        // An item is a value with the separator after it, and either may be absent. "a; b," gives
        // a with ";" and b with ",", so a separator at the end stays on the last item. Two values
        // with no separator between them are an error.
        while (!atStatementEnd()) {
            PrintItem item;
            if (!atSymbol(";") && !atSymbol(",")) {
                item.value = expression();
            }
            if (atSymbol(";") || atSymbol(",")) {
                item.separator = next().text[0];
            } else if (!atStatementEnd()) {
                unexpected();
            }
            items.push_back(std::move(item));
        }
        Instruction& done = m_proc->code[static_cast<size_t>(index)];
        done.value = std::move(channel);
        done.items = std::move(items);
    }

    void inputStatement(int at, Op op)
    {
        if (!atSymbol("#")) {
            fail(QStringLiteral("Input bez numeru pliku"), at);
        }
        ExprPtr channel = fileNumber();
        std::vector<ExprPtr> targets;
        expectSymbol(",");
        do {
            // Input takes a list of targets, Line Input just one. A comma after that one is left
            // unread and refused by endStatement().
            targets.push_back(target());
        } while (op == Op::Input && acceptSymbol(","));
        Instruction& i = add(op, at);
        i.value = std::move(channel);
        i.arguments = std::move(targets);
    }

    void openStatement(int at)
    {
        ExprPtr name = expression();
        expectWord("For");
        // 0 is Output, 1 Append and 2 Input; Open carries this number as its mode.
        int mode = -1;
        if (acceptWord("Output")) {
            mode = 0;
        } else if (acceptWord("Append")) {
            mode = 1;
        } else if (acceptWord("Input")) {
            mode = 2;
        } else {
            fail(QStringLiteral("Nieobsługiwany tryb otwarcia pliku „%1”").arg(shown(peek())));
        }
        // Access Read | Write | Read Write, which the mode must allow; a lock (Shared, Lock
        // Read | Write | Read Write) matters to no one: the macro is the file's only user.
        if (acceptWord("Access")) {
            const bool read = acceptWord("Read");
            const bool write = acceptWord("Write");
            if (!read && !write) {
                fail(QStringLiteral("Nieznany tryb dostępu „%1”").arg(shown(peek())));
            }
            // Input goes only with Access Read, Output and Append only with Access Write. The
            // clause is checked and then dropped: the instruction keeps nothing but the mode.
            if ((mode == 2 && write) || (mode != 2 && read)) {
                fail(QStringLiteral("Tryb dostępu nie pasuje do trybu otwarcia pliku"));
            }
        }
        if (!acceptWord("Shared") && acceptWord("Lock")) {
            const bool read = acceptWord("Read");
            if (!acceptWord("Write") && !read) {
                fail(QStringLiteral("Nieznany rodzaj blokady „%1”").arg(shown(peek())));
            }
        }
        expectWord("As");
        ExprPtr channel = fileNumber();
        // The record length is read for its syntax and dropped.
        if (acceptWord("Len")) {
            expectSymbol("=");
            expression();
        }
        Instruction& i = add(Op::Open, at);
        i.value = std::move(name);
        i.mode = mode;
        i.arguments.push_back(std::move(channel));
    }

    void closeStatement(int at)
    {
        // The list stays empty for a Close without numbers.
        std::vector<ExprPtr> channels;
        if (!atStatementEnd()) {
            do {
                channels.push_back(fileNumber());
            } while (acceptSymbol(","));
        }
        add(Op::Close, at).arguments = std::move(channels);
    }

    // After the word Call the arguments must stand in parentheses. Without it they follow the name
    // directly, and assignmentOrCall() has already made sure that no parenthesis comes next.
    void callStatement(int at, bool keyword)
    {
        const Token& t = expectName();
        auto call = std::make_unique<Expr>();
        call->kind = Expr::Kind::Call;
        call->name = t.text.toLower();
        call->shownName = t.text;
        call->typeCharacter = t.typeCharacter;
        call->line = t.line;
        if (acceptSymbol("(")) {
            call->arguments = argumentList();
            expectSymbol(")");
        } else if (!keyword) {
            while (!atStatementEnd()) {
                call->arguments.push_back(expression());
                if (!acceptSymbol(",")) {
                    break;
                }
            }
        }
        add(Op::Call, at).value = std::move(call);
    }

    void assignmentOrCall(int at)
    {
        // "name args" calls a sub; "target = value" assigns.
        if (is(Token::Kind::Name) && !atSymbol("(", 1) && !atSymbol(".", 1) &&
            !atSymbol("=", 1)) {
            callStatement(at, false);
            return;
        }
        // "a(1)" may begin an assignment to an array element or a call. postfix() reads it the
        // same way for both, and the token after it decides.
        ExprPtr t = target();
        if (acceptSymbol("=")) {
            Instruction& i = add(Op::Assign, at);
            i.target = std::move(t);
            i.value = expression();
            return;
        }
        if (t->kind == Expr::Kind::Member || t->kind == Expr::Kind::Method) {
            // "object.method a, b" or "object.method (a), b"
            t->kind = Expr::Kind::Method;
            statementArguments(*t);
            add(Op::Call, at).value = std::move(t);
            return;
        }
        if (t->kind == Expr::Kind::Name || t->kind == Expr::Kind::Call) {
            t->kind = Expr::Kind::Call; // "name (a), b"
            statementArguments(*t);
            add(Op::Call, at).value = std::move(t);
            return;
        }
        unexpected();
    }

    // The arguments of a call written as a statement, after those its parentheses held.
    void statementArguments(Expr& call)
    {
        // postfix() has already taken a first argument in parentheses as the call's own. In "draw
        // (x), y" the list holds x on entry; the comma is skipped and y is added, which gives the
        // same call as "draw x, y".
        if (atStatementEnd()) {
            return;
        }
        acceptSymbol(",");
        while (!atStatementEnd()) {
            call.arguments.push_back(expression());
            if (!acceptSymbol(",")) {
                break;
            }
        }
    }

    // Refuses literals and the results of operators. Whether the name can really be assigned to
    // depends on declarations that may come later, so resolveTarget() decides that for assignments
    // and For.
    ExprPtr target()
    {
        ExprPtr e = postfix();
        if (e->kind == Expr::Kind::Literal || e->kind == Expr::Kind::Unary ||
            e->kind == Expr::Kind::Binary) {
            fail(QStringLiteral("Oczekiwano zmiennej"), e->line);
        }
        return e;
    }

    // Leaves the closing parenthesis to the caller. An argument cannot be skipped in the middle:
    // in "f(a, , b)" the second comma is an error, as an operand is expected there.
    std::vector<ExprPtr> argumentList()
    {
        std::vector<ExprPtr> args;
        if (atSymbol(")")) {
            return args;
        }
        do {
            args.push_back(expression());
        } while (acceptSymbol(","));
        return args;
    }

    // --- expressions, lowest precedence first
    ExprPtr expression()
    {
        // Parentheses and argument lists come back through here, so the counter limits how deep
        // they can go.
        if (++m_nesting > maximumNesting) {
            fail(QStringLiteral("Zbyt złożone wyrażenie"));
        }
        ExprPtr e = binaryLevel(0);
        --m_nesting;
        return e;
    }

    ExprPtr binary(const QString& op, ExprPtr left, ExprPtr right, int at)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Binary;
        e->op = op;
        e->line = at;
        e->left = std::move(left);
        e->right = std::move(right);
        return e;
    }

    ExprPtr unary(const QString& op, ExprPtr operand, int at)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Unary;
        e->op = op;
        e->line = at;
        e->left = std::move(operand);
        return e;
    }

    // Levels: imp, eqv, xor, or, and, not, comparison, &, + -, mod, \, * /, unary -, ^.
    ExprPtr binaryLevel(int level)
    {
        // A later row binds tighter. "7 Mod 2 * 3" is 7 Mod 6, which is 1, and "n & 1 + 2" joins n
        // with 3. The empty row holds the place of Not, so that the index of a row equals its
        // level.
        static const std::vector<QStringList> levels{
            {QStringLiteral("imp")},
            {QStringLiteral("eqv")},
            {QStringLiteral("xor")},
            {QStringLiteral("or")},
            {QStringLiteral("and")},
            {}, // not
            {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
             QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("like")},
            {QStringLiteral("&")},
            {QStringLiteral("+"), QStringLiteral("-")},
            {QStringLiteral("mod")},
            {QStringLiteral("\\")},
            {QStringLiteral("*"), QStringLiteral("/")},
        };
        // Not stands before its operand and takes in comparisons: "Not a = b" means Not (a = b).
        // Calling the same level again allows "Not Not a", and the counter limits such chains.
        if (level == 5) {
            if (atWord("Not")) {
                const int at = line();
                next();
                if (++m_nesting > maximumNesting) {
                    fail(QStringLiteral("Zbyt złożone wyrażenie"));
                }
                ExprPtr operand = binaryLevel(5);
                --m_nesting;
                return unary(QStringLiteral("not"), std::move(operand), at);
            }
            return binaryLevel(6);
        }
        if (level >= static_cast<int>(levels.size())) {
            return negation();
        }
        ExprPtr left = binaryLevel(level + 1);
        for (;;) {
            const Token& t = peek();
            // The kind matters, since a text literal may hold the same characters as an operator.
            const bool isOperator =
                (t.kind == Token::Kind::Symbol || t.kind == Token::Kind::Name) &&
                t.typeCharacter.isNull() && levels[static_cast<size_t>(level)].contains(t.text.toLower());
            if (!isOperator) {
                return left;
            }
            const QString op = t.text.toLower();
            // Like is listed among the operators so that it gets this message and not a general
            // syntax error.
            if (op == QLatin1String("like")) {
                fail(QStringLiteral("Operator Like nie jest obsługiwany"));
            }
            const int at = t.line;
            next();
            // The tree grows to the left, so operators of one level group from left to right: 10 -
            // 3 - 2 is (10 - 3) - 2, which is 5.
            left = binary(op, std::move(left), binaryLevel(level + 1), at);
        }
    }

    ExprPtr negation()
    {
        // A sign binds looser than ^ and tighter than multiplication: -2 ^ 2 is -(2 ^ 2), which is
        // -4. A plus leaves no node in the tree.
        if (atSymbol("-") || atSymbol("+")) {
            const int at = line();
            const bool minus = next().text == QLatin1String("-");
            if (++m_nesting > maximumNesting) {
                fail(QStringLiteral("Zbyt złożone wyrażenie"));
            }
            ExprPtr operand = negation();
            --m_nesting;
            return minus ? unary(QStringLiteral("-"), std::move(operand), at) : std::move(operand);
        }
        ExprPtr base = postfix();
        // Powers group from left to right: 2 ^ 3 ^ 2 is 8 ^ 2, which is 64. A minus in the
        // exponent covers just the next operand, so 2 ^ -1 needs no parentheses.
        while (atSymbol("^")) {
            const int at = line();
            next();
            ExprPtr exponent;
            if (atSymbol("-")) {
                const int minusAt = line();
                next();
                exponent = unary(QStringLiteral("-"), postfix(), minusAt);
            } else {
                exponent = postfix();
            }
            base = binary(QStringLiteral("^"), std::move(base), std::move(exponent), at);
        }
        return base;
    }

    ExprPtr postfix()
    {
        // Reads one operand: a literal, an expression in parentheses, or a name with its arguments
        // and members. The first two return at once, so a dot cannot follow them.
        const Token& t = peek();
        ExprPtr e;
        if (t.kind == Token::Kind::Number) {
            e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Literal;
            e->literal = t.number;
            e->line = t.line;
            next();
            return e;
        }
        if (t.kind == Token::Kind::Text) {
            e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Literal;
            e->literal = Value::text(t.text);
            e->line = t.line;
            next();
            return e;
        }
        if (acceptSymbol("(")) {
            e = expression();
            expectSymbol(")");
            return e;
        }
        if (t.kind != Token::Kind::Name) {
            unexpected();
        }
        if (atWord("True") || atWord("False")) {
            e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Literal;
            e->literal = Value::boolean(atWord("True"));
            e->line = t.line;
            next();
            return e;
        }
        // These words cannot be variables. With an operand missing, as in "If a + Then", the error
        // falls on the word itself instead of Then being read as a name.
        static const QStringList reserved{
            QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("to"),
            QStringLiteral("step"), QStringLiteral("and"),  QStringLiteral("or"),
            QStringLiteral("not"),  QStringLiteral("mod"),  QStringLiteral("xor"),
            QStringLiteral("end"),  QStringLiteral("next"), QStringLiteral("as"),
            QStringLiteral("is"),   QStringLiteral("eqv"),  QStringLiteral("imp")};
        if (t.typeCharacter.isNull() && reserved.contains(t.text.toLower())) {
            unexpected();
        }
        e = nameExpression(next());
        // An array element and a function call look the same here and both become Call.
        // resolveCall() tells them apart by the declarations.
        if (acceptSymbol("(")) {
            e->kind = Expr::Kind::Call;
            e->arguments = argumentList();
            expectSymbol(")");
        }
        // The chain grows outwards: "a.b.c" becomes member c of member b of a, with the object in
        // left. Parentheses after a member make it a Method, even when they are empty.
        while (atSymbol(".")) {
            next();
            const Token& member = expectName();
            auto m = std::make_unique<Expr>();
            m->kind = Expr::Kind::Member;
            m->name = member.text.toLower();
            m->shownName = member.text;
            m->line = member.line;
            m->left = std::move(e);
            e = std::move(m);
            if (acceptSymbol("(")) {
                e->kind = Expr::Kind::Method;
                e->arguments = argumentList();
                expectSymbol(")");
            }
        }
        return e;
    }

    // --- what the names refer to, known once every procedure is read
    const Declaration* declaration(const QString& name, const Procedure* proc) const
    {
        // Locals come before module variables, so a local hides one of the same name. Parameters
        // are not found here; isParameter() looks for those.
        if (proc) {
            for (const Declaration& d : proc->declarations) {
                if (d.name == name) {
                    return &d;
                }
            }
        }
        for (const Declaration& d : m_program.globals) {
            if (d.name == name) {
                return &d;
            }
        }
        return nullptr;
    }

    bool isParameter(const QString& name, const Procedure* proc) const
    {
        if (!proc) {
            return false;
        }
        for (const Parameter& p : proc->parameters) {
            if (p.name == name) {
                return true;
            }
        }
        return false;
    }

    void resolveProcedure(const Procedure& proc)
    {
        for (const Declaration& d : proc.declarations) {
            resolveDeclaration(d, &proc);
        }
        for (const Instruction& i : proc.code) {
            // A call that stands as a statement may name a Sub, which resolve() would refuse as
            // giving no value.
            if (i.op == Op::Call) {
                resolveCall(*i.value, &proc, true);
            } else {
                resolve(i.value.get(), &proc);
            }
            resolve(i.target.get(), &proc);
            for (const ExprPtr& a : i.arguments) {
                resolve(a.get(), &proc);
            }
            for (const PrintItem& item : i.items) {
                resolve(item.value.get(), &proc);
            }
            for (const CaseClause& c : i.cases) {
                resolve(c.low.get(), &proc);
                resolve(c.high.get(), &proc);
            }
            // resolve() has already read the target as a value, which checks the names in its
            // indexes. This adds the rules for what may stand on the left side.
            if (i.op == Op::Assign || i.op == Op::ForStart) {
                resolveTarget(*i.target, &proc);
            }
        }
    }

    void resolveDeclaration(const Declaration& d, const Procedure* proc)
    {
        // A lower bound that was not written is null, as is the value of a variable that is no
        // constant; resolve() passes over both.
        for (const auto& [low, high] : d.bounds) {
            resolve(low.get(), proc);
            resolve(high.get(), proc);
        }
        resolve(d.constantValue.get(), proc);
    }

    void resolveTarget(const Expr& e, const Procedure* proc)
    {
        if (e.kind == Expr::Kind::Name) {
            const Declaration* d = declaration(e.name, proc);
            if (d && d->isConstant) {
                fail(QStringLiteral("Nie można przypisać stałej %1").arg(e.shownName), e.line);
            }
            // A function's own name is its return value inside its body, so "f = 3" is allowed in
            // Function f and refused elsewhere.
            if (m_program.byName.contains(e.name) &&
                !(proc && proc->isFunction && proc->name == e.name)) {
                fail(QStringLiteral("Nie można przypisać procedurze %1").arg(e.shownName),
                     e.line);
            }
            // declare() keeps declarations from taking the name of a host constant, so the one
            // thing that can hide it here is a parameter.
            if (!d && !isParameter(e.name, proc) && m_host.constant(e.name)) {
                fail(QStringLiteral("Nie można przypisać stałej %1").arg(e.shownName), e.line);
            }
        }
        if (e.kind == Expr::Kind::Call && !isArrayName(e.name, proc)) {
            fail(QStringLiteral("%1 nie jest tablicą").arg(e.shownName), e.line);
        }
        if (e.kind == Expr::Kind::Method) {
            fail(QStringLiteral("Nie można przypisać metodzie %1").arg(e.shownName), e.line);
        }
    }

    bool isArrayName(const QString& name, const Procedure* proc) const
    {
        // A parameter hides a module array of the same name and is not an array itself, because
        // parameter() refuses parentheses after the name.
        if (isParameter(name, proc)) {
            return false;
        }
        const Declaration* d = declaration(name, proc);
        return d && d->isArray;
    }

    void checkArity(const Expr& e, int count) const
    {
        if (isBuiltin(e.name) && !builtinTakes(e.name, count)) {
            fail(QStringLiteral("Nieprawidłowa liczba argumentów funkcji %1").arg(e.shownName),
                 e.line);
        }
        if (const Procedure* p = m_program.byName.value(e.name)) {
            // Optional parameters may be left out: with three parameters, one of them optional, 2
            // or 3 arguments pass. Functions of the host are not counted here.
            int required = 0;
            for (const Parameter& param : p->parameters) {
                required += param.optional ? 0 : 1;
            }
            if (count < required || count > static_cast<int>(p->parameters.size())) {
                fail(QStringLiteral("Nieprawidłowa liczba argumentów %1").arg(e.shownName),
                     e.line);
            }
        }
    }

    void resolveCall(const Expr& e, const Procedure* proc, bool statement)
    {
        // "object.method a, b" arrives here as a statement too and goes on to the check of
        // members.
        if (e.kind != Expr::Kind::Call && e.kind != Expr::Kind::Name) {
            resolve(&e, proc);
            return;
        }
        for (const ExprPtr& a : e.arguments) {
            resolve(a.get(), proc);
        }
        // An index into an array needs no further check here. As a statement the same text can
        // only be a call, so it goes on and must name a procedure or function.
        if (isArrayName(e.name, proc) && !statement) {
            return;
        }
        const Procedure* p = m_program.byName.value(e.name);
        // A Sub gives no value and may stand only as a statement; a Function may be called either
        // way.
        if (p) {
            if (!statement && !p->isFunction) {
                fail(QStringLiteral("Procedura %1 nie zwraca wartości").arg(e.shownName),
                     e.line);
            }
        } else if (!isBuiltin(e.name) && !m_host.hasFunction(e.name)) {
            fail(QStringLiteral("Nieznana procedura lub funkcja %1").arg(e.shownName), e.line);
        }
        checkArity(e, static_cast<int>(e.arguments.size()));
    }

    void resolve(const Expr* e, const Procedure* proc)
    {
        if (!e) {
            return;
        }
        switch (e->kind) {
        case Expr::Kind::Literal: return;
        case Expr::Kind::Name:
            // An object of the host can only have its members asked for. resolveMember() returns
            // before the object's name gets here, so "object.member" passes.
            if (m_host.hasObject(e->name)) {
                fail(QStringLiteral("%1 nie jest wartością").arg(e->shownName), e->line);
            }
            // A builtin named without parentheses is a call with no arguments, unless a parameter
            // or a declaration has taken the name. A name that nothing declares passes this method
            // without an error.
            if (isBuiltin(e->name) && !isParameter(e->name, proc) &&
                !declaration(e->name, proc)) {
                checkArity(*e, 0);
            }
            // Naming another procedure calls it without arguments, so it must accept none. Inside
            // a function its own name is the return value and is not counted as a call.
            if (m_program.byName.contains(e->name) &&
                !(proc && proc->isFunction && proc->name == e->name)) {
                checkArity(*e, 0);
            }
            return;
        case Expr::Kind::Call: resolveCall(*e, proc, false); return;
        case Expr::Kind::Member:
        case Expr::Kind::Method:
            for (const ExprPtr& a : e->arguments) {
                resolve(a.get(), proc);
            }
            resolveMember(*e, proc);
            return;
        case Expr::Kind::Unary: resolve(e->left.get(), proc); return;
        case Expr::Kind::Binary:
            resolve(e->left.get(), proc);
            resolve(e->right.get(), proc);
            return;
        }
    }

    void resolveMember(const Expr& e, const Procedure* proc)
    {
        const Expr& object = *e.left;
        const bool method = e.kind == Expr::Kind::Method;
        // A declared variable or a parameter comes before the host's object of the same name, so
        // the host is asked only when neither exists.
        if (object.kind == Expr::Kind::Name && m_host.hasObject(object.name) &&
            !declaration(object.name, proc) && !isParameter(object.name, proc)) {
            const bool property = m_host.hasMember(object.name, e.name);
            // A method without arguments may be read as a value; a property takes none.
            if (!m_host.hasMethod(object.name, e.name) && !(property && !method)) {
                fail(QStringLiteral("Obiekt %1 nie ma %2 %3")
                         .arg(object.shownName,
                              method ? QStringLiteral("metody") : QStringLiteral("składowej"),
                              e.shownName),
                     e.line);
            }
            return;
        }
        if (object.kind == Expr::Kind::Name) {
            if (const Declaration* d = declaration(object.name, proc);
                d && d->type.kind == DeclaredType::Kind::Object) {
                // Properties and methods are not told apart for variables of a class; the class
                // just has to know the name.
                if (!m_host.classHasMember(d->type.record, e.name)) {
                    fail(QStringLiteral("Klasa %1 nie ma składowej %2")
                             .arg(d->type.shownRecord, e.shownName),
                         e.line);
                }
                return;
            }
            if (const Declaration* d = declaration(object.name, proc);
                d && d->type.kind == DeclaredType::Kind::Record) {
                if (method) {
                    fail(QStringLiteral("Typ %1 nie ma metod").arg(d->type.record), e.line);
                }
                // The field is checked only if the host can list the fields of the record.
                const auto fields = m_host.recordFields(d->type.record);
                if (fields && !fields->contains(e.name)) {
                    fail(QStringLiteral("Typ %1 nie ma pola %2")
                             .arg(d->type.record, e.shownName),
                         e.line);
                }
            }
        }
        // Checks the names inside the object. In "app.doc.title", with app an object of the host,
        // this leads back to "app.doc", where doc is checked; the type of doc is not known, so
        // title itself is not.
        resolve(&object, proc);
    }

    // Must not change while parsing: the methods hold references to tokens across calls to next().
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    const MacroHost& m_host;
    Program m_program;
    // Null outside a procedure, which is how constants() tells the module level. The program owns
    // the procedure.
    Procedure* m_proc = nullptr;
    // Indexes into the code of the current procedure, emptied at its end.
    std::vector<PendingJump> m_pendingJumps;
    std::vector<Loop> m_loops;
    // A count and not a flag: when an inner single-line If ends, the outer one must still accept
    // its Else.
    int m_singleLineIf = 0;
    int m_nesting = 0;
};

} // namespace

// Asks the host for names but runs nothing. The first error leaves as a BasicError, so a Program
// that is returned has passed both passes.
Program compile(const QString& source, const MacroHost& host)
{
    return Parser(source, host).run();
}

} // namespace cadhost::basic
