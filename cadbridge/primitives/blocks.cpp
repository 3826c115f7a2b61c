/*
 * Inserts a named block or cell by whichever route the connected CAD offers, picked once in
 * vkInsertBlock. The AutoCAD family tries automation first and types the INSERT command only when
 * that reports failure; MicroStation uses automation for named cells in batch mode and a key-in
 * otherwise; TurboCAD looks the name up among the drawing's own blocks. Outside batch mode the
 * typed routes check that something new appeared, because a sent command does not prove that an
 * element was made. The shared state is vkPlacedHandle, cleared at the start and filled where a
 * route can name the new element, and the open entity group, which the automation routes of the
 * AutoCAD family and MicroStation feed through collect.
 */
#include "cadbridge/primitives/blocks.h"

#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/placement/celllibrary.h"
#include "cadbridge/entities/grouping.h"
#include "cadbridge/primitives/newelement.h"
#include "cadbridge/primitives/primitiveroutes.h"
#include "cadbridge/primitives/primitivetexts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "platform/automationerror.h"

#include <QFileInfo>

#include <numbers>
#include <optional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kScaleDecimals = 6;
const QChar kLispLineEnd = u'\r';
const QChar kEsc = QChar(27);

// Turns the active angle, which runs clockwise, into the counter-clockwise radians that the
// automation calls take: 30 gives 330 degrees, about 5.76.
double insertAngleRadians()
{
    return (360.0 - vkActiveAngle) * std::numbers::pi / 180.0;
}

// The block's name and, when there is one, its file.
struct BlockSource
{
    QString name;
    QString file; // a path of this machine, empty when the block is no file
};

bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

// A name that is itself a file stays as given; any other is looked for under vkBlockFolder. When
// no candidate exists the file stays empty, and the callers can then use the name alone.
BlockSource blockSource(const QString& given)
{
    const QString path = isFile(LocalPath(given))
                             ? given
                             : RemoveDoubleBackslashes(vkBlockFolder + given);
    BlockSource source{ExtractFileName(path), QString()};
    // The empty extension comes first, so a name given with its extension is tested unchanged. The
    // first hit wins: with both tree.DWG and tree.DXF in the folder, "tree" means the DWG.
    for (const char* extension : {"", ".DWG", ".DXF"}) {
        const QString candidate = LocalPath(path + QLatin1String(extension));
        if (isFile(candidate)) {
            source.file = candidate;
            break;
        }
    }
    return source;
}

// The extents of a block just placed go with it into the open group.
bool collect(const AutoValue& element)
{
    ElementRange range;
    if (!vkCollecting || vkGetElementRange(element, range) <= 0)
        return false;
    // The range is in CAD axes and the group in interface axes, so Y goes before X.
    return vkAddToEntityGroup(element, range.MinY, range.MinX, range.MinZ, range.MaxY, range.MaxX,
                              range.MaxZ);
}

int insertByAutomation(const QString& name, const AutoValue& at, double scale)
{
    const AutoValue reference = vkApp.get(QStringLiteral("ActiveDocument"))
                                    .get(QStringLiteral("ModelSpace"))
                                    .call(QStringLiteral("InsertBlock"),
                                          {at, name, scale, scale, scale, insertAngleRadians()});
    reference.call(QStringLiteral("Update"));
    if (!vkBatchMode)
        vkPlacedHandle = reference.get(QStringLiteral("Handle")).toText();
    // The answer can be ignored here: InsertBlock has already put the reference into model space,
    // in a group or not.
    collect(reference);
    return vkDone;
}

// Tries the block by name, then by its file, at the same point. Each attempt has its own catch, so
// an error in the first does not stop the second.
int acadInsertByAutomation(const BlockSource& block, double x, double y, double z, double scale)
{
    AutoValue at;
    try {
        at = vkAcadPoint(x, y, z);
        return insertByAutomation(block.name, at, scale);
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Blok ") + block.name + QStringLiteral(": ") + error.message());
    }
    // With no file left to try, the answer steers acadBlock: -1 for a block the drawing has ends
    // the insertion there, while vkFailed lets it go on to the command line.
    if (block.file.isEmpty())
        return vkBlockExists(block.name) ? -1 : vkFailed;
    try {
        return insertByAutomation(block.file, at, scale);
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Plik bloku ") + block.file + QStringLiteral(": ") +
                 error.message());
        return vkFailed;
    }
}

// Counts all entities of model space, not only blocks. The caller chooses the answer for a failed
// query, so that it can tell "unknown" from a real count.
int blocksInModelSpace(int whenUnknown)
{
    try {
        return vkModelSpace.get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
        return whenUnknown;
    }
}

// Types the whole insertion as one string and then looks for proof that it worked: by the entity
// count with OLE, by NewElementWatch without it, and not at all in batch mode.
int acadInsertByCommand(const BlockSource& block, double x, double y, double z, double scale)
{
    const QString name = block.file.isEmpty() ? block.name : block.file;
    const bool byLisp = vkCadKind == CadKind::Icad && vkCadName != QLatin1String("GStarCAD") &&
                        vkCadSubVersion != CadSubVersion::ZwCad2017;
    // The name is quoted as a Lisp string or fitted to the command line; no value means that the
    // command line cannot carry it, and nothing is sent.
    const std::optional<QString> typed =
        byLisp ? std::optional(vkLispString(name)) : vkCommandLineName(name);
    if (!typed) {
        DebugLog(QStringLiteral("Nazwa bloku nie mieści się w wierszu poleceń: ") + name);
        return vkFailed;
    }
    const bool counted = vkUseOle && !vkBatchMode;
    const int before = counted ? blocksInModelSpace(0) : 0;
    std::optional<NewElementWatch> watch; // batch mode asks for nothing
    // The watch notes the newest element when it is constructed, so it has to exist before the
    // command is sent.
    if (!vkUseOle && !vkBatchMode)
        watch.emplace();
    QString command = vkCancelPrefix;
    // The Lisp call gives only the name and leaves INSERT waiting at its prompts, which the lines
    // added below answer.
    if (byLisp)
        command += QStringLiteral("(command \"_INSERT\" ") + *typed + u')' + kLispLineEnd;
    else
        command += QStringLiteral("_-INSERT") + kLispLineEnd + *typed + kLispLineEnd;
    // Scale and rotation go in as options ahead of the insertion point, since the point would end
    // the chance to set them. With scale 2 and active angle 30 the answers are 2 for X, 2 for Y
    // and 330d, the "d" marking degrees.
    command += QStringLiteral("_X") + kLispLineEnd + FloatToStrDec(kScaleDecimals, scale) + kLispLineEnd +
               QStringLiteral("_Y") + kLispLineEnd + FloatToStrDec(kScaleDecimals, scale) + kLispLineEnd +
               QStringLiteral("_ROTATE") + kLispLineEnd +
               FloatToStrDec(kScaleDecimals, FloatMod(true, -vkActiveAngle, 360.0)) + u'd' + kLispLineEnd +
               vkPointText(NumberText::Fixed, kScaleDecimals, x, y, z) + kLispLineEnd + kEsc;
    int result = vkSendCommand(command);
    if (result == vkDone && watch && !watch->outcome().made) {
        vkSendCommand(vkCancelPrefix);
        return vkFailed;
    }
    if (!counted)
        return result;
    // An unknown count is -1 and skips the test, leaving the command's own result. Otherwise 12
    // entities before and 12 after mean that nothing was inserted, and the cancel prefix clears a
    // prompt that may still be waiting; 13 after lets the new handle be read.
    const int after = blocksInModelSpace(-1);
    if (after >= 0 && after <= before) {
        vkSendCommand(vkCancelPrefix);
        return vkFailed;
    }
    if (result == vkDone && after > before)
        vkPlacedHandle = vkGetNewestElementHandle();
    return result;
}

int acadBlock(const QString& name, double x, double y, double z, double scale)
{
    const CadOperation operation;
    const BlockSource block = blockSource(name);
    if (vkIsAcadAutomation()) {
        const int result = acadInsertByAutomation(block, x, y, z, scale);
        // Success and -1 both end here; only vkFailed goes on to the typed command.
        if (result != vkFailed)
            return result;
    }
    return acadInsertByCommand(block, x, y, z, scale);
}

int ustnCellByAutomation(const QString& name, double x, double y, double z, double scale)
{
    return vkTryAutomation("vkInsertBlock", [&] {
        const AutoValue origin = vkUstnPoint(x, y, z);
        const AutoValue cell =
            vkAppIntf.call(QStringLiteral("CreateCellElement"), {name, origin});
        // Scaling and rotation both work about the insertion point, so it stays put. They come
        // before collect, which needs the final extents.
        cell.call(QStringLiteral("ScaleUniformly"), {origin, scale});
        cell.put(QStringLiteral("Level"),
                 vkAppIntf.get(QStringLiteral("ActiveSettings")).get(QStringLiteral("Level")));
        cell.call(QStringLiteral("RotateAboutZ"), {origin, insertAngleRadians()});
        if (!collect(cell))
            vkUstnAddToModel(cell);
    });
}

// The key-in has the form "as=<scale>;ar=<cell>;xy=<point>". Without a name it uses "place cell
// relative" in place of "ar=", which takes the active cell.
int ustnCell(const QString& name, double x, double y, double z, double scale)
{
    if (!vkBatchMode)
        vkAttachCellLibrary();
    if (vkIsUstnAutomation() && !name.isEmpty() && vkBatchMode)
        return ustnCellByAutomation(name, x, y, z, scale);
    const QString at = QStringLiteral(";xy=") + vkPointText(NumberText::Fixed, kScaleDecimals, x, y, z);
    const QString scaleText = QStringLiteral("as=") + vkNumberText(NumberText::Fixed, kScaleDecimals, scale);
    QString keyin;
    if (name.isEmpty()) {
        keyin = scaleText + QStringLiteral(";place cell relative") + at;
    } else if (const std::optional<QString> cell = vkKeyinArgument(name)) {
        keyin = scaleText + QStringLiteral(";ar=") + *cell + at;
    } else {
        DebugLog(QStringLiteral("Nazwa komórki nie mieści się w poleceniu: ") + name);
        return vkFailed;
    }
    std::optional<NewElementWatch> watch; // batch mode asks for no handles
    if (!vkBatchMode)
        watch.emplace();
    int result = vkSendCommand(keyin);
    // Runs whether or not the key-in succeeded, so the placement tool does not stay active, and
    // before the watch compares the drawing with its earlier state.
    if (!vkBatchMode)
        vkStartDefaultCommand();
    if (result > 0 && watch) {
        const NewElementWatch::Outcome outcome = watch->outcome();
        vkPlacedHandle = outcome.handle;
        if (!outcome.made)
            result = vkFailed;
    }
    return result;
}

// Finds the block by an exact match on its name; a name not in the drawing's list gives vkFailed,
// as block files are not tried here.
int turboCadBlock(const QString& name, double x, double y, double z, double scale)
{
    const CadOperation operation;
    try {
        const AutoValue blocks = vkDocument.get(QStringLiteral("Blocks"));
        const int count = blocks.get(QStringLiteral("Count")).toInt();
        for (int i = 0; i < count; ++i) {
            const AutoValue block = blocks.item(i);
            if (block.get(QStringLiteral("name")).toText() != name)
                continue;
            vkDocument.get(QStringLiteral("Graphics"))
                .call(QStringLiteral("AddBlockInsertion"),
                      {block, y, x, z, scale, scale, scale, insertAngleRadians()});
            return vkDone;
        }
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("vkInsertBlock: ") + error.message());
    }
    return vkFailed;
}

} // namespace

int vkInsertBlock(const QString& name, double x, double y, double z, double scale)
{
    // Cleared before any route runs, so a failed, batch or unsupported call cannot leave the
    // handle of an earlier block behind.
    vkPlacedHandle.clear();
    vkEnsureInitialized();
    if (vkIsAcadFamily())
        return acadBlock(name, x, y, z, scale);
    if (vkIsMicroStation())
        return ustnCell(name, x, y, z, scale);
    if (vkCadKind == CadKind::TurboCad)
        return turboCadBlock(name, x, y, z, scale);
    return vkNotSupported;
}
