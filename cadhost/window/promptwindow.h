#pragma once

#include "cadhost/window/drawingwindow.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace cadhost {

// A drawing window whose program asks through one prompt field and tells through one message
// field, beside the cursor's coordinates; the programs without a command line (TurboCAD,
// DesignCAD, Corel) lay the fields out in their own look. What the program has selected is
// shown highlighted.
class PromptWindow : public DrawingWindow
{
    Q_OBJECT
public:
    void setSelectionSource(std::function<std::vector<Handle>()> source)
    {
        m_selection = std::move(source);
    }
    void message(const QString& text) override;
    QString promptText() const override;
    QString messageText() const;
    const QStringList& messages() const { return m_messages; }

protected:
    // idlePrompt: what the prompt field says while nothing is asked.
    PromptWindow(const QString& idlePrompt, QWidget* parent);

    QLabel* promptLabel() const { return m_prompt; }
    QLabel* messageLabel() const { return m_message; }
    // A sunken field of the status bar.
    static QLabel* statusField(QWidget* parent, const char* name);

    void showQuestion(const InputRequest& request) override;
    void showIdle() override;
    void echo(const QString& prompt, const QString& answer) override;
    void refresh() override;

private:
    QString m_idlePrompt;
    QLabel* m_prompt = nullptr;
    QLabel* m_message = nullptr;
    QStringList m_messages;
    std::function<std::vector<Handle>()> m_selection;
};

} // namespace cadhost
