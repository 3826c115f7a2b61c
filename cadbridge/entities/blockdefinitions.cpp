/*
 * Loads the definitions of a drawing file by inserting it as a block and removing the reference,
 * and looks up block names in the open drawing. The load tries automation first and the block
 * primitive with a command-line erase second; both paths then meet at the optional removal of the
 * file's own block. A lookup made before the insert decides whether that block may go.
 */
#include "cadbridge/entities/blockdefinitions.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/tablerecords.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

#include <QFileInfo>

#include <utility>

using platform::AutomationError;
using platform::AutoValue;

namespace {

std::optional<AutoValue> findBlock(const QString& name)
{
    try {
        return vkFindTableRecord(vkDocument.get(QStringLiteral("Blocks")), name);
    } catch (const AutomationError&) {
        // Blocks that cannot be read count as a missing name, so vkBlockExists answers false then.
        return std::nullopt;
    }
}

} // namespace

int vkLoadBlockDefinition(const QString& fileName, bool dropNewBlock)
{
    if (!QFileInfo(fileName).isFile())
        return vkFailed;
    const CadOperation operation;
    if (!vkIsAcadAutomation())
        return vkFailed;
    // The insert defines a block named as the file; only that one may go again.
    const QString blockName = QFileInfo(fileName).completeBaseName();
    // Must run before the insert: afterwards a block the drawing already had looks the same as a
    // new one.
    const bool hadBlock = findBlock(blockName).has_value();
    int result = vkDone;
    try {
        const AutoValue reference =
            vkApp.get(QStringLiteral("ActiveDocument"))
                .get(QStringLiteral("ModelSpace"))
                .call(QStringLiteral("InsertBlock"),
                      {AutoValue::point(0.0, 0.0, 0.0), fileName, 1.0, 1.0, 1.0, 0.0});
        reference.call(QStringLiteral("Delete"));
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Nie wstawiono pliku bloków ") + fileName + QStringLiteral(": ") +
                 error.message());
        // The insert of the block primitive, and its copy erased again: it names no placed
        // element and joins no group.
        const bool collecting = std::exchange(vkCollecting, false);
        result = vkInsertBlock(fileName, 0.0, 0.0, 0.0, 1.0);
        vkCollecting = collecting;
        vkPlacedHandle.clear();
        // The _L below takes the newest entity, so after a failed insert the erase would hit
        // something else in the drawing.
        if (result <= 0)
            return result;
        vkSendCommand(QStringLiteral("_.Delete _L\r\r"));
    }
    if (dropNewBlock && !hadBlock) {
        try {
            // A block that cannot be deleted stays, and the result of the load is unchanged.
            if (const std::optional<AutoValue> block = findBlock(blockName))
                block->call(QStringLiteral("Delete"));
        } catch (const AutomationError&) {
        }
    }
    return result;
}

bool vkBlockExists(const QString& name)
{
    const CadOperation operation;
    return findBlock(name).has_value();
}
