#pragma once

#include "cadhost/input/userinput.h"

#include <deque>
#include <functional>
#include <vector>

namespace cadhost {

// The person of the tests: answers are queued beforehand and given in order; every request
// and message is recorded. A point answer to an entity request picks the entity there.
// In strict mode a request that finds no answer queued, or an answer that does not fit the
// request, is a failure reported with the prompt (the test's failure handler is called)
// and answered with Esc; otherwise an empty queue answers Esc quietly.
class ScriptedUser : public UserInput
{
public:
    struct Asked
    {
        InputRequest request;
        InputAnswer answer;
    };

    ScriptedUser& point(Point3 p);
    ScriptedUser& pointHolding(Qt::KeyboardModifiers held, Point3 p); // a click with Shift or Ctrl
    ScriptedUser& pick(Handle entity, Point3 at);
    ScriptedUser& type(const QString& text); // interpreted as a typed line would be
    ScriptedUser& enter();
    ScriptedUser& escape();
    // The next answer is given only to a request whose prompt contains this text;
    // otherwise the request fails (strict) or gets Esc.
    ScriptedUser& expecting(const QString& promptPart);
    // The person does something else while the CAD asks (a click in the program's window)
    // before the next answer: the action runs inside the question, which then takes the
    // answer queued after it.
    ScriptedUser& meanwhile(std::function<void()> action);

    void setStrict(bool strict) { m_strict = strict; }
    void setFailureHandler(std::function<void(const QString&)> handler);

    InputAnswer ask(const InputRequest& request) override;
    void message(const QString& text) override { m_messages << text; }
    void valueShown(const QString& printed) override { m_values << printed; }
    void error(const QString& text) override
    {
        m_messages << text;
        m_errors << text;
    }

    const std::vector<Asked>& asked() const { return m_asked; }
    QStringList prompts() const;
    const QStringList& messages() const { return m_messages; }
    const QStringList& valuesShown() const { return m_values; }
    // The lines of messages() by which the CAD refused something.
    const QStringList& errors() const { return m_errors; }
    const QStringList& failures() const { return m_failures; }
    int pending() const { return static_cast<int>(m_queue.size()); }

private:
    struct Scripted
    {
        enum class Kind { Point, Pick, Typed, Enter, Escape, Meanwhile } kind;
        Point3 point;
        Handle entity = 0;
        QString text;
        QString expectedPrompt;
        Qt::KeyboardModifiers held;
        std::function<void()> action;
    };
    ScriptedUser& queue(Scripted answer);
    InputAnswer fail(const InputRequest& request, const QString& why);
    InputAnswer answerOf(const InputRequest& request);

    std::deque<Scripted> m_queue;
    QString m_nextExpected;
    bool m_strict = false;
    bool m_asking = false;
    std::function<void(const QString&)> m_onFailure;
    std::vector<Asked> m_asked;
    QStringList m_messages;
    QStringList m_values;
    QStringList m_errors;
    QStringList m_failures;
};

} // namespace cadhost
