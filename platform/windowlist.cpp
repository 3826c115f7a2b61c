/*
 * Holds the windows in one vector, front first, and works out the topmost band when the order is
 * read through windows(). Look-ups by handle or widget use the vector itself, while the class
 * search and foreground go through the ordered copy. A widget is tied to its entry by an event
 * filter for the title and by its destroyed signal for removal. Pointers from find lead into the
 * vector, so adding, removing or reordering windows invalidates them.
 */
#include "platform/windowlist.h"

#include <QEvent>
#include <QWindow>

#include <algorithm>

namespace platform {
namespace {

// Follows title changes of a registered widget.
class TitleWatcher final : public QObject
{
public:
    TitleWatcher(QWidget* widget, WindowHandle handle)
        : QObject(widget)
        , m_handle(handle)
    {
        // The widget is also the watcher's parent, so the watcher is deleted with it and needs no
        // other owner.
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            WindowList::instance().setTitle(m_handle,
                                            static_cast<QWidget*>(watched)->windowTitle());
        // False passes the event on, so the widget still handles its own title change.
        return false;
    }

private:
    WindowHandle m_handle;
};

} // namespace

WindowList& WindowList::instance()
{
    static WindowList list;
    return list;
}

WindowHandle WindowList::add(const QString& className, const QString& title,
                             std::weak_ptr<WindowOwner> owner)
{
    TopLevelWindow window;
    // Handles grow by 0x10 and are not reused after a removal: the first is 0x10020, the next
    // 0x10030.
    window.handle = m_next += 0x10;
    window.className = className;
    window.title = title;
    window.owner = std::move(owner);
    m_windows.insert(m_windows.begin(), window);
    return window.handle;
}

WindowHandle WindowList::addWidget(QWidget* widget, const QString& className)
{
    // A widget that is already listed keeps its handle and class name and gets no second watcher.
    if (const WindowHandle existing = handleOf(widget))
        return existing;
    const WindowHandle handle = add(className, widget->windowTitle());
    findMutable(handle)->widget = widget;
    new TitleWatcher(widget, handle);
    // The handle is captured because handleOf could not find the entry at that point: Qt clears a
    // QPointer before it emits destroyed.
    QObject::connect(widget, &QObject::destroyed,
                     [handle] { WindowList::instance().remove(handle); });
    return handle;
}

void WindowList::setOwner(WindowHandle handle, std::weak_ptr<WindowOwner> owner)
{
    if (TopLevelWindow* w = findMutable(handle))
        w->owner = std::move(owner);
}

void WindowList::remove(WindowHandle handle)
{
    std::erase_if(m_windows, [handle](const TopLevelWindow& w) { return w.handle == handle; });
}

TopLevelWindow* WindowList::findMutable(WindowHandle handle)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [handle](const TopLevelWindow& w) { return w.handle == handle; });
    return it == m_windows.end() ? nullptr : &*it;
}

const TopLevelWindow* WindowList::find(WindowHandle handle) const
{
    return const_cast<WindowList*>(this)->findMutable(handle);
}

WindowHandle WindowList::handleOf(const QWidget* widget) const
{
    for (const TopLevelWindow& w : m_windows) {
        // Entries of other programs have a null widget, so without this check a null argument
        // would match the first of them.
        if (widget && w.widget == widget)
            return w.handle;
    }
    return 0;
}

void WindowList::setTitle(WindowHandle handle, const QString& title)
{
    if (TopLevelWindow* w = findMutable(handle))
        w->title = title;
}

void WindowList::setVisible(WindowHandle handle, bool visible)
{
    if (TopLevelWindow* w = findMutable(handle))
        w->visible = visible;
}

void WindowList::setTopMost(WindowHandle handle, bool topMost)
{
    TopLevelWindow* w = findMutable(handle);
    if (!w || w->topMost == topMost)
        return;
    w->topMost = topMost;
    QWidget* widget = w->widget;
    if (!widget)
        return;
    if (widget->isVisible() && widget->windowHandle()) {
        // Told to the shown window directly: hiding it to change the flag would end the event
        // loop of a modal dialog that is running.
        const Qt::WindowFlags flags =
            widget->windowFlags().setFlag(Qt::WindowStaysOnTopHint, topMost);
        widget->overrideWindowFlags(flags);
        widget->windowHandle()->setFlags(flags);
        return;
    }
    // With no shown native window the flag can be changed the ordinary way. The attribute keeps a
    // later show from taking the focus.
    widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
}

void WindowList::bringToFront(WindowHandle handle)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [handle](const TopLevelWindow& w) { return w.handle == handle; });
    if (it == m_windows.end())
        return;
    // Moves this one entry and keeps the order of those it passes: A, B, C with C raised becomes
    // C, A, B.
    std::rotate(m_windows.begin(), it, it + 1);
    if (QWidget* widget = m_windows.front().widget) {
        widget->raise();
        widget->activateWindow();
    }
}

WindowHandle WindowList::findByClass(const QString& className, const QString& title) const
{
    for (const TopLevelWindow& w : windows()) {
        if (w.className.compare(className, Qt::CaseInsensitive) == 0 &&
            (title.isNull() || w.title == title))
            return w.handle;
    }
    return 0;
}

WindowHandle WindowList::foreground() const
{
    for (const TopLevelWindow& w : windows()) {
        if (w.visible)
            return w.handle;
    }
    return 0;
}

std::vector<TopLevelWindow> WindowList::windows() const
{
    std::vector<TopLevelWindow> ordered = m_windows;
    // The partition has to be stable to keep the z-order inside both groups: A, B (topmost), C, D
    // (topmost) gives B, D, A, C. A visible topmost window therefore counts as the foreground even
    // after an ordinary one was raised.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const TopLevelWindow& w) { return w.topMost; });
    return ordered;
}

} // namespace platform
