#pragma once

#include "cadhost/window/drawingwindow.h"

class QPlainTextEdit;

namespace cadhost {

// The AutoCAD-family look: the drawing, the command history, the command line with its
// prompt ("Polecenie:" while idle) and a status line with the cursor's coordinates as the
// CAD shows them (x, y, z with the drawing's LUPREC decimals).
class AcadWindow : public DrawingWindow
{
    Q_OBJECT
public:
    explicit AcadWindow(QWidget* parent = nullptr);

    void message(const QString& text) override;
    QString promptText() const override;
    QStringList history() const;

protected:
    void showQuestion(const InputRequest& request) override;
    void showIdle() override;
    void echo(const QString& prompt, const QString& answer) override;
    QString shownCoordinates(Point3 world) const override;

private:
    QPlainTextEdit* m_history = nullptr;
    QLabel* m_prompt = nullptr;
};

} // namespace cadhost
