/*
 * Runs the object selection as a small state machine, one prompt and one reply at a time. The
 * caller alternates prompt and take: prompt words the question for the current state, and take
 * adds entities or moves between picking objects and giving the two corners of a window. Whatever
 * the source, handles pass through add, which keeps the list free of duplicates.
 */
#include "cadhost/acad/objectselection.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/input/userinput.h"

#include <algorithm>

namespace cadhost {

namespace {

const std::vector<Keyword> selectionKeywords = {
    {QStringLiteral("Last"), QStringLiteral("Ostatni")},
    {QStringLiteral("Previous"), QStringLiteral("Poprzedni")},
    {QStringLiteral("ALL"), QStringLiteral("WSZystko")},
    {QStringLiteral("Window"), QStringLiteral("Okno")},
    {QStringLiteral("Crossing"), QStringLiteral("Zbierz")},
};

} // namespace

// The drawing is held by reference and must outlive the selection.
ObjectSelection::ObjectSelection(const Drawing& drawing, const QString& text)
    : m_drawing(drawing)
    , m_text(text)
{
}

Prompt ObjectSelection::prompt() const
{
    Prompt p;
    switch (m_state) {
    case State::FirstCorner: p = Prompt::point(QStringLiteral("Określ pierwszy narożnik:")); break;
    case State::SecondCorner:
        p = Prompt::corner(QStringLiteral("Określ przeciwległy narożnik:"), m_first);
        break;
    case State::Objects: p = Prompt::entity(m_text, selectionKeywords); break;
    }
    // Lets the entities chosen so far be shown as such, so a fresh prompt is needed for each
    // round.
    p.highlighted = m_handles;
    return p;
}

void ObjectSelection::add(Handle handle)
{
    // Zero, handles with no entity in the drawing and repeats are dropped; the order of picking is
    // kept.
    if (handle && m_drawing.entity(handle) &&
        std::find(m_handles.begin(), m_handles.end(), handle) == m_handles.end()) {
        m_handles.push_back(handle);
    }
}

bool ObjectSelection::take(const Reply& reply)
{
    if (m_state != State::Objects) {
        // Here Enter and Cancel give up only the window; the objects already selected stay and the
        // dialogue goes on.
        if (reply.is(Reply::Type::Enter) || reply.is(Reply::Type::Cancel)) {
            m_state = State::Objects;
        } else if (m_state == State::FirstCorner) {
            m_first = reply.point;
            m_state = State::SecondCorner;
        } else {
            // After a pick in empty space the direction decides: from x = 10 to x = 4 is a
            // crossing, from 4 to 10 a window. The Window and Crossing options fix it beforehand.
            const bool crossing = m_byDirection ? reply.point.x < m_first.x : m_crossing;
            for (const Handle h : m_drawing.select(m_first, reply.point, crossing)) {
                add(h);
            }
            m_state = State::Objects;
        }
        return true;
    }
    switch (reply.type) {
    case Reply::Type::Enter:
    // Cancel ends the dialogue as Enter does and leaves the handles in place.
    case Reply::Type::Cancel: return false;
    case Reply::Type::Entity:
        if (reply.entity) {
            add(reply.entity);
        } else {
            // A pick that hit nothing is already the first corner, so only the second is asked
            // for.
            m_first = reply.point;
            m_byDirection = true;
            m_state = State::SecondCorner;
        }
        break;
    case Reply::Type::Selection:
        for (const Handle h : reply.selection) {
            add(h);
        }
        break;
    case Reply::Type::Keyword:
        if (reply.isKeyword(QStringLiteral("Last"))) {
            if (const Entity* last = m_drawing.newest()) {
                add(last->handle);
            }
        } else if (reply.isKeyword(QStringLiteral("Previous"))) {
            for (const Handle h : m_drawing.selectionSets().previous) {
                add(h);
            }
        } else if (reply.isKeyword(QStringLiteral("ALL"))) {
            const Block& space = m_drawing.modelSpace();
            for (int i = 0; i < space.count(); ++i) {
                add(space.at(i).handle);
            }
        } else {
            // Only Window and Crossing are left here.
            m_crossing = reply.isKeyword(QStringLiteral("Crossing"));
            m_byDirection = false;
            m_state = State::FirstCorner;
        }
        break;
    default: break;
    }
    return true;
}

void ObjectSelection::remember(Drawing& drawing) const
{
    drawing.selectionSets().previous = m_handles;
}

bool ObjectSelection::askPerson(UserInput& input)
{
    while (true) {
        const Prompt p = prompt();
        QString error;
        const auto reply = readAnswer(p, input.ask(inputRequest(p, m_drawing)), m_drawing, &error);
        if (!reply) {
            input.message(error);
            continue;
        }
        // Must come before take, which reports Cancel just as it does a finished selection.
        if (reply->is(Reply::Type::Cancel)) {
            return false;
        }
        if (!take(*reply)) {
            return true;
        }
    }
}

} // namespace cadhost
