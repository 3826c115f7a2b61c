/*
 * Merges a DXF file into the open drawing and, if asked, returns the handles of what was added. On
 * the AutoCAD family the state before the merge is recorded, the file is imported or else inserted
 * as a block and exploded, the leftover block is removed, and the new handles are cut from the
 * full list. MicroStation is handed to a macro or to the in-process merge. The recorded state must
 * come from before the first change, since both the success check and the cut of the handle list
 * compare against it.
 */
#include "cadbridge/files/dxfmerge.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/entities/explodelast.h"
#include "cadbridge/files/drawinghandles.h"
#include "cadbridge/files/ustndxfmerge.h"
#include "cadbridge/primitives/newelement.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "common/paths.h"
#include "platform/automationerror.h"

#include <QFileInfo>

#include <optional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kImportScale = 1;

// What the drawing held before the merge, to find what the merge made.
struct BeforeMerge
{
    // Compared with the count after the merge; while it is -1 that comparison is skipped.
    int entities = -1; // -1: not known
    // The cut mark for newHandles. Empty when handles were not asked for, the drawing had no
    // entities or the handle could not be read.
    QString lastHandle;
    // Tells dropFileBlock whether the merge added a block; -1 sends it to the purge.
    int blocks = -1;
};

// Read after the link is open and the CAD known: the index base depends on the CAD, and the
// last entity read with a wrong base is another one, which would cut the handle list wrongly.
BeforeMerge readBeforeMerge(bool wantHandles)
{
    BeforeMerge before;
    if (!vkUseOle)
        return before;
    try {
        vkDetectModelSpaceIndexBase();
        const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
        before.entities = modelSpace.get(QStringLiteral("Count")).toInt();
        if (wantHandles && before.entities > 0) {
            try {
                // The last of 5 entities is item(4) with base 0 and item(5) with base 1. An error
                // here is caught apart, so the block count below is still read.
                before.lastHandle = modelSpace.item(before.entities - 1 + vkIndexBase)
                                        .get(QStringLiteral("Handle"))
                                        .toText();
            } catch (const AutomationError&) {
            }
        }
        before.blocks = vkDocument.get(QStringLiteral("Blocks")).get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
    }
    return before;
}

// A failure here is not the end: mergeIntoAcad goes on to insertAndExplode, which is also the way
// for the excluded progeCAD version.
int importByAutomation(const QString& fileName)
{
    if (!vkUseOle || vkCadSubVersion == CadSubVersion::ProgeCad2013)
        return vkFailed;
    try {
        vkDocument.call(QStringLiteral("Import"),
                        {fileName, vkMakePoint(0, 0, 0), kImportScale});
        return vkDone;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Import DXF nie powiódł się: ") + error.message());
        return vkFailed;
    }
}

// The file inserted as a block at the origin, unrotated, and exploded.
int insertAndExplode(const QString& fileName)
{
    vkActiveAngle = 0.0;
    if (!vkUseOle) {
        const std::optional<QString> name = vkCommandLineName(fileName);
        if (!name)
            return vkFailed;
        // A command line sent says nothing of what it did: the insert is known by a newest
        // entity other than the one before. Otherwise the explode would take the user's own.
        const NewElementWatch watch;
        // The answers follow the order of the command's questions: name, insertion point, both
        // scales, rotation.
        if (vkSendCommandEx(vkCancelPrefix + QStringLiteral("_-INSERT ") + *name +
                                QStringLiteral("\r0,0,0\r1\r1\r0\r"),
                            true) != vkDone)
            return vkFailed;
        if (!watch.outcome().made) {
            DebugLog(QStringLiteral("Plik DXF nie został wstawiony: ") + fileName);
            return vkFailed;
        }
        vkExplodeLastEntity();
        return vkDone;
    }
    try {
        vkDocument.get(QStringLiteral("ModelSpace"))
            .call(QStringLiteral("InsertBlock"), {vkMakePoint(0, 0, 0), fileName, 1.0, 1.0, 1.0, 0.0});
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Wstawienie pliku DXF nie powiodło się: ") + error.message());
        return vkFailed;
    }
    // The explode takes the newest entity, so nothing may be drawn between the insert and this
    // call.
    vkExplodeLastEntity();
    return vkDone;
}

// The block the file itself became goes again; without knowing it, by purge.
void dropFileBlock(const QString& fileName, const BeforeMerge& before)
{
    const QString blockName = FileNameNoExt(fileName);
    if (vkUseOle && before.blocks >= 0) {
        try {
            const AutoValue blocks = vkDocument.get(QStringLiteral("Blocks"));
            const int count = blocks.get(QStringLiteral("Count")).toInt();
            // No more blocks than before means the merge left none behind.
            if (count <= before.blocks)
                return;
            vkDetectModelSpaceIndexBase();
            // The newest block is the last in the table: with 12 blocks it is item(11) for base 0
            // and item(12) for base 1. It is deleted when it bears the file's name; a block of
            // another name stays.
            const AutoValue newest = blocks.item(count + vkIndexBase - 1);
            if (newest.get(QStringLiteral("Name")).toText().compare(blockName, Qt::CaseInsensitive) ==
                0)
                newest.call(QStringLiteral("Delete"));
            return;
        } catch (const AutomationError&) {
        }
    }
    // Reached without automation, without a count from before, or after an error above. Purge
    // removes unreferenced blocks, so one still in use stays; the closing N declines the question
    // for each name.
    if (const std::optional<QString> name = vkCommandLineName(blockName))
        vkSendCommand(vkCancelPrefix + QStringLiteral("_-purge\r_B\r") + *name +
                      QStringLiteral("\r_N\r"));
}

// The handles after the last one that was there before.
void newHandles(const BeforeMerge& before, QStringList& handles)
{
    vkShowPrompt(QString(), QStringLiteral("Aktualizuję uchwyty..."));
    const std::optional<QStringList> all = DrawingHandles::current().read();
    vkShowPrompt(QString(), QStringLiteral("Aktualizuję uchwyty..."));
    // A drawing that could not be read gives an empty list.
    handles = all.value_or(QStringList());
    if (before.lastHandle.isEmpty())
        return;
    // With 1A, 1B, 1C, 1D and the mark 1B the first two go and 1C, 1D remain. Without a mark, as
    // in a drawing that was empty, the whole list is kept.
    const qsizetype at = handles.indexOf(before.lastHandle);
    if (at >= 0)
        handles.erase(handles.begin(), handles.begin() + at + 1);
}

int mergeIntoAcad(const QString& fileName, bool wantHandles, QStringList& handles)
{
    const BeforeMerge before = readBeforeMerge(wantHandles);
    int result = importByAutomation(fileName);
    if (result != vkDone && insertAndExplode(fileName) > 0)
        result = vkDone;
    if (vkUseOle) {
        try {
            const int now = vkDocument.get(QStringLiteral("ModelSpace"))
                                .get(QStringLiteral("Count"))
                                .toInt();
            // A call can report success and still add nothing, so 40 entities before and 40 after
            // count as failed.
            if (before.entities >= 0 && now == before.entities)
                result = vkFailed;
            if (result == vkDone && !vkBatchMode)
                vkDocument.call(QStringLiteral("Regen"), {0});
        } catch (const AutomationError&) {
        }
    }
    // Runs after a failed merge too, since the insert may have defined the block before something
    // went wrong.
    dropFileBlock(fileName, before);
    // After a failure the caller's list is left as it was, while the MicroStation branch empties
    // it at the start.
    if (wantHandles && result == vkDone)
        newHandles(before, handles);
    return result;
}

int mergeIntoUstn(const QString& fileName, bool wantHandles, QStringList& handles)
{
    vkShowPrompt(QString(), QStringLiteral("Ładuję obiekty..."));
    if (wantHandles)
        handles.clear();
    // The macro needs to be both usable and preferred; otherwise the merge goes through
    // automation, and without either it fails.
    if (vkUseVbaMacro && vkPreferVbaMacro)
        return vkMergeDxfByVbaMacro(fileName, wantHandles, handles);
    if (vkUseOle)
        return vkMergeDxfInProcess(fileName, wantHandles, handles);
    return vkFailed;
}

} // namespace

int vkMergePreparedDxf(const QString& fileName, bool wantHandles, QStringList& handles)
{
    // Made before vkCadKind is looked at, because the helpers depend on an open link and a known
    // CAD.
    const CadOperation operation;
    if (!QFileInfo(fileName).isFile()) {
        DebugLog(QStringLiteral("Nie znaleziono pliku DXF: ") + fileName);
        return vkFailed;
    }
    // The CAD has a working folder of its own, so a relative name could point to another file
    // there.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    switch (vkCadKind) {
    case CadKind::Acad:
    case CadKind::Icad: return mergeIntoAcad(path, wantHandles, handles);
    case CadKind::Ustn: return mergeIntoUstn(path, wantHandles, handles);
    default: return vkFailed;
    }
}

int vkImportDxf(const QString& fileName)
{
    // Stays empty on the AutoCAD family and is dropped, as no handles are asked for.
    QStringList unused;
    return vkMergePreparedDxf(fileName, false, unused);
}
