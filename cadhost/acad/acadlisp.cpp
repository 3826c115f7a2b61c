/*
 * Joins the LISP interpreters to the CAD. Each drawing gets its own interpreter on first use, and
 * text and C: commands run in that of the active drawing. In the other direction, prompts,
 * messages, object selection and command calls from LISP are passed on to the host's command line
 * and user input. A drawing can be destroyed while its LISP runs; its interpreter is then
 * abandoned and kept in m_closed until releaseClosed finds it stopped.
 */
#include "cadhost/acad/acadlisp.h"

#include "cadhost/acad/acadapplication.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/lisp/interpreter.h"
#include "cadhost/lisp/printer.h"
#include "cadhost/lisp/value.h"

namespace cadhost {

using platform::AutoValue;

namespace {

// The value of a LISP expression as automation and the command line take it.
AutoValue autoValueOf(const lisp::Value& v)
{
    switch (v.type()) {
    case lisp::Value::Type::Nil: return AutoValue::null();
    case lisp::Value::Type::Integer: return AutoValue(v.integerValue());
    case lisp::Value::Type::Real: return AutoValue(v.realValue());
    case lisp::Value::Type::String: return AutoValue(v.stringValue());
    case lisp::Value::Type::Entity: return AutoValue(handleText(v.entityHandle()));
    case lisp::Value::Type::List: {
        std::vector<double> numbers;
        for (const lisp::Value& item : lisp::ListRange(v)) {
            if (!item.isNumber()) {
                return AutoValue();
            }
            numbers.push_back(item.type() == lisp::Value::Type::Integer
                                  ? static_cast<double>(item.integerValue())
                                  : item.realValue());
        }
        // The list (10 20.5) becomes the reals 10.0 and 20.5. A list with one item that is not a
        // number, or with four numbers, gives an empty value instead.
        if (numbers.size() == 2 || numbers.size() == 3) {
            return AutoValue::reals(numbers); // a point
        }
        return AutoValue();
    }
    // A value of any type not listed above is reported as plain true; its content is not passed
    // on.
    default: return AutoValue(true);
    }
}

CommandToken tokenOf(const lisp::CommandArgument& a)
{
    switch (a.kind) {
    case lisp::CommandArgument::Kind::Point: return CommandToken::at(a.point);
    case lisp::CommandArgument::Kind::Entity: return CommandToken::entityName(a.entity);
    case lisp::CommandArgument::Kind::Selection: return CommandToken::selectionSet(a.selection);
    case lisp::CommandArgument::Kind::Pause: return CommandToken::pause();
    case lisp::CommandArgument::Kind::Text: break;
    }
    return CommandToken::typed(a.text);
}

} // namespace

AcadLisp::AcadLisp(AcadHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

AcadLisp::~AcadLisp() = default;

lisp::Interpreter& AcadLisp::interpreter(Drawing& drawing)
{
    auto& interpreter = m_interpreters[&drawing];
    if (!interpreter) {
        interpreter = std::make_unique<lisp::Interpreter>(drawing, *this);
        // When destroyed is emitted the Drawing part of the object is already gone, so the handler
        // uses the address only as a map key and never follows it.
        const Drawing* key = &drawing;
        connect(&drawing, &QObject::destroyed, this, [this, key] {
            const auto it = m_interpreters.find(key);
            if (it == m_interpreters.end())
                return;
            // A running interpreter still has calls on the stack, and deleting it here would pull
            // it from under them. It is moved out before the erase, which then removes only an
            // empty pointer.
            if (it->second->running()) {
                it->second->abandon();
                m_closed.push_back(std::move(it->second));
            }
            m_interpreters.erase(it);
        });
    }
    return *interpreter;
}

std::optional<AutoValue> AcadLisp::evaluate(const QString& text, QString* printed)
{
    Drawing* drawing = m_host.activeDrawing();
    if (!drawing) {
        error(QStringLiteral("; błąd: brak otwartego rysunku"));
        return std::nullopt;
    }
    const lisp::Interpreter::Result result = interpreter(*drawing).evaluate(text);
    releaseClosed();
    if (!result.ok) {
        // No value means that the evaluation failed, and printed is left untouched; an expression
        // that yields nil returns a null AutoValue instead.
        return std::nullopt;
    }
    if (printed) {
        *printed = lisp::printedForm(result.value, true);
    }
    return autoValueOf(result.value);
}

bool AcadLisp::hasCommand(const QString& name) const
{
    Drawing* drawing = m_host.activeDrawing();
    // Looks up without interpreter(), so that a mere question creates none. With no active drawing
    // the null key finds nothing and the answer is false.
    const auto it = m_interpreters.find(drawing);
    return it != m_interpreters.end() && it->second->hasCommand(name);
}

void AcadLisp::runCommand(const QString& name)
{
    if (Drawing* drawing = m_host.activeDrawing()) {
        interpreter(*drawing).runCommand(name);
        releaseClosed();
    }
}

void AcadLisp::releaseClosed()
{
    // Interpreters that still run stay in the list, as when this is reached from a nested call; a
    // later call removes them.
    std::erase_if(m_closed, [](const auto& interpreter) { return !interpreter->running(); });
}

InputAnswer AcadLisp::ask(const InputRequest& request)
{
    return m_host.commandLine().ask(request);
}

// Asks until the selection is complete: an answer that cannot be read shows its error and repeats
// the prompt, Cancel returns no value, and the handles are returned once take() wants no further
// answer.
std::optional<std::vector<Handle>> AcadLisp::selectObjects(const Drawing& drawing,
                                                           const QString& prompt)
{
    ObjectSelection selection(drawing, prompt);
    while (true) {
        const Prompt p = selection.prompt();
        QString error;
        const auto reply = readAnswer(p, ask(inputRequest(p, drawing)), drawing, &error);
        if (!reply) {
            message(error);
            continue;
        }
        if (reply->is(Reply::Type::Cancel)) {
            return std::nullopt;
        }
        if (!selection.take(*reply)) {
            return selection.handles();
        }
    }
}

void AcadLisp::message(const QString& line)
{
    m_host.userInput().message(line);
}

void AcadLisp::error(const QString& line)
{
    m_host.userInput().error(line);
}

bool AcadLisp::command(const std::vector<lisp::CommandArgument>& arguments)
{
    // The arguments are converted first and handed over in one call, so the command line gets them
    // together and in order.
    std::vector<CommandToken> tokens;
    for (const lisp::CommandArgument& a : arguments) {
        tokens.push_back(tokenOf(a));
    }
    m_host.commandLine().command(tokens);
    return true;
}

std::shared_ptr<platform::AutoObject> AcadLisp::application()
{
    return m_host.application();
}

} // namespace cadhost
