/*
 * Collects the entities added between a begin and an end call and joins them into one unit: a
 * group or block in the AutoCAD family, a cell in MicroStation. vkCollecting marks the open
 * collection, vkEntityGroup holds its entities and vkGroupRange their extents. The end call hands
 * the list to the builder for the connected kind; for the AutoCAD family that is automation where
 * the settings permit it, then AutoLISP. The calls must come in the order begin, add, end, since
 * adding and ending are refused while vkCollecting is off.
 */
#include "cadbridge/entities/grouping.h"

#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/state/operationframe.h"
#include "common/clock.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

#include <QRandomGenerator>

#include <algorithm>

using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kBlockNumbers = 10000000;
constexpr int kBlockNameTries = 100;
constexpr int kCellRetryMs = 900; // MicroStation may still be busy with the last element

class RandomBlockNumbers : public GroupBlockNumbers
{
public:
    // The bound is exclusive, so the numbers run from 0 to 9999999.
    int next() override { return int(QRandomGenerator::global()->bounded(kBlockNumbers)); }
};

// "<description>_<number>" that no block of the drawing has; nothing when none was found.
std::optional<QString> newBlockName(const QString& description)
{
    // A name already taken draws another number; after 100 such clashes the search gives up.
    for (int attempt = 0; attempt < kBlockNameTries; ++attempt) {
        const QString name =
            description + u'_' + QString::number(GroupBlockNumbers::current().next());
        if (!vkBlockExists(name))
            return name;
    }
    return std::nullopt;
}

// The entities into a new block, inserted at 0,0,0: each copied with its extended data and,
// for polylines with vertices and block references with attributes, its sub-entities up to the
// SEQEND. The originals are deleted only when every copy and the block itself were made;
// otherwise the unfinished block is dropped and the drawing stays as it was.
QString blockLisp(const QString& blockName)
{
    // Expects the selection set ss, which groupByLisp builds earlier in the same text. The flag
    // copied turns nil at the first entmake that fails and ends both loops, so entdel is reached
    // only after a complete copy. Group 66 equal to 1 announces sub-entities, which entnext walks
    // until the SEQEND has been copied. The closing (entmake) without arguments abandons the open
    // block definition.
    return QStringLiteral(
               "(setq pt (list 0.0 0.0 0.0))\r"
               "(setq i -1)\r"
               "(setq bNme %1)\r"
               "(setq copied (entmake (list (cons 0 \"BLOCK\") (cons 10 pt) (cons 2 bNme) "
               "(cons 70 0))))\r"
               "(while (and copied (setq ent (ssname ss (setq i (1+ i)))))\r"
               "(setq copied (entmake (entget ent '(\"*\"))))\r"
               "(if (= (cdr (assoc 66 (entget ent))) 1)\r"
               "(progn (setq sub (entnext ent))\r"
               "(while (and copied sub)\r"
               "(setq copied (entmake (entget sub '(\"*\"))))\r"
               "(setq sub (if (= (cdr (assoc 0 (entget sub))) \"SEQEND\") nil (entnext sub)))))))\r"
               "(if (and copied (entmake (list (cons 0 \"ENDBLK\") (cons 8 \"0\"))))\r"
               "(progn (setq i -1)\r"
               "(while (setq ent (ssname ss (setq i (1+ i)))) (entdel ent))\r"
               "(entmake (list (cons 0 \"INSERT\") (cons 2 bNme) (cons 10 pt))))\r"
               "(entmake))\r")
        .arg(vkLispString(blockName));
}

int groupByLisp(const std::vector<AutoValue>& entities, const QString& name,
                const QString& description)
{
    QString lisp = QStringLiteral("(setq ss (ssadd))");
    for (const AutoValue& entity : entities) {
        try {
            lisp += QStringLiteral("\r(ssadd (handent %1) ss)")
                        .arg(vkLispString(entity.get(QStringLiteral("Handle")).toText()));
        } catch (const AutomationError&) {
            // an entity gone meanwhile stays out of the group
        }
    }
    if (vkGroupAsBlock) {
        const std::optional<QString> blockName = newBlockName(description);
        if (!blockName) {
            DebugLog(QStringLiteral("Nie znaleziono wolnej nazwy bloku dla ") + description);
            // The text has not been evaluated yet, so the entities stay ungrouped but unchanged.
            return vkFailed;
        }
        lisp += u'\r' + blockLisp(*blockName);
    } else {
        // The empty string ends the selection of objects after ss.
        lisp += QStringLiteral("\r(command \"_-group\" \"_C\" %1 %2 ss \"\")\r")
                    .arg(vkLispString(name), vkLispString(description));
    }
    return vkEvalLisp(lisp);
}

int endAcadGroup(const std::vector<AutoValue>& entities, QString name, const QString& description)
{
    if (name.isEmpty())
        name = QStringLiteral("*"); // an anonymous group
    const CadOperation operation;
    if (entities.empty())
        return vkDone;
    // Blocks are built by AutoLISP alone, and the other two conditions keep those programs away
    // from the Groups collection.
    if (!vkGroupAsBlock && !vkIcadPointObjects && vkCadSubVersion != CadSubVersion::ZwCad2017) {
        try {
            vkDocument.get(QStringLiteral("Groups"))
                .call(QStringLiteral("Add"), {name})
                .call(QStringLiteral("AppendItems"), {AutoValue(AutoArray(entities))});
            return vkDone;
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("Grupa przez automatyzację: ") + error.message());
        }
    }
    return groupByLisp(entities, name, description);
}

// Tries twice with a pause of 900 ms between. An error of the second try goes on to endUstnGroup,
// which logs it and answers vkFailed.
AutoValue createCell(const AutoValue& elements, const AutoValue& origin)
{
    try {
        return vkAppIntf.call(QStringLiteral("CreateCellFromElements"),
                              {QString(), elements, origin});
    } catch (const AutomationError&) {
        Clock::current().sleepMs(kCellRetryMs);
        return vkAppIntf.call(QStringLiteral("CreateCellFromElements"),
                              {QString(), elements, origin});
    }
}

int endUstnGroup(const std::vector<AutoValue>& elements)
{
    const CadOperation operation;
    if (elements.empty())
        return vkDone;
    try {
        // The range is in interface coordinates, so Y comes first: X 0 to 10 and Y 20 to 40 give
        // the point (30, 5, z).
        const GroupRange& r = vkGroupRange;
        // The centre of the extents, in CAD coordinates.
        const AutoValue origin = vkAppIntf.call(
            QStringLiteral("Point3d"),
            {(r.MinY + r.MaxY) / 2.0, (r.MinX + r.MaxX) / 2.0, (r.MinZ + r.MaxZ) / 2.0});
        const AutoValue cell = createCell(AutoValue(AutoArray(elements)), origin);
        vkAppIntf.get(QStringLiteral("ActiveModelReference"))
            .call(QStringLiteral("AddElement"), {cell});
        return vkDone;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Komórka z grupy nie powstała: ") + error.message());
        return vkFailed;
    }
}

} // namespace

GroupBlockNumbers& GroupBlockNumbers::current()
{
    static RandomBlockNumbers random;
    // An installed source of numbers takes the place of the random one.
    GroupBlockNumbers* installed = ScopedGroupBlockNumbers::installed();
    return installed ? *installed : random;
}

bool vkGroupFills = false;

int vkBeginEntityGroup()
{
    // For other kinds no collection is opened, yet the answer is vkDone.
    if (vkIsAcadAutomation() || vkIsUstnAutomation()) {
        // Entities left from a collection that was not ended are dropped.
        vkEntityGroup.clear();
        vkCollecting = true;
    }
    return vkDone;
}

bool vkAddToEntityGroup(const AutoValue& entity, double x1, double y1, double z1, double x2,
                        double y2, double z2)
{
    if (!vkCollecting)
        return false;
    vkEntityGroup.push_back(entity);
    GroupRange& r = vkGroupRange;
    // The first entity restarts the range, which may still hold the extents of the previous group.
    // One corner is enough, as the lines below take in the other, in whichever order the corners
    // come.
    if (vkEntityGroup.size() == 1)
        r = {x1, x1, y1, y1, z1, z1};
    r.MinX = std::min({r.MinX, x1, x2});
    r.MaxX = std::max({r.MaxX, x1, x2});
    r.MinY = std::min({r.MinY, y1, y2});
    r.MaxY = std::max({r.MaxY, y1, y2});
    r.MinZ = std::min({r.MinZ, z1, z2});
    r.MaxZ = std::max({r.MaxZ, z1, z2});
    return true;
}

int vkEndEntityGroup(const QString& name, const QString& description)
{
    if (!vkCollecting)
        return vkFailed;
    // Switched off before the build, so that vkAddToEntityGroup refuses entities in the meantime.
    vkCollecting = false;
    // Taking the list out empties the shared one even when the build fails.
    const std::vector<AutoValue> entities = std::exchange(vkEntityGroup, {});
    if (vkIsAcadAutomation())
        return endAcadGroup(entities, name, description);
    if (vkIsUstnAutomation())
        return endUstnGroup(entities);
    // Reached when neither kind is connected at the end; the entities stay ungrouped.
    return vkDone;
}
