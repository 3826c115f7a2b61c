/*
 * Carries input to the running command and keeps its name, prompt and status texts. Data points,
 * resets and texts go to m_tool, and afterToolCall then either replaces a finished tool with the
 * default command or refreshes the prompt and queues a turn for the person. getInput (for the
 * program) and serveUser (for the waiting command) both ask through askPerson, which shares
 * m_asking with askText so that a second question is turned away while one is open. The input
 * calls use m_tool unchecked, so a tool must have been started before them.
 */
#include "cadhost/ustn/ustnhost.h"

#include "cadhost/input/userinput.h"
#include "cadhost/ustn/keyintext.h"

#include <QApplication>

namespace cadhost::ustn {

namespace {

// Keyin and Command stand for each other: a filter with either one admits both. An empty list
// admits nothing.
bool accepts(const std::vector<InputType>& accepted, InputType type)
{
    for (InputType a : accepted) {
        if (a == type || a == InputType::Any ||
            (type == InputType::Keyin && a == InputType::Command) ||
            (type == InputType::Command && a == InputType::Keyin)) {
            return true;
        }
    }
    return false;
}

// No person answers more than this many questions in one turn: a guard against a loop.
constexpr int maximumAnswers = 100000;

// The qualifier mask of the keys held at a data point.
constexpr int shiftQualifier = 4;
constexpr int ctrlQualifier = 8;

} // namespace

void UstnHost::startTool(std::unique_ptr<Tool> tool)
{
    if (m_tool) {
        m_tool->interrupt();
    }
    m_tool = std::move(tool);
    m_command = m_tool->name();
    m_prompt = m_tool->prompt();
    scheduleUserTurn();
}

void UstnHost::startDefaultCommand()
{
    if (m_located) {
        unselect(*m_located);
        m_located.reset();
    }
    startTool(makeSelectionTool(*this));
}

// Esc differs from starting another command: with m_tool already empty, startTool finds nothing to
// interrupt, so the dropped tool never gets its interrupt() call.
void UstnHost::cancelCommand()
{
    m_tool.reset();
    startDefaultCommand();
}

void UstnHost::afterToolCall()
{
    if (m_tool->isFinished()) {
        startDefaultCommand();
        return;
    }
    m_prompt = m_tool->prompt();
    scheduleUserTurn();
}

void UstnHost::dataPoint(Point3 point, int view)
{
    static_cast<void>(view); // one view: every view shows the same
    if (Drawing* d = activeDrawing()) {
        d->setLastPoint(point);
    }
    m_tool->dataPoint(point);
    afterToolCall();
}

void UstnHost::resetInput()
{
    // reset() returning true means the tool used the reset, and endsOnIdleReset() is then not
    // asked.
    if (!m_tool->reset() && m_tool->endsOnIdleReset()) {
        startDefaultCommand();
        return;
    }
    afterToolCall();
}

void UstnHost::textInput(const QString& text)
{
    m_tool->text(text);
    afterToolCall();
}

// False means Esc, or that another question is open; input is then a plain Reset. Enter also
// leaves a Reset but returns true, so only the result tells the two apart.
bool UstnHost::askPerson(const QString& prompt, std::optional<Point3> base, CadInput& input)
{
    input = CadInput();
    if (m_asking) {
        return false;
    }
    InputRequest request;
    request.kind = InputKind::Point;
    request.prompt = prompt;
    request.basePoint = base;
    request.drawing = activeDrawing();
    if (m_tool) {
        request.placed = m_tool->placedSoFar();
    }
    m_asking = true;
    const InputAnswer answer = m_input->ask(request);
    m_asking = false;
    switch (answer.status) {
    case InputStatus::Point:
    case InputStatus::Entity:
        input.type = InputType::DataPoint;
        input.point = answer.point;
        // Shift and Ctrl held together give 4 | 8 = 12.
        input.qualifiers = (answer.held.testFlag(Qt::ShiftModifier) ? shiftQualifier : 0) |
                           (answer.held.testFlag(Qt::ControlModifier) ? ctrlQualifier : 0);
        return true;
    case InputStatus::Text:
        input.type = InputType::Keyin;
        input.keyin = answer.text;
        return true;
    case InputStatus::Enter: return true;
    case InputStatus::Cancel: return false;
    }
    return false;
}

CadInput UstnHost::getInput(const std::vector<InputType>& accepted)
{
    CadInput input;
    for (int i = 0; i < maximumAnswers; ++i) {
        // The result can be ignored: a cancelled or refused question leaves a Reset in input,
        // which ends the loop below.
        askPerson(m_prompt, m_tool->lastPoint(), input);
        // A precision key-in is a data point of the queue, as a click is.
        if (input.type == InputType::Keyin && accepts(accepted, InputType::DataPoint)) {
            if (const std::optional<Point3> point = precisionPoint(input.keyin)) {
                input.type = InputType::DataPoint;
                input.point = *point;
                input.keyin.clear();
                break;
            }
        }
        if (input.type != InputType::Keyin || accepts(accepted, InputType::Keyin)) {
            break;
        }
        keyin(input.keyin); // typed while the program waits: the CAD runs it
        input = CadInput();
    }
    m_lastInput = input;
    return input;
}

void UstnHost::sendLastInput()
{
    if (!m_lastInput) {
        return;
    }
    // A copy, because keyin takes its text by reference and a getInput during the run would
    // overwrite m_lastInput.
    const CadInput input = *m_lastInput;
    switch (input.type) {
    case InputType::DataPoint: dataPoint(input.point, input.view); break;
    case InputType::Keyin:
    case InputType::Command: keyin(input.keyin); break;
    default: resetInput(); break;
    }
}

void UstnHost::scheduleUserTurn()
{
    if (m_turnScheduled || m_tool->isDefault()) {
        return;
    }
    m_turnScheduled = true;
    // With this as the context object, Qt drops the queued call if the host is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { serveUser(); }, Qt::QueuedConnection);
}

void UstnHost::serveUser()
{
    // Cleared first, since inputs handled in the loop may queue another turn.
    m_turnScheduled = false;
    for (int i = 0; i < maximumAnswers && !m_asking && !m_tool->isDefault(); ++i) {
        CadInput input;
        if (!askPerson(m_prompt, m_tool->lastPoint(), input)) {
            cancelCommand(); // Esc
            break;
        }
        if (input.type == InputType::DataPoint) {
            dataPoint(input.point, input.view);
        } else if (input.type == InputType::Keyin) {
            keyin(input.keyin);
        } else if (!m_tool->reset()) {
            startDefaultCommand();
            break;
        } else {
            afterToolCall();
        }
    }
    m_turnScheduled = false;
}

std::optional<QString> UstnHost::askText(const QString& prompt, const QString& preset)
{
    if (m_asking) {
        return std::nullopt;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside the prompt stays as
    // text. A preset of 5 is shown as "prompt <5>".
    const QString shown = preset.isEmpty() ? prompt : QStringLiteral("%1 <%2>").arg(prompt, preset);
    m_asking = true;
    const InputAnswer answer = m_input->getText(shown, true);
    m_asking = false;
    if (answer.status == InputStatus::Text) {
        return answer.text;
    }
    // Enter accepts the preset; without a preset it counts as no answer, like Cancel.
    if (answer.status == InputStatus::Enter && !preset.isEmpty()) {
        return preset;
    }
    return std::nullopt;
}

void UstnHost::showCommand(const QString& text)
{
    m_command = text;
}

void UstnHost::showPrompt(const QString& text)
{
    m_prompt = text;
}

void UstnHost::messageBox(const QString& text, const QString& title)
{
    m_input->message(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
}

void UstnHost::beep()
{
    ++m_beeps;
    QApplication::beep();
}

void UstnHost::showStatus(const QString& text)
{
    m_status = text;
    // Blank text clears the status without sending the person a message.
    if (!text.trimmed().isEmpty()) {
        m_input->message(text);
    }
}

void UstnHost::showError(const QString& text)
{
    m_status = text;
    m_input->error(text);
}

} // namespace cadhost::ustn
