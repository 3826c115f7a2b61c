/*
 * Plays a queue of scripted input steps to a CAD window. The chaining methods only store
 * functions; run() turns the event loop, and next(), which posts itself again through zero timers,
 * does at most one step a turn when the window is ready. Since a step may open a question that
 * blocks in a nested loop, the following steps are run from inside that loop. An empty function in
 * the queue marks a wait for a question, and waiting too long ends the script with a problem
 * noted.
 */
#include "windowuser.h"

#include "cadhost/drawing/drawing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <QWheelEvent>
#include <QTimer>

#include <utility>

using namespace cadhost;

namespace {
// Turns of the event loop a step may wait for the window to be ready, and for all steps.
constexpr int maximumWaits = 10000;
} // namespace

WindowUser::WindowUser(DrawingWindow& window, Delivery delivery)
    : m_window(window)
    , m_delivery(delivery)
{
}

// Rounds to a whole pixel, as a real cursor would be.
QPoint WindowUser::pixel(Point3 world) const
{
    return m_window.view()->toScreen(world).toPoint();
}

// Goes to the pixel and back, so a test can compare a clicked coordinate exactly instead of
// guessing at the rounding.
Point3 WindowUser::landing(Point3 world) const
{
    return m_window.view()->toWorld(pixel(world));
}

WindowUser& WindowUser::add(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

// Events are sent straight to the widget, as the desktop would deliver them: nothing else
// runs meanwhile unless the window opens a question's loop.
void WindowUser::mouse(QEvent::Type type, Point3 world, Qt::MouseButton button) const
{
    const QPointF at(pixel(world));
    // Qt's buttons() is the state after the event: it includes the button on a press and no longer
    // does on its release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                                                                    : Qt::MouseButtons();
    if (m_delivery == Delivery::ThroughDesktop) {
        QWidget* top = m_window.view()->window();
        if (QWindow* handle = top->windowHandle()) {
            // Each event a second after the one before: two clicks are never a double click.
            static int timestamp = 0;
            // The counter is shared by all WindowUsers, so the first click of a new one also comes
            // a second after the last click before it.
            timestamp += 1000;
            qt_handleMouseEvent(handle, m_window.view()->mapTo(top, at), m_window.view()->mapToGlobal(at),
                                held, button, type, Qt::NoModifier, timestamp);
        }
        return;
    }
    QMouseEvent event(type, at, m_window.view()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.view(), &event);
}

void WindowUser::key(Qt::Key code, const QString& text) const
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (m_delivery == Delivery::ThroughDesktop) {
            // To the window's focus, the input line, as the desktop sends a person's keys.
            if (QWindow* handle = m_window.window()->windowHandle()) {
                // A key sent through the window system goes to whichever widget has the focus, so
                // the input line takes it first.
                m_window.inputLine()->setFocus();
                qt_handleKeyEvent(handle, type, code, Qt::NoModifier, text);
            }
            continue;
        }
        QKeyEvent event(type, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(m_window.inputLine(), &event);
    }
}

WindowUser& WindowUser::click(Point3 world, Qt::MouseButton button)
{
    return add([this, world, button] {
        // The cursor is moved there before the press, so that the view has followed it. The point
        // becomes a pixel only now, when the step runs, and so follows any zoom done by earlier
        // steps.
        mouse(QEvent::MouseMove, world, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, world, button);
        mouse(QEvent::MouseButtonRelease, world, button);
    });
}

WindowUser& WindowUser::rightClick()
{
    return add([this] {
        // The place of a right click does not matter to the caller, so the centre of the view is
        // used, where it is sure to hit the widget.
        const Point3 middle = m_window.view()->toWorld(m_window.view()->rect().center());
        mouse(QEvent::MouseButtonPress, middle, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, middle, Qt::RightButton);
    });
}

WindowUser& WindowUser::typeLine(const QString& text)
{
    return add([this, text] {
        for (const QChar c : text) {
            const ushort u = c.toUpper().unicode();
            // Qt's key codes for digits and capital letters equal their character codes: 'a' is
            // sent as Qt::Key_A with the text "a". Others, such as '=' or 'ś', go as an unknown
            // key and are carried by the text alone.
            const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z');
            key(plain ? Qt::Key(u) : Qt::Key_unknown, QString(c));
        }
        key(Qt::Key_Return, QStringLiteral("\r"));
    });
}

WindowUser& WindowUser::press(Qt::Key code)
{
    return add([this, code] { key(code, QString()); });
}

WindowUser& WindowUser::wheel(Point3 at, int steps)
{
    return add([this, at, steps] {
        const QPointF position = pixel(at);
        QWheelEvent event(position, m_window.view()->mapToGlobal(position), QPoint(),
                          QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_window.view(), &event);
    });
}

WindowUser& WindowUser::moveTo(Point3 world)
{
    return add([this, world] { mouse(QEvent::MouseMove, world, Qt::NoButton); });
}

WindowUser& WindowUser::then(std::function<void()> look)
{
    // The function must not be empty, or next() would take it for the mark of whenAsked().
    return add(std::move(look));
}

WindowUser& WindowUser::whenAsked()
{
    return add({});
}

// One turn of the script. Each path that does not end it posts another call, so there is always
// one pending while m_running holds.
void WindowUser::next()
{
    if (!m_running) {
        return;
    }
    // The step after whenAsked() waits until the window asks; the empty step marks it.
    if (!m_steps.empty() && !m_steps.front()) {
        // Only the mark is removed here; the step behind it runs on the next turn, when the open
        // question makes the window ready.
        if (m_window.isAsking()) {
            m_steps.pop_front();
            m_waits = 0;
        } else if (++m_waits > maximumWaits) {
            m_problems << QStringLiteral("the window was never asked for the next step");
            m_steps.clear();
            m_waits = 0;
        }
        QTimer::singleShot(0, this, [this] { next(); });
        return;
    }
    const bool ready = m_window.isAsking() || m_window.isIdle();
    // With no steps left the window must also be idle: a question still open then counts as
    // waiting too, and ends in the problem below.
    if (!ready || (m_steps.empty() && !m_window.isIdle())) {
        if (++m_waits > maximumWaits) {
            m_problems << QStringLiteral("the window waits for an answer nobody scripted: \"%1\"")
                              .arg(m_window.promptText());
            m_steps.clear();
            m_waits = 0;
            if (m_window.isAsking()) {
                // Straight to the window: a window the desktop blocks would never end the question.
                const Delivery delivery = std::exchange(m_delivery, Delivery::ToWidgets);
                key(Qt::Key_Escape, QString());
                m_delivery = delivery;
            }
        }
        QTimer::singleShot(0, this, [this] { next(); });
        return;
    }
    m_waits = 0;
    if (m_steps.empty()) {
        m_running = false;
        return;
    }
    // Taken out of the queue before it runs, since a nested next() would otherwise find the same
    // step at the front again.
    const std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    // The next step is posted first: this one may open a question whose loop runs it.
    QTimer::singleShot(0, this, [this] { next(); });
    step();
}

QStringList WindowUser::clickWhenAsked(DrawingWindow& window, const std::function<void()>& start,
                                       const std::vector<Point3>& points)
{
    WindowUser person(window, Delivery::ThroughDesktop);
    person.then(start);
    // For two points the queue is start, wait, click, wait, click. The start step may block in its
    // command's question; the rest then runs inside it.
    for (const Point3& p : points)
        person.whenAsked().click(p);
    if (person.run())
        return {};
    // A failed run with no problem noted still has to return something, because an empty list
    // means success.
    return person.problems().isEmpty() ? QStringList{QStringLiteral("steps left undone")} : person.problems();
}

bool WindowUser::run()
{
    m_running = true;
    m_problems.clear();
    QTimer::singleShot(0, this, [this] { next(); });
    // The bound of 100 times 10000 turns lies far above the limit on a single wait, so a stuck
    // step is normally reported by next() first, with its prompt.
    for (int turns = 0; m_running && turns < 100 * maximumWaits; ++turns) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (m_running) {
        m_problems << QStringLiteral("the steps did not end");
        m_running = false;
    }
    // Giving up clears the queue too, so an empty queue alone does not prove success and the
    // problems are asked as well.
    return m_problems.isEmpty() && m_steps.empty();
}

bool ShowCadWindow(DrawingWindow& window, Point3 centre, double height)
{
    window.resize(900, 700);
    window.show();
    // The drawing must be set on the window beforehand; without one there is no view to place and
    // the answer is false, though the window has been shown.
    if (!QTest::qWaitForWindowExposed(&window) || !window.drawing())
        return false;
    View view;
    view.centre = centre;
    view.height = height;
    window.drawing()->setView(view);
    // Lets the window take in the new view before the caller works out pixels from it.
    QCoreApplication::processEvents();
    return true;
}
