/*
 * Plays queued answers back to code that asks for input, and records what was asked and said. The
 * chaining calls fill m_queue through queue(), except meanwhile(), which appends its action
 * directly. ask() guards against nested questions, and answerOf() takes the front entry, checks it
 * against the request and turns it into an InputAnswer. Refusals go through fail(), which answers
 * with a cancel. Both outcomes are added to m_asked, which prompts() reads.
 */
#include "cadhost/input/scripteduser.h"

#include "cadhost/drawing/drawing.h"

namespace cadhost {

ScriptedUser& ScriptedUser::queue(Scripted answer)
{
    // The text from expecting() is used up by one answer; clearing it keeps it from binding the
    // answers after that.
    answer.expectedPrompt = m_nextExpected;
    m_nextExpected.clear();
    m_queue.push_back(answer);
    return *this;
}

ScriptedUser& ScriptedUser::point(Point3 p)
{
    return queue({Scripted::Kind::Point, p, 0, {}, {}, {}});
}

ScriptedUser& ScriptedUser::pointHolding(Qt::KeyboardModifiers held, Point3 p)
{
    return queue({Scripted::Kind::Point, p, 0, {}, {}, held});
}

ScriptedUser& ScriptedUser::pick(Handle entity, Point3 at)
{
    return queue({Scripted::Kind::Pick, at, entity, {}, {}, {}});
}

ScriptedUser& ScriptedUser::type(const QString& text)
{
    return queue({Scripted::Kind::Typed, {}, 0, text, {}, {}});
}

ScriptedUser& ScriptedUser::enter()
{
    return queue({Scripted::Kind::Enter, {}, 0, {}, {}, {}});
}

ScriptedUser& ScriptedUser::escape()
{
    return queue({Scripted::Kind::Escape, {}, 0, {}, {}, {}});
}

ScriptedUser& ScriptedUser::expecting(const QString& promptPart)
{
    m_nextExpected = promptPart;
    return *this;
}

ScriptedUser& ScriptedUser::meanwhile(std::function<void()> action)
{
    // Appended without queue(), so a pending expecting() text is not spent on the action and still
    // goes to the next real answer.
    Scripted step{Scripted::Kind::Meanwhile, {}, 0, {}, {}, {}};
    step.action = std::move(action);
    m_queue.push_back(std::move(step));
    return *this;
}

void ScriptedUser::setFailureHandler(std::function<void(const QString&)> handler)
{
    m_onFailure = std::move(handler);
}

QStringList ScriptedUser::prompts() const
{
    QStringList list;
    for (const Asked& a : m_asked) {
        list << a.request.prompt;
    }
    return list;
}

InputAnswer ScriptedUser::fail(const InputRequest& request, const QString& why)
{
    const QString message = QStringLiteral("%1: \"%2\"").arg(why, request.prompt);
    if (m_strict) {
        m_failures << message;
        if (m_onFailure) {
            m_onFailure(message);
        }
    }
    // The queue is left as it is, so an answer that did not fit stays at the front and meets the
    // next request.
    const InputAnswer answer = InputAnswer::cancel();
    m_asked.push_back({request, answer});
    return answer;
}

InputAnswer ScriptedUser::ask(const InputRequest& request)
{
    // As the CAD's window: no second question while the person answers one.
    if (m_asking) {
        return fail(request, QStringLiteral("a question while another one waits"));
    }
    m_asking = true;
    const InputAnswer answer = answerOf(request);
    m_asking = false;
    return answer;
}

InputAnswer ScriptedUser::answerOf(const InputRequest& request)
{
    // Actions run while m_asking is set, so one that asks something itself is refused by ask().
    // Each is moved out and its step popped before the call, so the action may queue further steps
    // without disturbing the one that runs.
    while (!m_queue.empty() && m_queue.front().kind == Scripted::Kind::Meanwhile) {
        const std::function<void()> action = std::move(m_queue.front().action);
        m_queue.pop_front();
        action();
    }
    if (m_queue.empty()) {
        return fail(request, QStringLiteral("unexpected prompt"));
    }
    const Scripted next = m_queue.front();
    if (!next.expectedPrompt.isEmpty() &&
        !request.prompt.contains(next.expectedPrompt, Qt::CaseInsensitive)) {
        return fail(request, QStringLiteral("prompt without \"%1\"").arg(next.expectedPrompt));
    }
    InputAnswer answer;
    switch (next.kind) {
    case Scripted::Kind::Point:
        if (request.kind == InputKind::Text) {
            return fail(request, QStringLiteral("a point for a text prompt"));
        }
        if (request.kind == InputKind::Entity) {
            // The pick tolerance is 0.5 % of the view height: a view 200 units high gives 1 unit.
            // Without a drawing the pick counts as a miss, handle 0.
            const Handle hit =
                request.drawing
                    ? request.drawing->entityAt(next.point, request.drawing->view().height * 0.005)
                    : 0;
            answer = InputAnswer::picked(hit, next.point);
        } else {
            answer = InputAnswer::atPoint(next.point);
        }
        answer.held = next.held;
        break;
    case Scripted::Kind::Pick:
        if (request.kind != InputKind::Entity) {
            return fail(request, QStringLiteral("an entity for a prompt that wants none"));
        }
        answer = InputAnswer::picked(next.entity, next.point);
        break;
    case Scripted::Kind::Typed: answer = interpretTyped(request, next.text); break;
    case Scripted::Kind::Enter: answer = InputAnswer::enter(); break;
    case Scripted::Kind::Escape: answer = InputAnswer::cancel(); break;
    case Scripted::Kind::Meanwhile: break; // run above
    }
    m_queue.pop_front();
    m_asked.push_back({request, answer});
    return answer;
}

} // namespace cadhost
