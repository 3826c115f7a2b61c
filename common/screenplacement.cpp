/*
 * Positions top-level windows within the part of a screen that panels and docks leave free.
 * CentreOnScreen and KeepWholeOnScreen move a given window; WindowsOnMainScreen watches show
 * events and applies KeepWholeOnScreen to windows that descend from the main window.
 */
#include "common/screenplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameSize().isValid() ? window->frameSize() : window->size();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void KeepWholeOnScreen(QWidget* window, const QScreen* screen)
{
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // resize takes the size without the frame, so the frame's share is measured first and
    // subtracted from the free area.
    const QSize border = window->frameGeometry().size() - window->size();
    // Too tall or too wide for the screen: as large as it fits; then wholly on it.
    window->resize(qMin(window->width(), area.width() - border.width()),
                   qMin(window->height(), area.height() - border.height()));
    const QRect fitted = window->frameGeometry();
    // On an area from 0 to 1919 a frame 800 wide may start at 1120 at most. If the window could
    // not shrink enough, qMax keeps the bounds in order and the left or top edge wins.
    window->move(qBound(area.left(), fitted.left(), qMax(area.left(), area.right() - fitted.width() + 1)),
                 qBound(area.top(), fitted.top(), qMax(area.top(), area.bottom() - fitted.height() + 1)));
}

WindowsOnMainScreen::WindowsOnMainScreen(QWidget* mainWindow)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
{
}

bool WindowsOnMainScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The widget check is what makes the cast below valid.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    // Menus and tips place themselves beside what they belong to.
    if (!window->isWindow() || window == m_mainWindow || type == Qt::Popup || type == Qt::ToolTip)
        return false;
    // Climbs the whole chain of parents, so a dialog opened from another dialog of the main window
    // is placed as well.
    for (const QWidget* owner = window->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner == m_mainWindow) {
            KeepWholeOnScreen(window, m_mainWindow->screen());
            break;
        }
    }
    // The event is never consumed, so the window still handles its own showing.
    return false;
}
