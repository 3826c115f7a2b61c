#pragma once

#include <QObject>

class QScreen;
class QWidget;

// Places a top-level window in the middle of the screen it is on (the primary one before it is
// shown).
void CentreOnScreen(QWidget* window);

// As large as the screen's free area allows, and wholly on it.
void KeepWholeOnScreen(QWidget* window, const QScreen* screen);

// Every window of the program that is shown opens whole on the screen that shows its main
// window: dialogs, tool windows and the windows of the drafting tools alike. Installed on the
// application by the main window; windows that are not the main window's (the CAD's) are left
// where they are.
class WindowsOnMainScreen : public QObject
{
public:
    explicit WindowsOnMainScreen(QWidget* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_mainWindow;
};
