#pragma once

#include "cadhost/window/drawingwindow.h"

#include <QEvent>
#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>

// A person at the real CAD window, scripted with Qt's input events: clicks at drawing points,
// lines typed into the input line with Enter, keys. Each step is done when the window is
// ready for it (a question waits, or nothing is asked), so a step may run inside the nested
// loop of a question the step before opened.
class WindowUser : public QObject
{
public:
    explicit WindowUser(cadhost::DrawingWindow& window);

    WindowUser& click(cadhost::Point3 world, Qt::MouseButton button = Qt::LeftButton);
    WindowUser& rightClick();
    WindowUser& typeLine(const QString& text); // typed, then Enter
    WindowUser& press(Qt::Key code);
    WindowUser& wheel(cadhost::Point3 at, int steps);
    WindowUser& moveTo(cadhost::Point3 world);
    // Something the test looks at (or does) when the window is ready for the next step.
    WindowUser& then(std::function<void()> look);

    // Does the steps; true when all were done and the window asks nothing at the end. A
    // question left waiting is answered with Esc and reported in problems().
    bool run();
    const QStringList& problems() const { return m_problems; }

    // Where a click at the drawing point lands: the point of its pixel.
    cadhost::Point3 landing(cadhost::Point3 world) const;

private:
    WindowUser& add(std::function<void()> step);
    QPoint pixel(cadhost::Point3 world) const;
    void mouse(QEvent::Type type, cadhost::Point3 world, Qt::MouseButton button) const;
    void key(Qt::Key code, const QString& text) const;
    void next();

    cadhost::DrawingWindow& m_window;
    std::deque<std::function<void()>> m_steps;
    QStringList m_problems;
    bool m_running = false;
    int m_waits = 0;
};
