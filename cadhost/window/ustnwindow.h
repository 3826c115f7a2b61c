#pragma once

#include "cadhost/window/drawingwindow.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace cadhost {

// What the MicroStation status bar shows, as the CAD gives it.
struct UstnStatus
{
    QString command; // the running tool ("Umieść linię")
    QString prompt;  // what it asks for
    QString level;
    QString color; // as the person reads them: "3", "wg poziomu"
    QString weight;
    QString lineStyle;
    std::vector<Handle> selected; // highlighted in the view
};

// The MicroStation look: the key-in field ("Polecenie klawiaturowe"), the drawing, and the
// status bar with the tool and its prompt, the last message, the active level, colour,
// weight and line style and the cursor's coordinates (X, Y in master units). A data point is
// a left click, a reset a right click.
class UstnWindow : public DrawingWindow
{
    Q_OBJECT
public:
    explicit UstnWindow(QWidget* parent = nullptr);

    void setStatusSource(std::function<UstnStatus()> source) { m_source = std::move(source); }
    void message(const QString& text) override;
    QString promptText() const override;
    QString messageText() const;
    QString activeSettingsText() const;
    const QStringList& messages() const { return m_messages; }

protected:
    void showQuestion(const InputRequest& request) override;
    void showIdle() override;
    void echo(const QString& prompt, const QString& answer) override;
    QString shownCoordinates(Point3 world) const override;
    void refresh() override;

private:
    std::function<UstnStatus()> m_source;
    QLabel* m_prompt = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_settings = nullptr;
    QString m_asked; // the prompt of the question under way
    QStringList m_messages;
};

} // namespace cadhost
