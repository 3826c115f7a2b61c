/*
 * Gathers helpers for window order, modality, lookup by title, enabling and fonts. Order and
 * lookup go through the one shared window list, where a widget is known by a handle; the others
 * act on the Qt objects directly. Nothing is kept here between calls.
 */
#include "common/windowutils.h"

#include <QAction>
#include <QDialog>
#include <QFontDatabase>

void SetTopMost(platform::WindowHandle window, bool onTop)
{
    platform::WindowList::instance().setTopMost(window, onTop);
}

void SetTopMost(QWidget* window, bool onTop)
{
    if (!window)
        return;
    platform::WindowList& list = platform::WindowList::instance();
    platform::WindowHandle handle = list.handleOf(window);
    // A widget not yet in the list is entered under its class name, since the list works by
    // handles.
    if (!handle)
        handle = list.addWidget(window, QString::fromLatin1(window->metaObject()->className()));
    list.setTopMost(handle, onTop);
}

void MakeModalToOwner(QDialog* window)
{
    window->setWindowModality(Qt::WindowModal);
}

platform::WindowHandle FindWindowByTitle(const QString& text, int mode)
{
    // An empty text matches the first window of the list in either mode.
    for (const platform::TopLevelWindow& w : platform::WindowList::instance().windows()) {
        const bool match = mode == 1 ? w.title.startsWith(text) : w.title.contains(text);
        if (match)
            return w.handle;
    }
    return 0;
}

void EnableControls(const QList<QObject*>& controls, bool enabled)
{
    for (QObject* control : controls) {
        if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setEnabled(enabled);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setEnabled(enabled);
    }
}

bool IsWindowsVista()
{
    return true;
}

void SetVistaFonts(QWidget* form)
{
    const QString family = QStringLiteral("Segoe UI");
    if (!form || !IsWindowsVista())
        return;
    QFont font = form->font();
    // The family test also stops a second call from enlarging the font again.
    if (font.family().compare(family, Qt::CaseInsensitive) == 0
        || !QFontDatabase::hasFamily(family))
        return;
    font.setFamily(family);
    // A font sized in pixels has point size -1 and keeps its size.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 1);
    form->setFont(font);
}
