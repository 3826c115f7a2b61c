/*
 * Tests whether a rectangle of the drawing is free, by asking the CAD what lies in it. On
 * MicroStation a scan limited to certain element types looks for the first hit; on the AutoCAD
 * family a crossing selection in a temporary set is counted. vkRangeIsFree opens the link and
 * picks the way by kind, and both ways swap the axes when they build CAD points.
 */
#include "cadbridge/selection/rangeisfree.h"

#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "platform/activeobjects.h"
#include "platform/automationerror.h"

#include <algorithm>

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kScanCriteriaProgId = QStringLiteral("MicroStationDGN.ElementScanCriteria");
const QString kTemporarySet = QStringLiteral("TMPSSET");
// Half the height of the scanned box: it reaches from -1000000 to 1000000 in z, so elements drawn
// off the zero plane count too.
constexpr double kDepth = 1000000.0;
constexpr int kSelectCrossing = 1;

// Cells, text nodes, texts, shared cells and tags take the room a label needs.
constexpr int kOccupyingTypes[] = {2, 7, 17, 35, 37};

AutoValue scanCriteria()
{
    // The CAD is asked to create the object first; the general creation by ProgID is the fallback
    // when it refuses.
    try {
        return vkAppIntf.call(QStringLiteral("CreateObject"), {kScanCriteriaProgId});
    } catch (const AutomationError&) {
        return platform::ActiveObjects::instance().createObject(kScanCriteriaProgId);
    }
}

int ustnRangeIsFree(double x1, double y1, double x2, double y2)
{
    // Stays at this value when the criteria or the scan fail, so an error before the scan is done
    // is not reported as a free range.
    int result = vkNotSupported;
    try {
        const AutoValue criteria = scanCriteria();
        // Easting goes first: x1 = 200, y1 = 500 gives the lower point (500, 200, -1000000).
        criteria.call(QStringLiteral("IncludeOnlyOverlappingRange"),
                      {AutoValue::point(y1, x1, -kDepth), AutoValue::point(y2, x2, kDepth)});
        criteria.call(QStringLiteral("ExcludeNonGraphical"));
        // All types have to be excluded before the wanted ones are let in again; the other way
        // round nothing would be left to find.
        criteria.call(QStringLiteral("ExcludeAllTypes"));
        for (const int type : kOccupyingTypes)
            criteria.call(QStringLiteral("IncludeType"), {type});
        const AutoValue found = vkAppIntf.get(QStringLiteral("ActiveModelReference"))
                                    .get(QStringLiteral("GraphicalElementCache"))
                                    .call(QStringLiteral("Scan"), {criteria});
        result = 1;
        while (found.call(QStringLiteral("MoveNext")).toBool()) {
            const int type = found.get(QStringLiteral("Current")).get(QStringLiteral("Type")).toInt();
            if (std::find(std::begin(kOccupyingTypes), std::end(kOccupyingTypes), type) !=
                std::end(kOccupyingTypes)) {
                // One occupying element settles the answer, so the rest of the scan is not read.
                result = 0;
                break;
            }
        }
    } catch (const AutomationError&) {
    }
    return result;
}

// The temporary set goes again whatever the selection did: a set left in the drawing would
// make every later test fail on its name.
class TemporarySelectionSet
{
public:
    // If Add fails, the exception leaves the constructor and acadRangeIsFree returns
    // vkNotSupported; the destructor does not run then, as there is no set to delete.
    TemporarySelectionSet()
        : m_set(vkDocument.get(QStringLiteral("SelectionSets"))
                    .call(QStringLiteral("Add"), {kTemporarySet}))
    {
    }
    ~TemporarySelectionSet()
    {
        // An exception leaving a destructor would end the program, so a failed Delete is dropped
        // here.
        try {
            m_set.call(QStringLiteral("Delete"));
        } catch (const AutomationError&) {
        }
    }
    // A copy would delete the same set a second time.
    TemporarySelectionSet(const TemporarySelectionSet&) = delete;
    TemporarySelectionSet& operator=(const TemporarySelectionSet&) = delete;

    const AutoValue& set() const { return m_set; }

private:
    AutoValue m_set;
};

int acadRangeIsFree(double x1, double y1, double x2, double y2)
{
    try {
        const TemporarySelectionSet temporary;
        temporary.set().call(QStringLiteral("Select"),
                             {kSelectCrossing, vkMakePoint(y1, x1, 0), vkMakePoint(y2, x2, 0)});
        // The count is read before the set is deleted at the end of the scope.
        return temporary.set().get(QStringLiteral("Count")).toInt() == 0 ? 1 : 0;
    } catch (const AutomationError&) {
        return vkNotSupported;
    }
}

} // namespace

int vkRangeIsFree(double x1, double y1, double x2, double y2)
{
    const CadOperation operation;
    if (!vkUseOle)
        return vkNotSupported;
    switch (vkCadKind) {
    // Only CadKind::Ustn is scanned; Ustn7 ends in the default branch.
    case CadKind::Ustn: return ustnRangeIsFree(x1, y1, x2, y2);
    case CadKind::Acad:
    case CadKind::Icad: return acadRangeIsFree(x1, y1, x2, y2);
    default: return vkNotSupported;
    }
}
