#include "windowuser.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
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

WindowUser& WindowUser::click(Point3 world, Qt::MouseButton button)
{
    return add([this, world, button] {
        QTest::mouseMove(m_window.view(), pixel(world));
        QTest::mouseClick(m_window.view(), button, {}, pixel(world));
    });
}

WindowUser& WindowUser::rightClick()
{
    return add([this] {
        QTest::mouseClick(m_window.view(), Qt::RightButton, {}, m_window.view()->rect().center());
    });
}

WindowUser& WindowUser::typeLine(const QString& text)
{
    return add([this, text] {
        QTest::keyClicks(m_window.inputLine(), text);
        QTest::keyClick(m_window.inputLine(), Qt::Key_Return);
    });
}

WindowUser& WindowUser::press(Qt::Key key)
{
    return add([this, key] { QTest::keyClick(m_window.inputLine(), key); });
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
    return add([this, world] { QTest::mouseMove(m_window.view(), pixel(world)); });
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
                QTest::keyClick(m_window.inputLine(), Qt::Key_Escape);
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
