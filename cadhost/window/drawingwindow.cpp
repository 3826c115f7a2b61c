/*
 * Puts questions to the person as blocking calls and passes what is done between questions to the
 * idle actions. ask() stores the request, prepares the view and waits in a nested event loop;
 * clicks, Enter, Esc and closing reach answer(), which stores the reply and ends that loop, so
 * that ask() can tidy up and return. m_request, m_loop and m_busy together decide whether input is
 * an answer, starts an idle action or is dropped. The window may be deleted while a loop or an
 * action runs, so both paths check a QPointer before they touch members again.
 */
#include "cadhost/window/drawingwindow.h"

#include "platform/windowlist.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace cadhost {

DrawingWindow::DrawingWindow(QWidget* parent)
    : QWidget(parent)
    , m_view(new DrawingView(this))
    , m_input(new QLineEdit(this))
    , m_coordinates(new QLabel(this))
{
    m_input->setObjectName(QStringLiteral("InputLine"));
    m_coordinates->setObjectName(QStringLiteral("Coordinates"));
    connect(m_view, &DrawingView::clicked, this, &DrawingWindow::onClicked);
    connect(m_view, &DrawingView::cursorMoved, this,
            [this](Point3 world) { m_coordinates->setText(shownCoordinates(world)); });
    connect(m_input, &QLineEdit::returnPressed, this, &DrawingWindow::onReturn);
    resize(900, 700);
}

void DrawingWindow::keepWidth(QLabel* label, const QString& widest)
{
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The widest text plus margin and frame on both sides, and 4 pixels to spare. The Ignored
    // policy makes the layout disregard the size hint of the current text.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 2 * label->margin() +
                           2 * label->frameWidth() + 4);
}

DrawingWindow::~DrawingWindow()
{
    // Ends a pending ask(): quit() only marks the loop, so exec() returns after this destructor
    // has finished, and ask() then finds its QPointer null.
    if (m_loop) {
        m_loop->quit();
    }
}

void DrawingWindow::setDrawing(Drawing* drawing)
{
    // Otherwise a drawing no longer shown would go on refreshing this window.
    if (Drawing* old = m_view->drawing(); old && old != drawing) {
        disconnect(old, &Drawing::variableChanged, this, nullptr);
    }
    m_view->setDrawing(drawing);
    if (drawing) {
        // What the window shows of the active settings follows them, also when the program
        // changed them while the person did nothing.
        connect(drawing, &Drawing::variableChanged, this, &DrawingWindow::scheduleRefresh,
                Qt::UniqueConnection);
    }
    // A drawing opens at the view its file kept; one that keeps none is shown whole.
    if (drawing && drawing != m_zoomed) {
        // Remembered so that setting the same drawing again leaves the person's zoom alone.
        m_zoomed = drawing;
        if (!drawing->viewSaved() && drawing->modelSpace().count() > 0) {
            drawing->zoomExtents();
        }
    }
    refresh();
}

void DrawingWindow::scheduleRefresh()
{
    // A burst of variable changes gives a single refresh.
    if (m_refreshScheduled) {
        return;
    }
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that a change made during refresh() can schedule another one.
        m_refreshScheduled = false;
        refresh();
    });
}

void DrawingWindow::publish(const QString& className, const QString& title)
{
    setWindowTitle(title);
    if (!m_published) {
        platform::WindowList::instance().addWidget(this, className);
        m_published = true;
    }
}

QString DrawingWindow::coordinatesText() const
{
    return m_coordinates->text();
}

InputAnswer DrawingWindow::ask(const InputRequest& request)
{
    if (m_loop) {
        return InputAnswer::cancel(); // already waiting for the person: no second question
    }
    m_request = request;
    m_answer.reset();
    m_input->clear();
    m_view->setRubberBand(request.basePoint, request.kind == InputKind::Corner);
    m_view->setPickBox(request.kind == InputKind::Entity);
    m_view->setHighlighted(request.highlighted);
    m_view->setPlaced(request.placed);
    showQuestion(request);
    refresh();
    if (!isVisible()) {
        show();
    }
    raise();
    activateWindow();
    m_input->setFocus();

    QEventLoop loop;
    // From here on answer() takes effect; while m_loop is null it does nothing.
    m_loop = &loop;
    const QPointer<DrawingWindow> alive(this);
    loop.exec();
    if (!alive) {
        return InputAnswer::cancel(); // the window went away while it waited
    }
    m_loop = nullptr;

    m_view->setRubberBand(std::nullopt, false);
    m_view->setPickBox(false);
    m_view->setHighlighted({});
    m_view->setPlaced({});
    // The loop can also end without an answer, as when the application quits; that counts as a
    // cancel.
    const InputAnswer given = m_answer.value_or(InputAnswer::cancel());
    echo(request.prompt.trimmed(), given.status == InputStatus::Text ? given.text : QString());
    m_input->clear();
    // Dropped before showIdle() and refresh(), which then find isIdle() true, unless ask() was
    // called from an idle action and m_busy still holds.
    m_request.reset();
    m_answer.reset();
    showIdle();
    refresh();
    // and once the CAD has done what the answer asked for
    QTimer::singleShot(0, this, [this] { refresh(); });
    return given;
}

void DrawingWindow::answer(const InputAnswer& answer)
{
    if (!m_request || !m_loop) {
        return;
    }
    m_answer = answer;
    m_loop->quit();
}

void DrawingWindow::runIdle(const std::function<void()>& action)
{
    // Idle actions don't nest: input that arrives while one runs, say from an event loop inside
    // it, is dropped.
    if (!action || m_busy) {
        return;
    }
    m_busy = true;
    const QPointer<DrawingWindow> alive(this);
    action();
    if (alive) {
        // Lowered before refresh(), because an override may do its work only when isIdle() is
        // true.
        m_busy = false;
        refresh();
    }
}

void DrawingWindow::onClicked(Point3 world, Qt::MouseButton button)
{
    if (!m_request) {
        if (m_loop || m_busy) {
            return;
        }
        if (button == Qt::LeftButton && m_idle.click) {
            runIdle([&] { m_idle.click(world); });
        } else if (button == Qt::RightButton && m_idle.rightClick) {
            runIdle(m_idle.rightClick);
        }
        return;
    }
    if (button == Qt::RightButton) {
        answer(InputAnswer::enter());
        return;
    }
    if (button != Qt::LeftButton || m_request->kind == InputKind::Text) {
        return;
    }
    if (m_request->kind == InputKind::Entity) {
        // the pick box around the cursor
        const Drawing* drawing = m_request->drawing ? m_request->drawing : m_view->drawing();
        // The tolerance is the half side of the pick box in drawing units: at 0.2 units per pixel,
        // 5 pixels reach 1 unit. A miss still answers, with the handle entityAt() gave and the
        // point clicked.
        const Handle hit =
            drawing ? drawing->entityAt(world, DrawingView::pickBoxPixels * m_view->pixelSize())
                    : 0;
        answer(InputAnswer::picked(hit, world));
        return;
    }
    InputAnswer clicked = InputAnswer::atPoint(world);
    clicked.held = QGuiApplication::keyboardModifiers();
    answer(clicked);
}

void DrawingWindow::onReturn()
{
    if (m_request) {
        answer(interpretTyped(*m_request, m_input->text()));
        return;
    }
    if (m_loop || m_busy) {
        return;
    }
    const QString line = m_input->text();
    // Taken and cleared before the action runs, since the action may call ask(), which uses the
    // same input line.
    m_input->clear();
    if (m_idle.line) {
        runIdle([&] { m_idle.line(line); });
    }
}

void DrawingWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_request) {
            answer(InputAnswer::cancel());
        } else {
            m_input->clear();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void DrawingWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    // Lets a waiting ask() return; without a question this does nothing. A close refused above
    // leaves the question open.
    answer(InputAnswer::cancel());
    QWidget::closeEvent(event);
}

} // namespace cadhost
