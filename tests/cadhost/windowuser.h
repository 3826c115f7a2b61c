#pragma once

#include "cadhost/window/drawingwindow.h"

#include <QEvent>
#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// A person at the real CAD window, scripted with Qt's input events: clicks at drawing points,
// lines typed into the input line with Enter, keys. Each step is done when the window is
// ready for it (a question waits, or nothing is asked), so a step may run inside the nested
// loop of a question the step before opened.
class WindowUser : public QObject
{
public:
    // How the person's events reach the window: straight to its widgets, or through the
    // desktop's window system as a person's do, where a window blocked by a modal window of
    // the program takes none of them.
    enum class Delivery { ToWidgets, ThroughDesktop };

    explicit WindowUser(cadhost::DrawingWindow& window, Delivery delivery = Delivery::ToWidgets);

    WindowUser& click(cadhost::Point3 world, Qt::MouseButton button = Qt::LeftButton);
    WindowUser& rightClick();
    WindowUser& typeLine(const QString& text); // typed, then Enter
    WindowUser& press(Qt::Key code);
    WindowUser& wheel(cadhost::Point3 at, int steps);
    WindowUser& moveTo(cadhost::Point3 world);
    // Something the test looks at (or does) when the window is ready for the next step.
    WindowUser& then(std::function<void()> look);
    // The next step waits until the window asks a question (the program's, which a step
    // before may start), instead of being done on an idle window.
    WindowUser& whenAsked();

    // A command of the program started by `start` (a menu item chosen, a button pressed) that
    // asks the CAD for points: each is clicked once the window asks for it, through the
    // desktop. What went wrong; empty when every point was taken and the command ended.
    static QStringList clickWhenAsked(cadhost::DrawingWindow& window, const std::function<void()>& start,
                                      const std::vector<cadhost::Point3>& points);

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
    Delivery m_delivery;
    std::deque<std::function<void()>> m_steps;
    QStringList m_problems;
    bool m_running = false;
    int m_waits = 0;
};

// The CAD's window shown to the person, 900 by 700 pixels, its drawing's view at `centre`
// `height` units high. False when the window did not show.
bool ShowCadWindow(cadhost::DrawingWindow& window, cadhost::Point3 centre, double height);
