#pragma once

#include "cadhost/input/userinput.h"
#include "cadhost/window/drawingview.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QEventLoop;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace cadhost {

// The CAD's window for a person: the drawing, the command history and the prompt line.
// As UserInput it asks inside the call: the prompt is shown and a nested event loop runs
// until the person clicks (a point, or the entity under the cursor), types a line and
// presses Enter, right-clicks (Enter) or presses Esc. Closing the window answers Esc.
class DrawingWindow : public QWidget, public UserInput
{
    Q_OBJECT
public:
    explicit DrawingWindow(QWidget* parent = nullptr);
    ~DrawingWindow() override;

    void setDrawing(Drawing* drawing) { m_view->setDrawing(drawing); }
    Drawing* drawing() const { return m_view->drawing(); }
    DrawingView* view() const { return m_view; }

    // Enters the window into the desktop's window list with the class and title the CAD
    // personality gives it; a later call changes the title.
    void publish(const QString& className, const QString& title);

    InputAnswer ask(const InputRequest& request) override;
    void message(const QString& text) override;
    bool isAsking() const { return m_request.has_value(); }

    // The prompt line as the person sees it, for tests and the automation's prompt reads.
    QString promptText() const;
    QLineEdit* inputLine() const { return m_input; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(const InputAnswer& answer);
    void onClicked(Point3 world, Qt::MouseButton button);
    void onReturn();

    DrawingView* m_view = nullptr;
    QPlainTextEdit* m_history = nullptr;
    QLabel* m_prompt = nullptr;
    QLineEdit* m_input = nullptr;
    std::optional<InputRequest> m_request;
    std::optional<InputAnswer> m_answer;
    QPointer<QEventLoop> m_loop;
    bool m_published = false;
};

} // namespace cadhost
