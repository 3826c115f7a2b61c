/*
 * Drives commands from typed text, LISP token lists and answers of a person. Text is buffered and
 * pump() cuts it into pieces: with no command running a piece starts one or is evaluated as LISP,
 * otherwise it answers the running routine's prompt. Every answer goes through answer() and
 * resume(), and a routine that is done is torn down by finishActive(). Nested calls share a depth
 * counter, and only the outermost call goes on to ask the person for what the text did not supply.
 * Changes of the running command or the LISP depth are mirrored into the active drawing's
 * variables.
 */
#include "cadhost/acad/commandline.h"

#include "cadhost/acad/commandtable.h"
#include "cadhost/acad/lisphook.h"
#include "cadhost/documents.h"
#include "cadhost/input/userinput.h"

#include "platform/automationerror.h"

#include <stdexcept>

namespace cadhost {

namespace {

constexpr int commandBit = 1;
constexpr int lispBit = 32;

// "_.-LAYER" → "-LAYER": the global-name, built-in and transparent prefixes go.
QString commandName(const QString& typed)
{
    QString name = typed.trimmed();
    while (!name.isEmpty() && (name[0] == QLatin1Char('_') || name[0] == QLatin1Char('.') ||
                               name[0] == QLatin1Char('\''))) {
        name.remove(0, 1);
    }
    return name.toUpper();
}

// Spaces, tabs and case do not matter: "( Command )" counts as the cancelling call.
bool isCommandCancel(const QString& lisp)
{
    QString compact = lisp;
    compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    return compact.compare(QLatin1String("(command)"), Qt::CaseInsensitive) == 0;
}

// The value of LISP typed at a prompt, as the answer it gives.
CommandToken tokenOfValue(const platform::AutoValue& value)
{
    // An array that cannot be read as a point falls through to the text conversion.
    if (value.isArray()) {
        try {
            const platform::Point3 p = value.toPoint();
            return CommandToken::at({p[0], p[1], p[2]});
        } catch (const platform::AutomationError&) {
        }
    }
    // Null and empty values answer like a bare Enter, and so does a value that has no text form.
    if (value.isNull() || value.isEmpty()) {
        return CommandToken::typed(QString());
    }
    try {
        return CommandToken::typed(value.toText());
    } catch (const platform::AutomationError&) {
        return CommandToken::typed(QString());
    }
}

} // namespace

// --- context

CommandContext::CommandContext(CommandLine& line, Drawing* drawing, const QString& name)
    : m_line(line)
    , m_drawing(drawing)
    , m_name(name)
{
}

Documents& CommandContext::documents() const
{
    return m_line.documents();
}

Drawing& CommandContext::drawing() const
{
    // Checked on each access, because the drawing can be closed while a command waits at a prompt.
    // When thrown inside a routine, the exception is reported by afterResume(), which then ends
    // the command.
    if (!m_drawing) {
        throw std::runtime_error("rysunek został zamknięty");
    }
    return *m_drawing;
}

void CommandContext::message(const QString& text) const
{
    m_line.message(text);
}

void CommandContext::error(const QString& text) const
{
    m_line.error(text);
}

// --- the running command

struct CommandLine::Active
{
    // Declared before the routine so that it is destroyed after it: the routine's frame refers to
    // the context.
    std::unique_ptr<CommandContext> context;
    CommandRoutine routine;
    // Becomes null when the drawing is destroyed, and finishActive() then has no group to close.
    QPointer<Drawing> undoDrawing; // its undo group is open
};

CommandLine::CommandLine(Documents& documents, QObject* parent)
    : QObject(parent)
    , m_documents(documents)
{
}

CommandLine::~CommandLine()
{
    if (m_active) {
        finishActive();
    }
}

Drawing* CommandLine::activeDrawing() const
{
    return m_documents.active();
}

// Prefers the running command's drawing, since another one may have become active meanwhile. The
// scratch drawing makes sure there is something to read with no drawing open.
const Drawing& CommandLine::readingDrawing() const
{
    if (m_active && m_active->context->hasDrawing()) {
        return m_active->context->drawing();
    }
    if (const Drawing* d = activeDrawing()) {
        return *d;
    }
    return m_scratch;
}

QString CommandLine::activeCommand() const
{
    return m_active ? m_active->context->name() : QString();
}

const Prompt* CommandLine::activePrompt() const
{
    return m_active && !m_active->routine.isDone() ? &m_active->routine.prompt() : nullptr;
}

void CommandLine::message(const QString& text)
{
    if (m_input) {
        m_input->message(text);
    }
}

void CommandLine::error(const QString& text)
{
    if (m_input) {
        m_input->error(text);
    }
}

void CommandLine::updateCommandActive()
{
    // The two bits add up: a command running while LISP is being evaluated gives 33.
    const int bits = (m_active ? commandBit : 0) | (m_lispDepth > 0 ? lispBit : 0);
    Drawing* drawing = activeDrawing();
    // When the active drawing has changed, the one flagged before is cleared first, or it would go
    // on reporting a running command.
    if (m_flagged && m_flagged != drawing) {
        m_flagged->setCommandActive(0);
        m_flagged->setHostVariable(QStringLiteral("CMDNAMES"), QString());
    }
    m_flagged = drawing;
    if (drawing) {
        drawing->setCommandActive(bits);
        drawing->setHostVariable(QStringLiteral("CMDNAMES"), activeCommand());
    }
}

// --- entry points

void CommandLine::type(const QString& text)
{
    ++m_depth;
    m_typed.append(text);
    // Only the outermost call may block and ask the person. A call made from within another uses
    // up its text and leaves an open prompt to the outer one.
    pump(m_depth == 1);
    if (m_depth == 1) {
        finishOutermost();
    }
    --m_depth;
}

void CommandLine::typeKeys(const QString& keys)
{
    ++m_depth;
    m_typed.append(keys);
    // Neither asks the person nor drops an unfinished expression, since the next key may continue
    // it.
    pump(false);
    --m_depth;
}

void CommandLine::command(const std::vector<CommandToken>& tokens)
{
    // The routine is executing at this moment and cannot be given an answer, so the whole call is
    // refused.
    if (m_resuming) {
        error(QStringLiteral("Polecenie nie może być wywołane w tej chwili."));
        return;
    }
    ++m_depth;
    // An empty list is the bare (command) call, which cancels.
    if (tokens.empty()) {
        cancelActive();
    }
    for (const CommandToken& token : tokens) {
        if (!m_active) {
            if (token.kind == CommandToken::Kind::Text) {
                // Blank text with no command running is ignored; it does not repeat the last
                // command as a typed Enter does.
                if (!token.text.trimmed().isEmpty()) {
                    startCommand(token.text, true);
                }
            } else {
                error(QStringLiteral("Nieznane polecenie."));
            }
            continue;
        }
        if (token.kind == CommandToken::Kind::Pause) {
            askPerson();
            continue;
        }
        QString error;
        // A token that does not fit is reported and used up; the next token is tried at the same
        // prompt.
        answer(readToken(m_active->routine.prompt(), token, readingDrawing(), &error), error);
    }
    // A call made during LISP evaluation leaves the command open, so a later call can continue it.
    // At the outermost level the person is asked for the remaining answers.
    if (m_depth == 1) {
        pump(true);
        finishOutermost();
    }
    --m_depth;
}

std::optional<platform::AutoValue> CommandLine::evaluateLisp(const QString& text)
{
    ++m_depth;
    const std::optional<platform::AutoValue> value = evaluate(text);
    // The expression may have left a command at a prompt; it is carried on before the value is
    // returned.
    if (m_depth == 1) {
        pump(true);
        finishOutermost();
    }
    --m_depth;
    return value;
}

void CommandLine::cancel()
{
    // The pending text goes first, so it cannot answer a later prompt or start another command.
    m_typed.clear();
    cancelActive();
}

// Typed text still waiting is used before the person is asked. With neither text nor an input
// source the answer is a cancel.
InputAnswer CommandLine::ask(const InputRequest& request)
{
    if (const auto piece = m_typed.take(request.allowSpaces, false)) {
        if (piece->kind == TypedInput::Piece::Kind::Cancel) {
            return InputAnswer::cancel();
        }
        // A point typed where an entity is wanted picks the entity at that point; text that is no
        // point is read as an entity answer below.
        if (request.kind == InputKind::Entity && request.drawing) {
            InputRequest asPoint = request;
            asPoint.kind = InputKind::Point;
            const InputAnswer at = interpretTyped(asPoint, piece->text);
            if (at.status == InputStatus::Point) {
                return InputAnswer::picked(entityAtPoint(*request.drawing, at.point), at.point);
            }
        }
        return interpretTyped(request, piece->text);
    }
    return m_input ? m_input->ask(request) : InputAnswer::cancel();
}

void CommandLine::finishOutermost()
{
    // An expression left open, such as "(+ 1", makes pump() return without asking, because the
    // buffer is not empty. It is taken out here and reported.
    const QString unfinished = m_typed.takeUnfinishedLisp();
    if (!unfinished.isEmpty()) {
        error(QStringLiteral("; błąd: niezamknięte wyrażenie LISP"));
        // The text is used up now: a command still asking asks the person, as after any
        // other text.
        if (m_active) {
            pump(true);
        }
    }
}

// --- the loop

void CommandLine::pump(bool blocking)
{
    while (true) {
        if (m_active) {
            const Prompt& prompt = m_active->routine.prompt();
            const auto piece = m_typed.take(prompt.allowSpaces, !prompt.allowSpaces);
            if (!piece) {
                // Text without its end is still being typed (keys come one at a time).
                if (!blocking || !m_typed.isEmpty()) {
                    return;
                }
                askPerson();
                continue;
            }
            QString error;
            switch (piece->kind) {
            case TypedInput::Piece::Kind::Cancel: {
                Reply cancelled;
                cancelled.type = Reply::Type::Cancel;
                answer(cancelled, QString());
                break;
            }
            case TypedInput::Piece::Kind::Lisp:
                // The expression can itself end or advance the command, so both the command and
                // its prompt are fetched again after it. A failed evaluation gives no answer and
                // the prompt stays.
                if (const auto value = evaluate(piece->text); value && m_active) {
                    answer(readToken(m_active->routine.prompt(), tokenOfValue(*value),
                                     readingDrawing(), &error),
                           error);
                }
                break;
            case TypedInput::Piece::Kind::Word:
                answer(readTyped(prompt, piece->text, readingDrawing(), &error), error);
                break;
            }
            continue;
        }
        const auto piece = m_typed.take(false, true);
        if (!piece) {
            return;
        }
        switch (piece->kind) {
        case TypedInput::Piece::Kind::Cancel: break;
        case TypedInput::Piece::Kind::Lisp: {
            // At the idle prompt the CAD shows the value, as its command line does; (princ)
            // gives the symbol that prints as nothing.
            QString printed;
            if (evaluate(piece->text, &printed) && !printed.isEmpty() && m_input) {
                m_input->valueShown(printed);
            }
            break;
        }
        case TypedInput::Piece::Kind::Word:
            if (!piece->text.trimmed().isEmpty()) {
                startCommand(piece->text, false);
            } else if (!m_lastCommand.isEmpty()) {
                startCommand(m_lastCommand, false); // Enter at the idle prompt repeats
            }
            break;
        }
    }
}

bool CommandLine::askPerson()
{
    // A copy, because the routine that owns the prompt may be gone by the time the person has
    // answered.
    const Prompt prompt = m_active->routine.prompt();
    // With nobody to ask, the prompt is answered with a cancel.
    if (!m_input) {
        Reply cancelled;
        cancelled.type = Reply::Type::Cancel;
        return answer(cancelled, QString());
    }
    const Drawing& drawing = readingDrawing();
    const InputAnswer given = m_input->ask(inputRequest(prompt, drawing));
    if (!m_active) {
        return false; // ended while the person was asked (the drawing was closed)
    }
    QString error;
    return answer(readAnswer(prompt, given, readingDrawing(), &error), error);
}

// Gives the running command its answer; a reply that does not fit leaves the prompt asking.
bool CommandLine::answer(const std::optional<Reply>& reply, const QString& error)
{
    // Returns true when the prompt was answered or the command cancelled, false when there is no
    // command or the reply did not fit.
    if (!m_active) {
        return false;
    }
    if (!reply) {
        this->error(error);
        return false;
    }
    // A cancel ends the command from outside unless the prompt wants to see it; then the routine
    // receives it as an ordinary reply.
    if (reply->type == Reply::Type::Cancel && !m_active->routine.prompt().seesCancel) {
        cancelActive();
        return true;
    }
    resume(*reply);
    return true;
}

void CommandLine::resume(Reply reply)
{
    // The flag makes command() refuse calls that arrive while the routine is executing.
    m_resuming = true;
    m_active->routine.answer(std::move(reply));
    m_resuming = false;
    afterResume();
}

void CommandLine::afterResume()
{
    // Not done means that the routine has stopped at its next prompt.
    if (!m_active->routine.isDone()) {
        return;
    }
    try {
        m_active->routine.rethrowError();
    } catch (const std::exception& error) {
        this->error(QStringLiteral("Błąd polecenia %1: %2")
                    .arg(m_active->context->name(), QString::fromUtf8(error.what())));
    }
    // Reached after a failure too, so the undo group is closed and the variables are reset in
    // either case.
    finishActive();
}

// --- starting and ending commands

void CommandLine::startCommand(const QString& typedName, bool fromLisp)
{
    const QString name = commandName(typedName);
    Drawing* drawing = activeDrawing();
    const CommandDefinition* definition = findCommand(name);
    static const CommandDefinition variable{QString(), variableCommand, true, true};
    if (!definition && SystemVariables::definition(name)) {
        definition = &variable;
    }
    // Only a known name typed outside LISP is kept for repeating, so a mistyped name or a scripted
    // call leaves the earlier one in place.
    if (!fromLisp && (definition || SystemVariables::definition(name) ||
                      (m_lisp && m_lisp->hasCommand(name)))) {
        m_lastCommand = typedName.trimmed();
    }
    if (definition) {
        if (definition->needsDrawing && !drawing) {
            error(QStringLiteral("Brak otwartego rysunku."));
            return;
        }
        const auto echo = drawing ? drawing->variable(QStringLiteral("CMDECHO")) : std::nullopt;
        // Typed commands are always echoed, those started from LISP only while CMDECHO is 1.
        if (!fromLisp || (echo && groupInteger(*echo) == 1)) {
            message(QStringLiteral("Polecenie: %1").arg(typedName.trimmed()));
        }
        auto active = std::make_unique<Active>();
        active->context = std::make_unique<CommandContext>(
            *this, drawing, definition->name.isEmpty() ? name : definition->name);
        active->routine = definition->run(*active->context);
        if (definition->undoGroup && drawing) {
            // The group is opened before begin() starts the routine, so it covers the command's
            // changes from the first one.
            drawing->undoBeginGroup();
            active->undoDrawing = drawing;
        }
        begin(std::move(active));
        return;
    }
    if (m_lisp && m_lisp->hasCommand(name)) {
        // A command defined in LISP has no Active record, so updateCommandActive() would not
        // report it; its bit is set directly and cleared by the update afterwards.
        if (drawing) {
            drawing->setCommandActive(commandBit | (m_lispDepth > 0 ? lispBit : 0));
        }
        ++m_lispDepth;
        m_lisp->runCommand(name);
        --m_lispDepth;
        updateCommandActive();
        return;
    }
    error(QStringLiteral("Nieznane polecenie \"%1\".").arg(typedName.trimmed()));
}

void CommandLine::begin(std::unique_ptr<Active> active)
{
    m_active = std::move(active);
    // Done before the start, so the routine already finds itself reported as the running command.
    updateCommandActive();
    m_resuming = true;
    m_active->routine.start();
    m_resuming = false;
    // A command that asks nothing is already done here and is ended at once.
    afterResume();
}

void CommandLine::finishActive()
{
    // Moved out first, so while the command is being taken down the rest of the class already sees
    // none running.
    std::unique_ptr<Active> ended = std::move(m_active);
    if (ended->undoDrawing) {
        ended->undoDrawing->undoEndGroup();
    }
    ended.reset(); // the routine's frame goes here
    updateCommandActive();
}

void CommandLine::cancelActive()
{
    if (!m_active) {
        return;
    }
    message(QStringLiteral("*Anuluj*"));
    finishActive();
}

// --- LISP

std::optional<platform::AutoValue> CommandLine::evaluate(const QString& text, QString* printed)
{
    if (!m_lisp) {
        // Without LISP only the cancelling call is understood; anything else is reported and gives
        // no value.
        if (isCommandCancel(text)) {
            cancelActive();
            return platform::AutoValue::null();
        }
        error(QStringLiteral("; błąd: LISP nie jest dostępny: %1").arg(text.left(60)));
        return std::nullopt;
    }
    ++m_lispDepth;
    // Updated on both sides of the evaluation, so the LISP bit is set just while an expression
    // runs, including a nested one.
    updateCommandActive();
    std::optional<platform::AutoValue> value;
    try {
        value = m_lisp->evaluate(text, printed);
    } catch (const std::exception& error) {
        // The caught exception hides the member function of the same name, hence the explicit
        // this.
        this->error(QStringLiteral("; błąd: %1").arg(QString::fromUtf8(error.what())));
    }
    --m_lispDepth;
    updateCommandActive();
    return value;
}

// --- views

void CommandLine::rememberView(Drawing& drawing)
{
    // Connected once for each drawing. Its views go when it is destroyed, so a later drawing at
    // the same address does not inherit them; the key serves only for lookup.
    if (!m_views.contains(&drawing)) {
        const Drawing* key = &drawing;
        connect(&drawing, &QObject::destroyed, this, [this, key] { m_views.remove(key); });
    }
    std::vector<View>& views = m_views[&drawing];
    views.push_back(drawing.view());
    // At most ten views are kept: the eleventh pushes out the oldest.
    if (views.size() > 10) {
        views.erase(views.begin());
    }
}

std::optional<View> CommandLine::previousView(Drawing& drawing)
{
    const auto it = m_views.find(&drawing);
    if (it == m_views.end() || it->empty()) {
        return std::nullopt;
    }
    // The latest view is handed out and removed, so repeated calls step further back until none is
    // left.
    const View v = it->back();
    it->pop_back();
    return v;
}

} // namespace cadhost
