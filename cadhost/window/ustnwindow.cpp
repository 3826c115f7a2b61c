/*
 * Builds a drawing window with a key-in row above the view and framed status fields below it, and
 * keeps those fields current. Status is pulled, not pushed: refresh() asks the callback m_source
 * for a fresh UstnStatus and writes prompt, settings and highlighting from it. A question under
 * way is held in m_asked and takes precedence over the status prompt until showIdle() clears it.
 * Messages go a separate way, straight to their label and into a list.
 */
#include "cadhost/window/ustnwindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cadhost {

namespace {

// The object name lets a field be found with findChild; the parent given here owns the label.
QLabel* statusField(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(2);
    return label;
}

} // namespace

UstnWindow::UstnWindow(QWidget* parent)
    : DrawingWindow(parent)
    , m_prompt(statusField(this, "ToolPrompt"))
    , m_message(statusField(this, "Message"))
    , m_settings(statusField(this, "ActiveSettings"))
{
    setObjectName(QStringLiteral("UstnWindow"));
    auto* keyinLabel = new QLabel(QStringLiteral("Polecenie klawiaturowe:"), this);
    keyinLabel->setBuddy(inputLine());
    auto* keyinRow = new QHBoxLayout;
    keyinRow->setContentsMargins(4, 4, 4, 0);
    keyinRow->addWidget(keyinLabel);
    keyinRow->addWidget(inputLine(), 1);
    // The tool's prompt and the message each get a line of their own, to be read whole; the
    // active settings and the cursor's position below them.
    auto* statusRow = new QVBoxLayout;
    statusRow->setContentsMargins(2, 0, 2, 0);
    statusRow->setSpacing(2);
    statusRow->addWidget(m_prompt);
    statusRow->addWidget(m_message);
    auto* settingsRow = new QHBoxLayout;
    settingsRow->setContentsMargins(2, 0, 2, 2);
    settingsRow->setSpacing(2);
    settingsRow->addWidget(m_settings, 1);
    coordinatesLabel()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    coordinatesLabel()->setMargin(2);
    settingsRow->addWidget(coordinatesLabel());
    keepWidth(m_prompt, QStringLiteral("Umieść linię > Wskaż początek linii"));
    keepWidth(m_message, QStringLiteral("Nieznane polecenie: place dialogtext icon"));
    // The sample is wider than ordinary coordinates, so the settings field beside it does not
    // shift as the cursor moves.
    coordinatesLabel()->setMinimumWidth(coordinatesLabel()->fontMetrics().horizontalAdvance(
        shownCoordinates({-9999999.9999, -9999999.9999, 0})));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(keyinRow);
    layout->addWidget(view(), 1);
    layout->addLayout(statusRow);
    layout->addLayout(settingsRow);
    view()->setColorTable(ColorTable::Ustn);
    coordinatesLabel()->setText(shownCoordinates({}));
}

void UstnWindow::message(const QString& text)
{
    // Line breaks and runs of spaces become single spaces, so the text fits a one-line field.
    // Blank text leaves the last message standing and is not recorded.
    const QString shown = text.simplified();
    if (shown.isEmpty()) {
        return;
    }
    // Repeated messages are kept too, in order of arrival.
    m_messages << shown;
    m_message->setText(shown);
    m_message->setToolTip(shown);
}

QString UstnWindow::promptText() const
{
    const UstnStatus status = m_source ? m_source() : UstnStatus();
    // With command "Umieść linię" and m_asked "Wskaż punkt" the result is "Umieść linię > Wskaż
    // punkt"; without a command the prompt stands alone.
    const QString prompt = m_asked.isEmpty() ? status.prompt : m_asked;
    return status.command.isEmpty() ? prompt : status.command + QStringLiteral(" > ") + prompt;
}

QString UstnWindow::messageText() const
{
    return m_message->text();
}

QString UstnWindow::activeSettingsText() const
{
    return m_settings->text();
}

void UstnWindow::showQuestion(const InputRequest& request)
{
    // Only stores the text: the label changes at the next refresh(). A prompt of nothing but
    // spaces counts as no question, and the status prompt shows through.
    m_asked = request.prompt.trimmed();
}

void UstnWindow::showIdle()
{
    m_asked.clear();
}

void UstnWindow::echo(const QString&, const QString&)
{
    // MicroStation keeps no history of answers.
}

QString UstnWindow::shownCoordinates(Point3 world) const
{
    return QStringLiteral("X: %1  Y: %2")
        .arg(QString::number(world.x, 'f', 4), QString::number(world.y, 'f', 4));
}

void UstnWindow::refresh()
{
    // Without a source the default status gives empty settings and an empty selection.
    // promptText() calls the source again, so one refresh asks it twice.
    const UstnStatus status = m_source ? m_source() : UstnStatus();
    m_prompt->setText(promptText());
    m_settings->setText(QStringLiteral("Poziom: %1   Kolor: %2   Grubość: %3   Styl: %4")
                            .arg(status.level, status.color, status.weight,
                                 status.lineStyle));
    view()->setHighlighted(status.selected);
}

} // namespace cadhost
