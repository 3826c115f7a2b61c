#include "cadhost/window/drawingwindow.h"

#include "platform/windowlist.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace cadhost {

DrawingWindow::DrawingWindow(QWidget* parent)
    : QWidget(parent)
    , m_view(new DrawingView(this))
    , m_history(new QPlainTextEdit(this))
    , m_prompt(new QLabel(this))
    , m_input(new QLineEdit(this))
{
    setObjectName(QStringLiteral("DrawingWindow"));
    m_history->setReadOnly(true);
    m_history->setMaximumBlockCount(200);
    m_history->setFixedHeight(m_history->fontMetrics().height() * 3 + 10);
    m_history->setFocusPolicy(Qt::NoFocus);
    m_prompt->setText(QStringLiteral("Polecenie:"));
    auto* promptRow = new QHBoxLayout;
    promptRow->addWidget(m_prompt);
    promptRow->addWidget(m_input, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_history);
    layout->addLayout(promptRow);
    connect(m_view, &DrawingView::clicked, this, &DrawingWindow::onClicked);
    connect(m_input, &QLineEdit::returnPressed, this, &DrawingWindow::onReturn);
    resize(900, 700);
}

DrawingWindow::~DrawingWindow()
{
    if (m_loop) {
        m_loop->quit();
    }
}

void DrawingWindow::publish(const QString& className, const QString& title)
{
    setWindowTitle(title);
    if (!m_published) {
        platform::WindowList::instance().addWidget(this, className);
        m_published = true;
    }
}

QString DrawingWindow::promptText() const
{
    return m_prompt->text();
}

void DrawingWindow::message(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        m_history->appendPlainText(line.trimmed());
    }
}

InputAnswer DrawingWindow::ask(const InputRequest& request)
{
    if (m_loop) {
        return InputAnswer::cancel(); // already waiting for the person: no second question
    }
    m_request = request;
    m_answer.reset();
    m_prompt->setText(request.prompt.trimmed());
    m_input->clear();
    m_view->setRubberBand(request.basePoint, request.kind == InputKind::Corner);
    if (!isVisible()) {
        show();
    }
    raise();
    activateWindow();
    m_input->setFocus();

    QEventLoop loop;
    m_loop = &loop;
    const QPointer<DrawingWindow> alive(this);
    loop.exec();
    if (!alive) {
        return InputAnswer::cancel(); // the window went away while it waited
    }
    m_loop = nullptr;

    m_view->setRubberBand(std::nullopt, false);
    m_history->appendPlainText(
        request.prompt.trimmed() + QLatin1Char(' ') +
        (m_answer && m_answer->status == InputStatus::Text ? m_answer->text : QString()));
    m_prompt->setText(QStringLiteral("Polecenie:"));
    m_request.reset();
    return m_answer.value_or(InputAnswer::cancel());
}

void DrawingWindow::answer(const InputAnswer& answer)
{
    if (!m_request || !m_loop) {
        return;
    }
    m_answer = answer;
    m_loop->quit();
}

void DrawingWindow::onClicked(Point3 world, Qt::MouseButton button)
{
    if (!m_request) {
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
        // the pick box: five pixels around the cursor
        const Drawing* drawing = m_request->drawing ? m_request->drawing : m_view->drawing();
        const Handle hit = drawing ? drawing->entityAt(world, 5.0 * m_view->pixelSize()) : 0;
        answer(InputAnswer::picked(hit, world));
        return;
    }
    answer(InputAnswer::atPoint(world));
}

void DrawingWindow::onReturn()
{
    if (m_request) {
        answer(interpretTyped(*m_request, m_input->text()));
    }
}

void DrawingWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        answer(InputAnswer::cancel());
        return;
    }
    QWidget::keyPressEvent(event);
}

void DrawingWindow::closeEvent(QCloseEvent* event)
{
    answer(InputAnswer::cancel());
    QWidget::closeEvent(event);
}

} // namespace cadhost
