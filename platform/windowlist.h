#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform {

using WindowHandle = quintptr; // 0 is no window

class WindowOwner;

struct TopLevelWindow
{
    WindowHandle handle = 0;
    QString className;
    QString title;
    bool topMost = false;
    bool visible = true;
    QPointer<QWidget> widget;         // set for the program's own Qt windows
    std::weak_ptr<WindowOwner> owner; // takes the messages sent to another program's window
};

// The top-level windows of the desktop as the program sees them: its own Qt windows and the
// windows other programs publish (the CAD). Kept in z-order, the front window first.
class WindowList
{
public:
    static WindowList& instance();

    // A window of another program; it stays listed until removed. Messages posted or sent to
    // it go to its owner (windowmessages.h).
    WindowHandle add(const QString& className, const QString& title,
                     std::weak_ptr<WindowOwner> owner = {});
    // One of our own windows: its title is followed and it leaves the list when destroyed.
    WindowHandle addWidget(QWidget* widget, const QString& className);
    void remove(WindowHandle handle);
    // Hands the messages posted or sent to a window to another owner (a program whose window
    // is one of our own widgets: the embedded CAD).
    void setOwner(WindowHandle handle, std::weak_ptr<WindowOwner> owner);

    void setTitle(WindowHandle handle, const QString& title);
    void setVisible(WindowHandle handle, bool visible);
    // Into or out of the topmost band without moving, sizing or activating the window.
    void setTopMost(WindowHandle handle, bool topMost);
    void bringToFront(WindowHandle handle);

    const TopLevelWindow* find(WindowHandle handle) const;
    WindowHandle handleOf(const QWidget* widget) const;
    WindowHandle findByClass(const QString& className, const QString& title = QString()) const;
    WindowHandle foreground() const;
    // Topmost windows first, then the others, each group in z-order.
    std::vector<TopLevelWindow> windows() const;

private:
    WindowList() = default;
    TopLevelWindow* findMutable(WindowHandle handle);

    std::vector<TopLevelWindow> m_windows;
    WindowHandle m_next = 0x10010;
};

} // namespace platform
