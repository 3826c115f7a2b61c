#include "windowuser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTimer>

using namespace cadhost;

namespace {
// Turns of the event loop a step may wait for the window to be ready, and for all steps.
constexpr int maximumWaits = 10000;
} // namespace

WindowUser::WindowUser(DrawingWindow& window)
    : m_window(window)
{
}

QPoint WindowUser::pixel(Point3 world) const
{
    return m_window.view()->toScreen(world).toPoint();
}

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
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                                                                    : Qt::MouseButtons();
    QMouseEvent event(type, at, m_window.view()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.view(), &event);
}

void WindowUser::key(Qt::Key code, const QString& text) const
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(m_window.inputLine(), &event);
    }
}

WindowUser& WindowUser::click(Point3 world, Qt::MouseButton button)
{
    return add([this, world, button] {
        mouse(QEvent::MouseMove, world, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, world, button);
        mouse(QEvent::MouseButtonRelease, world, button);
    });
}

WindowUser& WindowUser::rightClick()
{
    return add([this] {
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
    return add(std::move(look));
}

void WindowUser::next()
{
    if (!m_running) {
        return;
    }
    const bool ready = m_window.isAsking() || m_window.isIdle();
    if (!ready || (m_steps.empty() && !m_window.isIdle())) {
        if (++m_waits > maximumWaits) {
            m_problems << QStringLiteral("the window waits for an answer nobody scripted: \"%1\"")
                              .arg(m_window.promptText());
            m_steps.clear();
            m_waits = 0;
            if (m_window.isAsking()) {
                key(Qt::Key_Escape, QString());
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
    const std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    // The next step is posted first: this one may open a question whose loop runs it.
    QTimer::singleShot(0, this, [this] { next(); });
    step();
}

bool WindowUser::run()
{
    m_running = true;
    m_problems.clear();
    QTimer::singleShot(0, this, [this] { next(); });
    for (int turns = 0; m_running && turns < 100 * maximumWaits; ++turns) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (m_running) {
        m_problems << QStringLiteral("the steps did not end");
        m_running = false;
    }
    return m_problems.isEmpty() && m_steps.empty();
}
