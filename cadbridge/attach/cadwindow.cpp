/*
 * Finds the main window of the connected CAD and brings it to the front. The kind picks the route:
 * a window class, a title, or a handle read from the CAD's automation object, and for some kinds a
 * later route is tried when an earlier one gives nothing. A handle of 0 stands for no window in
 * all the helpers. An automation property that cannot be read counts as empty or moves the search
 * on, so it does not stop the activation.
 */
#include "cadbridge/attach/cadwindow.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/windowutils.h"
#include "platform/automationerror.h"
#include "platform/windowmessages.h"

#include <QApplication>
#include <QMainWindow>

using platform::AutomationError;
using platform::WindowHandle;
using platform::WindowList;

namespace {

QString applicationText(const char* property)
{
    try {
        return vkApp.get(QString::fromLatin1(property)).toText();
    } catch (const AutomationError&) {
        return {};
    }
}

WindowHandle byClass(const char* className)
{
    return WindowList::instance().findByClass(QString::fromLatin1(className));
}

// A window whose title begins with the text; our own main window is renamed meanwhile.
WindowHandle byTitleStart(const QString& title)
{
    QWidget* main = vkProgramMainWindow();
    const QString saved = main ? main->windowTitle() : QString();
    // From here the saved title must be put back on every way out, or the user would keep seeing
    // "..." as the program's title.
    if (main)
        main->setWindowTitle(QStringLiteral("..."));
    const WindowHandle window = FindWindowByTitle(title, 1);
    if (main)
        main->setWindowTitle(saved);
    return window;
}

WindowHandle acadWindow()
{
    // A handle counts only when the window list knows it, so a zero or outdated value leads to the
    // next property and finally to the title search.
    for (const char* property : {"Hwnd", "Hwnd32"}) {
        try {
            const WindowHandle handle =
                WindowHandle(vkApp.get(QString::fromLatin1(property)).toInt64());
            if (WindowList::instance().find(handle))
                return handle;
        } catch (const AutomationError&) {
        }
    }
    const QString caption = applicationText("Caption");
    return byTitleStart(caption.isEmpty() ? QStringLiteral("AutoCAD") : caption);
}

WindowHandle icadWindow()
{
    WindowHandle window =
        byClass(vkCadName == QLatin1String("ZwCAD") ? "ZwCADApplicationWindow"
                                                    : "IntelliCADApplicationWindow");
    if (!window)
        window = byClass("ICADApplicationWindow");
    if (!window) {
        const QString caption = applicationText("Caption");
        // An empty caption must not reach the prefix search, since every title begins with an
        // empty text.
        if (!caption.isEmpty())
            window = byTitleStart(caption);
    }
    return window;
}

WindowHandle cadMainWindow()
{
    switch (vkCadKind) {
    case CadKind::Ustn7: return byClass("MstnTop");
    case CadKind::Ustn: {
        const QString caption = applicationText("Caption");
        return caption.isEmpty() ? byClass("MstnTop") : byTitleStart(caption);
    }
    case CadKind::Acad: return acadWindow();
    case CadKind::Icad: return icadWindow();
    case CadKind::TurboCad: return FindWindowByTitle(QStringLiteral("TurboCAD"), 0);
    case CadKind::DesignCad:
        return byClass(vkCadSubVersion == CadSubVersion::DesignCadNewModel ? "DesignCADExpress16"
                                                                           : "DesignCAD3DMAX16");
    case CadKind::CorelDraw: return FindWindowByTitle(QStringLiteral("Corel"), 0);
    default: return 0;
    }
}

} // namespace

QWidget* vkProgramMainWindow()
{
    // The first QMainWindow in Qt's list wins; dialogs and other top-level widgets are passed
    // over.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    return nullptr;
}

void vkActivateCadWindow()
{
    vkEnsureInitialized();
    WindowHandle window = 0;
    {
        // The operation covers only the search, which may read automation properties; its block
        // ends before the window is shown and raised.
        const CadOperation operation(CadOperation::Start::ConnectOnly);
        window = cadMainWindow();
    }
    WindowList& windows = WindowList::instance();
    const platform::TopLevelWindow* found = windows.find(window);
    if (!found)
        return;
    if (!found->visible) {
        windows.setVisible(window, true);
        platform::postMessage(window, platform::WmUser, 0, 0);
    }
    windows.bringToFront(window);
}
