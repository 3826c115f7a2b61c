/*
 * Makes sure the configured cell library is attached in MicroStation. With automation it first
 * reads the name of the attached library and asks for the attachment only if that differs. Without
 * automation, or when the automation call throws, a key-in does the work and its result is
 * returned as it stands.
 */
#include "cadbridge/placement/celllibrary.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "common/paths.h"
#include "platform/automationerror.h"

using platform::AutomationError;

namespace {

int attachByKeyin()
{
    const std::optional<QString> path = vkKeyinPath(vkCellLibrary);
    if (!path) {
        DebugLog(QStringLiteral("Ścieżka biblioteki komórek nie mieści się w poleceniu: ") +
                 vkCellLibrary);
        return vkFailed;
    }
    return vkSendCommand(QStringLiteral("attach library ") + *path);
}

QString attachedLibrary()
{
    try {
        return vkApp.get(QStringLiteral("AttachedCellLibrary"))
            .get(QStringLiteral("FullName"))
            .toText();
    } catch (const AutomationError&) {
        // An unreadable name counts as nothing attached, so the caller goes on to attach.
        return {};
    }
}

} // namespace

int vkAttachCellLibrary()
{
    if (vkCellLibrary.isEmpty())
        return vkFailed;
    const CadOperation operation;
    if (!vkIsMicroStation())
        return vkFailed;
    if (!vkIsUstnAutomation())
        return attachByKeyin();
    // Only file names are compared, without folder or letter case: an attached Symbols.cel matches
    // a configured SYMBOLS.CEL from another folder.
    if (ExtractFileName(attachedLibrary())
            .compare(ExtractFileName(vkCellLibrary), Qt::CaseInsensitive) == 0)
        return vkDone;
    try {
        vkApp.call(QStringLiteral("AttachCellLibrary"), {vkCellLibrary, 0});
        return vkDone;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Biblioteka komórek przez automatyzację: ") + error.message());
        return attachByKeyin();
    }
}
