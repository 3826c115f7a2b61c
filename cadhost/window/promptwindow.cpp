/*
 * Shows the question or the idle prompt in one field and the latest message in another, and keeps
 * the list of messages. The base window calls showQuestion(), showIdle() and refresh() around each
 * question.
 */
#include "cadhost/window/promptwindow.h"

#include <QFrame>
#include <QLabel>

namespace cadhost {

PromptWindow::PromptWindow(const QString& idlePrompt, QWidget* parent)
    : DrawingWindow(parent)
    , m_idlePrompt(idlePrompt)
    , m_prompt(statusField(this, "Prompt"))
    , m_message(statusField(this, "Message"))
{
    m_prompt->setText(m_idlePrompt);
    coordinatesLabel()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    coordinatesLabel()->setMargin(2);
}

QLabel* PromptWindow::statusField(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(2);
    return label;
}

void PromptWindow::message(const QString& text)
{
    // Line breaks and runs of spaces become single spaces; a blank text leaves the previous
    // message standing.
    const QString shown = text.simplified();
    if (shown.isEmpty()) {
        return;
    }
    m_messages << shown;
    m_message->setText(shown);
    // The tooltip gives the whole text where the field cuts it.
    m_message->setToolTip(shown);
}

QString PromptWindow::promptText() const
{
    return m_prompt->text();
}

QString PromptWindow::messageText() const
{
    return m_message->text();
}

void PromptWindow::showQuestion(const InputRequest& request)
{
    m_prompt->setText(request.prompt.trimmed());
}

void PromptWindow::showIdle()
{
    m_prompt->setText(m_idlePrompt);
}

void PromptWindow::echo(const QString&, const QString&)
{
    // These programs keep no history of answers.
}

void PromptWindow::refresh()
{
    // During a question the view highlights what the request named, and ask() calls refresh()
    // after setting that; without the idle check the selection would overwrite it.
    if (m_selection && isIdle()) {
        view()->setHighlighted(m_selection());
    }
}

} // namespace cadhost
