#pragma once

#include "cadhost/input/userinput.h"
#include "cadhost/window/drawingview.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>


class QLabel;
class QLineEdit;

namespace cadhost {

// What the person does while the CAD asks nothing: a line typed and Enter, a left click, a
// right click. The CAD personality that owns the window fills them in.
struct IdleActions
{
    std::function<void(const QString&)> line;
    std::function<void(Point3)> click;
    std::function<void()> rightClick;
};

// The CAD's window for a person: the drawing, an input line and a status line with the
// cursor's coordinates; each personality lays them out in its own look (AcadWindow,
// UstnWindow). As UserInput it asks inside the call: the question is shown and a nested
// event loop runs until the person clicks (a point, or the entity in the pick box), types a
// line and presses Enter, right-clicks (Enter) or presses Esc. Closing the window answers
// Esc. While nothing is asked, what the person does goes to the idle actions.
class DrawingWindow : public QWidget, public UserInput
{
    Q_OBJECT
public:
    ~DrawingWindow() override;

    // A drawing shown for the first time is zoomed to its extents.
    void setDrawing(Drawing* drawing);
    Drawing* drawing() const { return m_view->drawing(); }
    DrawingView* view() const { return m_view; }
    void setIdleActions(IdleActions actions) { m_idle = std::move(actions); }
    // Asked when the person (or the program's end) closes the window: false keeps it open, as
    // a CAD does when its save question is cancelled.
    void setCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }

    // Enters the window into the desktop's window list with the class and title the CAD
    // personality gives it; a later call changes the title.
    void publish(const QString& className, const QString& title);

    InputAnswer ask(const InputRequest& request) override;
    // A question waits for the person's answer.
    bool isAsking() const { return m_request.has_value() && !m_answer.has_value(); }
    // Nothing is being asked: what the person does now goes to the idle actions.
    bool isIdle() const { return !m_request.has_value() && !m_loop && !m_busy; }

    // The question (or the idle prompt) as the person sees it.
    virtual QString promptText() const = 0;
    QLineEdit* inputLine() const { return m_input; }
    QString coordinatesText() const;

protected:
    explicit DrawingWindow(QWidget* parent = nullptr);

    // The look's parts: the question shown, back to idle, the question with its answer for
    // the history, the cursor's position.
    virtual void showQuestion(const InputRequest& request) = 0;
    virtual void showIdle() = 0;
    virtual void echo(const QString& prompt, const QString& answer) = 0;
    virtual QString shownCoordinates(Point3 world) const = 0;
    // Called after each thing the person did and after each question.
    virtual void refresh() {}

    QLabel* coordinatesLabel() const { return m_coordinates; }
    // A status text never widens the window (which would move the drawing under the cursor):
    // the field keeps the width of its widest usual text and cuts what is longer.
    static void keepWidth(QLabel* label, const QString& widest);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(const InputAnswer& answer);
    void onClicked(Point3 world, Qt::MouseButton button);
    void onReturn();
    void scheduleRefresh(); // refresh() once the current work is done
    void runIdle(const std::function<void()>& action);

    DrawingView* m_view = nullptr;
    QLineEdit* m_input = nullptr;
    QLabel* m_coordinates = nullptr;
    IdleActions m_idle;
    std::function<bool()> m_closeQuery;
    std::optional<InputRequest> m_request;
    std::optional<InputAnswer> m_answer;
    QPointer<QEventLoop> m_loop;
    QPointer<Drawing> m_zoomed; // the drawing last shown
    bool m_busy = false;        // an idle action runs
    bool m_refreshScheduled = false;
    bool m_published = false;
};

} // namespace cadhost
