/*
 * Copies the elements of a prepared DXF into the active MicroStation model by one of two separate
 * routes. The macro route writes a request file, runs the bridge's VBA macro and reads back a
 * completion file, then a handles file. The automation route opens the DXF beside the active
 * design, collects its elements, gets the shared cells defined, then copies, places and converts
 * the elements one by one. Both append to the caller's handle list without clearing it, and both
 * turn the failures they catch into vkFailed.
 */
#include "cadbridge/files/ustndxfmerge.h"

#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/commands/vbamacros.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/placement/celllibrary.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/debuglog.h"
#include "common/files.h"
#include "common/language.h"
#include "common/waitforfile.h"
#include "platform/activeobjects.h"
#include "platform/automationerror.h"

#include <QFile>

#include <cmath>
#include <vector>

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kXDataAppName = QStringLiteral("OVRA");
constexpr int kVbaSeconds = 30;
constexpr int kSharedCellType = 35;
constexpr int kTextType = 17;
const QString kMaskMarker = QStringLiteral("#MASK#");

// The request and completion names are fixed, so both files must be dealt with around each run;
// only the handles file gets a fresh name per call.
QString requestFile()
{
    return GetTempDir() + QStringLiteral("Vekto_ustn_MergePreparedDxf_in.tmp");
}

QString completionFile()
{
    return GetTempDir() + QStringLiteral("Vekto_ustn_MergePreparedDxf_end.tmp");
}

// Asks the connected CAD to create the object first and turns to the platform's own object
// creation only when that call throws. An error from the second attempt reaches the caller.
AutoValue helperObject(const QString& progId)
{
    try {
        return vkAppIntf.call(QStringLiteral("CreateObject"), {progId});
    } catch (const AutomationError&) {
        return platform::ActiveObjects::instance().createObject(progId);
    }
}

// For steps whose failure must not undo the work around them. Only AutomationError is swallowed;
// any other exception still passes through.
template <class Call>
void quietly(Call call)
{
    try {
        call();
    } catch (const AutomationError&) {
    }
}

// Where the merged elements go: the source's units turned into the active model's, moved by
// the active model's global origin.
struct Placement
{
    // The defaults mean "leave the element as copied", and place() skips the matching call for
    // them. A property that can't be read therefore costs only its own part of the placement.
    double factor = 1.0;
    platform::Point3 offset{0.0, 0.0, 0.0};
};

Placement placementOf(const AutoValue& active, const AutoValue& source)
{
    Placement p;
    double activeUors = 0.0;
    try {
        activeUors = active.get(QStringLiteral("UORsPerMasterUnit")).toDouble();
        // The active value is stored before the source is asked, so when the source has no answer
        // the factor stays 1 but the offset below can still be worked out. With 1000 active and
        // 100 source units the factor is 10.
        const double sourceUors = source.get(QStringLiteral("UORsPerMasterUnit")).toDouble();
        if (activeUors > 0.0 && sourceUors > 0.0)
            p.factor = activeUors / sourceUors;
    } catch (const AutomationError&) {
    }
    try {
        const platform::Point3 origin = active.get(QStringLiteral("GlobalOrigin")).toPoint();
        // The origin is divided by the active resolution to get master units: 5000 at 1000 per
        // unit moves elements by 5. An unknown resolution leaves the offset at zero, which also
        // avoids dividing by zero.
        if (activeUors > 0.0)
            p.offset = {origin[0] / activeUors, origin[1] / activeUors, origin[2] / activeUors};
    } catch (const AutomationError&) {
    }
    return p;
}

// The scaling is about 0,0,0 and follows the move, so the offset is scaled as well: an x of 5 with
// offset 10 and factor 2 ends at 30. Swapping the calls would give 20.
void place(const AutoValue& element, const Placement& p)
{
    if (p.offset != platform::Point3{0.0, 0.0, 0.0})
        element.call(QStringLiteral("Move"), {AutoValue::point(p.offset[0], p.offset[1], p.offset[2])});
    if (p.factor != 1.0)
        element.call(QStringLiteral("ScaleUniformly"), {AutoValue::point(0, 0, 0), p.factor});
}

// A text marked "#MASK#" loses the marker and gets a background.
void maskText(const AutoValue& element)
{
    const QString text = element.get(QStringLiteral("Text")).toText();
    if (!text.contains(kMaskMarker))
        return;
    // Every occurrence of the marker goes, not just the first.
    element.put(QStringLiteral("Text"), QString(text).remove(kMaskMarker));
    quietly([&] {
        const AutoValue style = vkAppIntf.get(QStringLiteral("ActiveSettings"))
                                    .get(QStringLiteral("TextStyle"));
        style.put(QStringLiteral("BackgroundFill"), true);
        // The margin is a fifth of the style's text height, the same in both directions: height
        // 2.5 gives 0.5.
        const double size = style.get(QStringLiteral("Height")).toDouble() * 0.2;
        style.call(QStringLiteral("SetBackgroundMargin"), {size, size});
    });
    // Stands outside the quiet block, so the text without its marker is written to the file even
    // if the style could not be set.
    element.call(QStringLiteral("Rewrite"));
}

// A point the drawing model wrote as the cell POINT_DISPLAY becomes a line of no length.
AutoValue pointOfCell(const AutoValue& copy, const AutoValue& active)
{
    const platform::Point3 at = copy.get(QStringLiteral("Origin")).toPoint();
    // The copy serves as the template that gives the line its level and symbology, so it must
    // still exist here; it is removed only after its data has been carried over too.
    const AutoValue point = vkAppIntf.call(QStringLiteral("CreateLineElement"),
                                           {copy, AutoValue::point(at[0], at[1], at[2]),
                                            AutoValue::point(at[0], at[1], at[2])});
    // The point is kept even when its attached data can't be read or written.
    quietly([&] {
        const AutoValue data = copy.call(QStringLiteral("GetXData"), {kXDataAppName});
        if (data.isArray() && !data.toArray().empty())
            point.call(QStringLiteral("SetXData"), {kXDataAppName, data});
    });
    active.call(QStringLiteral("RemoveElement"), {copy});
    active.call(QStringLiteral("AddElement"), {point});
    return point;
}

// The file holds a placeholder in each cell and expects the CAD's own definition to win. A
// copied shared cell takes the definition the design file has, so each cell the file places
// is defined there first: the design file's own definition stays, else the attached library's
// is brought in. A cell that neither has comes with the file's placeholder.
void defineCellsBeforeCopies(const std::vector<AutoValue>& elements)
{
    QStringList names;
    for (const AutoValue& element : elements) {
        if (element.get(QStringLiteral("Type")).toInt() != kSharedCellType)
            continue;
        const QString name = element.get(QStringLiteral("Name")).toText();
        // Names are gathered without regard to case, so "Tree" and "TREE" are defined once.
        // POINT_DISPLAY is left out because its copies end as lines and need no cell definition.
        if (!name.isEmpty() && name.compare(QLatin1String("POINT_DISPLAY"), Qt::CaseInsensitive) != 0 &&
            !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    if (names.isEmpty())
        return;
    vkAttachCellLibrary();
    const AutoValue origin = AutoValue::point(0, 0, 0);
    for (const QString& name : names) {
        try {
            // The element returned is dropped and never added to the model; the call is made for
            // the definition it brings in. A failure is logged and the next name is tried.
            vkAppIntf.call(QStringLiteral("CreateSharedCellElement"), {name, origin, false});
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("Komórka ") + name + QStringLiteral(" bez definicji: ") + error.message());
        }
    }
}

} // namespace

int vkMergeDxfByVbaMacro(const QString& fileName, bool wantHandles, QStringList& handles)
{
    const QString handlesFile = GetTempFileNameEx();
    const QString request = requestFile();
    const QString completion = completionFile();
    // The order of these five lines is the macro's contract: entry name, DXF path, name for the
    // attached data, handle flag, handles file. Each ends in CR LF, the last one too.
    const QStringList lines = {QStringLiteral("MergePreparedDxf"), fileName, kXDataAppName,
                               wantHandles ? QStringLiteral("1") : QStringLiteral("0"),
                               handlesFile};
    if (!SaveTextToFile(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), request)) {
        DebugLog(QStringLiteral("Nie zapisano pliku żądania: ") + request);
        return vkFailed;
    }
    // A completion file left from an earlier run would end the wait at once and be read as this
    // run's answer, so it has to go before the macro starts.
    QFile::remove(completion);
    int result = vkFailed;
    if (vkRunBridgeVbaMacro(QStringLiteral("RasterProc.MergePreparedDxf")) == vkDone) {
        auto text = [](const char* key, const QString& standard) {
            return LangMsg(QLatin1String(key), standard).replace(QLatin1String("%s"), vkCadName);
        };
        WaitForFile(completion, 1, text("msg30a", QStringLiteral("Komunikacja z %s...")), 1,
                    kVbaSeconds, text("msg30b", QStringLiteral("Program %s nie odpowiedział.")));
    }
    QFile::remove(request);
    if (const std::optional<QStringList> done = vkReadAnswerLines(completion)) {
        // Only a first line of exactly "_" counts as success. An empty file yields an empty string
        // here, and an absent one skips the block, so both leave vkFailed.
        if (done->value(0) == QLatin1String("_"))
            result = vkDone;
        QFile::remove(completion);
    }
    if (result == vkDone && wantHandles) {
        for (const QString& handle : vkReadAnswerLines(handlesFile).value_or(QStringList()))
            if (!handle.trimmed().isEmpty())
                handles << handle.trimmed();
    }
    QFile::remove(handlesFile);
    return result;
}

int vkMergeDxfInProcess(const QString& fileName, bool wantHandles, QStringList& handles)
{
    AutoValue sourceFile;
    int result = vkFailed;
    try {
        sourceFile = vkAppIntf.call(QStringLiteral("OpenDesignFileForProgram"), {fileName, true});
        const AutoValue source = sourceFile.get(QStringLiteral("DefaultModelReference"));
        vkShowPrompt(QString(), QStringLiteral("Tworzę obiekty..."));
        const AutoValue active = vkAppIntf.get(QStringLiteral("ActiveModelReference"));
        const Placement placement = placementOf(active, source);
        const AutoValue criteria = helperObject(QStringLiteral("MicroStationDGN.ElementScanCriteria"));
        const AutoValue context = helperObject(QStringLiteral("MicroStationDGN.CopyContext"));
        const AutoValue found = source.call(QStringLiteral("Scan"), {criteria});
        std::vector<AutoValue> elements;
        // The whole scan is stored before anything is copied, since the cell names of all elements
        // must be known and defined before the first copy is made.
        while (found.call(QStringLiteral("MoveNext")).toBool())
            elements.push_back(found.get(QStringLiteral("Current")));
        defineCellsBeforeCopies(elements);
        for (const AutoValue& element : elements) {
            const int type = element.get(QStringLiteral("Type")).toInt();
            QString cellName;
            if (type == kSharedCellType) {
                // Shared cells without a name are passed over. For other types cellName stays
                // empty, so the POINT_DISPLAY test below can't match them.
                cellName = element.get(QStringLiteral("Name")).toText();
                if (cellName.isEmpty())
                    continue;
            }
            AutoValue made = active.call(QStringLiteral("CopyElement"), {element, context});
            place(made, placement);
            if (cellName.compare(QLatin1String("POINT_DISPLAY"), Qt::CaseInsensitive) == 0)
                made = pointOfCell(made, active);
            else if (type == kTextType)
                maskText(made);
            // Taken last, because pointOfCell() may have replaced the copy: the handle must be
            // that of the line, not of the removed cell. An exception midway leaves the copies and
            // handles made so far in place.
            if (wantHandles)
                handles << vkHandleFromElement(made);
        }
        result = vkDone;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Scalanie DXF nie powiodło się: ") + error.message());
    }
    // Runs after success and failure alike; the file is empty only if opening it threw. Errors in
    // closing or in the key-in below don't change the result.
    if (!sourceFile.isEmpty())
        quietly([&] { sourceFile.call(QStringLiteral("Close")); });
    quietly([] {
        vkAppIntf.get(QStringLiteral("CadInputQueue"))
            .call(QStringLiteral("SendKeyin"), {QStringLiteral("delete scdefs all")});
    });
    return result;
}
