/*
 * Lays out the drawing view above a read-only command history, a prompt with the input line and a
 * row for the coordinates, and fills them through the overrides of the base window. Messages and
 * echoed answers pile up in the history, while the prompt holds one text at a time, the current
 * question or the idle one.
 */
#include "cadhost/window/acadwindow.h"

#include "cadhost/acad/commandvalues.h"
#include "cadhost/drawing/drawing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace cadhost {

namespace {
const QString idlePrompt = QStringLiteral("Polecenie:");
} // namespace

AcadWindow::AcadWindow(QWidget* parent)
    : DrawingWindow(parent)
    , m_history(new QPlainTextEdit(this))
    , m_prompt(new QLabel(idlePrompt, this))
{
    setObjectName(QStringLiteral("AcadWindow"));
    m_history->setObjectName(QStringLiteral("CommandHistory"));
    m_history->setReadOnly(true);
    // Qt drops the oldest lines beyond 500, so history() returns only the recent ones and a long
    // session does not grow without end.
    m_history->setMaximumBlockCount(500);
    m_history->setFixedHeight(m_history->fontMetrics().height() * 4 + 10);
    m_history->setFocusPolicy(Qt::NoFocus);
    m_prompt->setObjectName(QStringLiteral("Prompt"));
    auto* promptRow = new QHBoxLayout;
    promptRow->setContentsMargins(4, 0, 4, 0);
    promptRow->addWidget(m_prompt);
    promptRow->addWidget(inputLine(), 1);
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(4, 0, 4, 2);
    statusRow->addWidget(coordinatesLabel());
    // Room for a very wide position is reserved at the start, so the label does not resize with
    // ordinary cursor moves.
    coordinatesLabel()->setMinimumWidth(coordinatesLabel()->fontMetrics().horizontalAdvance(
        shownCoordinates({-9999999.9999, -9999999.9999, -9999.9999})));
    statusRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view(), 1);
    layout->addWidget(m_history);
    layout->addLayout(promptRow);
    layout->addLayout(statusRow);
    coordinatesLabel()->setText(shownCoordinates({}));
}

void AcadWindow::message(const QString& text)
{
    // A text of several lines becomes separate history entries, and blank lines are dropped.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.trimmed().isEmpty()) {
            m_history->appendPlainText(line.trimmed());
        }
    }
}

QString AcadWindow::promptText() const
{
    return m_prompt->text();
}

QStringList AcadWindow::history() const
{
    QStringList lines;
    // An empty document still has one block, so before the first entry the list holds one empty
    // string.
    for (QTextBlock b = m_history->document()->begin(); b.isValid(); b = b.next()) {
        lines << b.text();
    }
    return lines;
}

void AcadWindow::showQuestion(const InputRequest& request)
{
    m_prompt->setText(request.prompt.trimmed());
}

void AcadWindow::showIdle()
{
    m_prompt->setText(idlePrompt);
}

void AcadWindow::echo(const QString& prompt, const QString& answer)
{
    m_history->appendPlainText(answer.isEmpty() ? prompt : prompt + QLatin1Char(' ') + answer);
}

QString AcadWindow::shownCoordinates(Point3 world) const
{
    const Drawing* d = drawing();
    const auto precision = d ? d->variable(QStringLiteral("LUPREC")) : std::nullopt;
    // Without a drawing or the variable, four decimals are shown.
    const int decimals = precision ? static_cast<int>(groupInteger(*precision)) : 4;
    return QStringLiteral("%1, %2, %3")
        .arg(shownReal(world.x, decimals), shownReal(world.y, decimals),
             shownReal(world.z, decimals));
}

} // namespace cadhost
