/*
 * Shows prompts and zooms the view, by automation where the link and the kind allow it. A prompt
 * has no other road and fails without automation, while a zoom can also go out as a typed command.
 */
#include "cadbridge/commands/cadview.h"

#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/operationframe.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

using platform::AutomationError;

namespace {

const QString kLeaveAlone = QStringLiteral("@");

// ZwCAD+ shows the prompt only with the line filled and ended.
constexpr int kZwCadPlusPromptPadding = 59;

QString coordinate(double value)
{
    return FloatToStrDec(4, value);
}

} // namespace

int vkShowPrompt(const QString& command, const QString& prompt)
{
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        // MicroStation kind Ustn7 fails here even with automation.
        if (vkCadKind != CadKind::Ustn || !vkUseOle)
            return vkFailed;
        try {
            if (command != kLeaveAlone)
                vkApp.call(QStringLiteral("ShowCommand"), {command});
            if (prompt != kLeaveAlone)
                vkApp.call(QStringLiteral("ShowPrompt"), {prompt});
            return vkDone;
        } catch (const AutomationError&) {
            return vkFailed;
        }
    case CadKind::Acad:
    case CadKind::Icad: {
        // "@" has no special meaning in this branch and is shown as it stands.
        QString text = command;
        // The separator needs both parts: "Line" and "Pick" give "Line: Pick", while either alone
        // stays unchanged.
        if (!command.isEmpty() && !prompt.isEmpty())
            text += QStringLiteral(": ");
        text += prompt;
        if (vkCadName == QLatin1String("ZwCAD+"))
            text += QString(kZwCadPlusPromptPadding, u' ') + u'\r';
        if (!vkUseOle)
            return vkFailed;
        try {
            vkApp.get(QStringLiteral("ActiveDocument"))
                .get(QStringLiteral("Utility"))
                .call(QStringLiteral("Prompt"), {u'\r' + text});
            return vkDone;
        } catch (const AutomationError&) {
            return vkFailed;
        }
    }
    default: return vkNotSupported;
    }
}

int vkZoomWindow(double x1, double y1, double x2, double y2)
{
    // The kind is read below before this function opens an operation, so it must be settled first.
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        // The CAD takes the easting first, so each corner goes out as y,x; the closing reset ends
        // the command.
        return vkSendCommand(QStringLiteral("WINDOW AREA EXTENDED;xy=") + coordinate(y1) + u',' +
                             coordinate(x1) + QStringLiteral(";xy=") + coordinate(y2) + u',' +
                             coordinate(x2) + QStringLiteral(";reset"));
    case CadKind::Acad:
    case CadKind::Icad: {
        // The automation call below uses vkApp directly and needs an operation around it; the
        // MicroStation case leaves that to vkSendCommand.
        const CadOperation operation(CadOperation::Start::ConnectOnly);
        if (vkUseOle && vkCadName != QLatin1String("GStarCAD")) {
            try {
                // Corner x1 = 100, y1 = 20 becomes the point (20, 100, 0). A failed call falls
                // through to the typed command, which GStarCAD gets at once.
                vkApp.call(QStringLiteral("ZoomWindow"),
                           {vkMakePoint(y1, x1, 0), vkMakePoint(y2, x2, 0)});
                return vkDone;
            } catch (const AutomationError&) {
            }
        }
        const int result =
            vkSendCommand(vkCancelPrefix + QStringLiteral("_Zoom _w ") + coordinate(y1) + u',' +
                          coordinate(x1) + QStringLiteral(",0 ") + coordinate(y2) + u',' +
                          coordinate(x2) + QStringLiteral(",0 \r\r"));
        // The result of this cancel is ignored; the caller gets that of the zoom.
        vkSendCommand(vkCancelPrefix);
        return result;
    }
    default: return vkNotSupported;
    }
}
