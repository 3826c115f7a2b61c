// "Narzędzia" / "Szukanie elementu wg identyfikatora": the element of a handle or of a GML
// identifier that holds one, shown in the CAD.

#include "mainwindow/elementsearch.h"
#include "mainwindow/menuitems.h"
#include "mainwindow/velmarfrm.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/clock.h"
#include "common/dialogservice.h"
#include "common/inputquery.h"
#include "platform/automationerror.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

QString HandleFromIdentifier(const QString& identifier)
{
    QString handle = identifier.trimmed();
    if (handle.startsWith(QLatin1String("ID-H"))) {
        handle = handle.mid(4);
    } else if (const int at = handle.indexOf(QLatin1String("XIDH")); at >= 0) {
        handle = handle.mid(at + 4);
        // Position 4 or later, counted from 1 as the identifier's parts are.
        if (const int cut = handle.indexOf(u'_'); cut >= 3)
            handle = handle.left(cut);
    }
    return handle;
}

bool IsElementHandleText(const QString& handle)
{
    // Entity handles are hexadecimal, MicroStation's element IDs decimal (64-bit).
    static const QRegularExpression digits(QStringLiteral("^([0-9]{1,20}|[0-9A-Fa-f]{1,16})$"));
    return digits.match(handle).hasMatch();
}

void TVelmarFrm::addElementSearchItem(QMenu* tools)
{
    QAction* search =
        AddMenuItem(tools, "Szukanieelementuwgidentyfikatora1", QStringLiteral("Szukanie elementu wg identyfikatora"), true);
    connectCommand(search, &TVelmarFrm::Szukanieelementuwgidentyfikatora1Click);
}

void TVelmarFrm::Szukanieelementuwgidentyfikatora1Click()
{
    const CadOperation link;
    if (!vkUseOle)
        return;
    const QString identifier = OvInputBox(QStringLiteral("Odszukanie elementu"),
                                          QStringLiteral("Wprowadź identyfikator (uchwyt, GML-ID):"), QString());
    const QString handle = HandleFromIdentifier(identifier);
    if (handle.isEmpty())
        return;
    // Only a handle goes to the CAD: a text that is none names no element.
    platform::AutoValue element = platform::AutoValue::notFound();
    if (IsElementHandleText(handle)) {
        try {
            element = vkElementFromHandle(handle);
        } catch (const platform::AutomationError&) {
        }
    }
    if (element.isNotFound() || !element.isObject()) {
        ShowMessageDlg(QStringLiteral("Nie znaleziono elementu."), MsgDlgType::Information, mbOK);
        return;
    }
    ElementRange range;
    if (vkGetElementRange(element, range) != vkDone) {
        ShowMessageDlg(QStringLiteral("Element istnieje ale nie udało się go wyświetlić."), MsgDlgType::Information,
                       mbOK);
        return;
    }
    // The view takes survey corners: X the CAD's y.
    vkZoomWindow(range.MaxY, range.MaxX, range.MinY, range.MinX);
    Clock::current().sleepMs(500);
    vkHighlightElement(element);
}
