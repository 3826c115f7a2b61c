/*
 * Finds the extent of the selection or of the whole drawing, and a point to centre on, by the
 * means each CAD kind offers: generated Basic macros, a VBA macro with answer files, or
 * automation. Each reader returns an optional Range in survey order, where X is the CAD's y, so
 * the swap is made once, at the point of reading. The public functions choose the reader from the
 * CAD kind and the OLE setting, and give() copies its result to the caller.
 */
#include "cadbridge/input/drawingrange.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/macros.h"
#include "cadbridge/commands/vbamacros.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/answerfile.h"
#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/waitforfile.h"
#include "platform/automationerror.h"

#include <QFile>

#include <algorithm>

using platform::AutomationError;
using platform::AutoArgs;
using platform::AutoValue;

namespace {

// Marks a coordinate as not found in vkGetDrawingCenter; it must lie far outside real coordinates,
// since it is tested by equality.
constexpr double kNotFound = 1.0e20;
constexpr int kVbaSeconds = 10;
constexpr int kShowAfterQuietPhase = 1;

// Held in survey order, not the CAD's: xMin and xMax are northings, yMin and yMax eastings.
struct Range
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The macro's answer: its lines, the file deleted.
std::optional<QStringList> runRangeMacro(const QStringList& lines, const QString& answer)
{
    // Removed before the run so that an old answer can't pass for a new one, and again after
    // reading. No value comes back if the macro did not run or wrote no file.
    QFile::remove(answer);
    const bool ran = vkRunMacroLines(lines) > 0;
    std::optional<QStringList> read = ran ? vkReadAnswerLines(answer) : std::nullopt;
    QFile::remove(answer);
    return read;
}

// The path is turned into a Basic string literal, so it can be put into the macro source as it is.
QString openAnswer(const QString& answer)
{
    return QStringLiteral("Open ") + vkBasicString(answer) + QStringLiteral(" For Output As #1");
}

// The macro first tries the first member of the selection set and prints all its points. If that
// yields nothing, it walks the design file for shapes with at least three points and prints the
// first and third vertex, which are opposite corners in a rectangle. Each such shape overwrites
// the previous one, so the last in the file counts.
std::optional<Range> ustnSelectedPoints()
{
    const QString answer = GetTempFileNameEx() + QStringLiteral(".tmp");
    const QString open = openAnswer(answer);
    const QStringList lines = {
        QStringLiteral("Sub main"),
        QStringLiteral("Dim elmok as Integer"),
        QStringLiteral("Dim p1 as MbePoint"),
        QStringLiteral("Dim p2 as MbePoint"),
        QStringLiteral("Dim elemSet as New MbeElementSet"),
        QStringLiteral("Dim inElem as New MbeElement"),
        QStringLiteral("Dim element as New MbeElement"),
        QStringLiteral("Dim setMember as MbeSetMember"),
        QStringLiteral("dim points() as MbePoint"),
        QStringLiteral("dim iPoint as Integer"),
        QStringLiteral("Dim filePos as Long"),
        QStringLiteral("elmok=0"),
        QStringLiteral("If elemSet.fromSelectionSet(1)=MBE_Success Then"),
        open,
        QStringLiteral("    status = elemSet.getFirst(setMember)"),
        QStringLiteral("    filepos = inElem.fromFile(setMember.filePos,setMember.fileNum)"),
        QStringLiteral("    If inElem.getPoints(points)=MBE_Success Then"),
        QStringLiteral("        For iPoint=LBound(points) To UBound(points)"),
        QStringLiteral("        print #1, points(iPoint).y"),
        QStringLiteral("        print #1, points(iPoint).x"),
        QStringLiteral("        Next iPoint"),
        QStringLiteral("        elmok = elmok+1"),
        QStringLiteral("    End If"),
        QStringLiteral("Close #1"),
        QStringLiteral("End If"),
        QStringLiteral("If elmok=0 Then"),
        QStringLiteral("   filePos = element.fromFile(0)"),
        QStringLiteral("   Do While filePos >= 0"),
        QStringLiteral("   If (element.type=MBE_Shape) Then"),
        QStringLiteral("      If element.getPoints (points) = MBE_Success And "
                       "UBound(points)-LBound(points)>1 Then"),
        QStringLiteral("         p1 = points(LBound(points))"),
        QStringLiteral("         p2 = points(LBound(points)+2)"),
        QStringLiteral("         elmok=1"),
        QStringLiteral("      End If"),
        QStringLiteral("   End If"),
        QStringLiteral("   filePos = element.fromFile (filePos + element.fileSize)"),
        QStringLiteral("   Loop"),
        QStringLiteral("   If elmok=1 Then"),
        QStringLiteral("      ") + open,
        QStringLiteral("      print #1, p1.y"),
        QStringLiteral("      print #1, p1.x"),
        QStringLiteral("      print #1, p2.y"),
        QStringLiteral("      print #1, p2.x"),
        QStringLiteral("      Close #1"),
        QStringLiteral("   End If"),
        QStringLiteral("End If"),
        QStringLiteral("end sub"),
    };
    const std::optional<QStringList> read = runRangeMacro(lines, answer);
    if (!read || read->size() < 4)
        return std::nullopt; // one point is no range
    Range range;
    for (qsizetype i = 0; i + 1 < read->size(); i += 2) {
        const double x = StrToFloatTolerant(read->at(i));
        const double y = StrToFloatTolerant(read->at(i + 1));
        // The first point sets all four limits; starting from the zeros of Range would pull the
        // origin into the result.
        if (i == 0) {
            range = {x, y, x, y};
            continue;
        }
        range.xMin = std::min(range.xMin, x);
        range.xMax = std::max(range.xMax, x);
        range.yMin = std::min(range.yMin, y);
        range.yMax = std::max(range.yMax, y);
    }
    return range;
}

// The macro keeps the running limits itself and prints just four numbers, however large the file
// is. It steps from element to element by file position plus size until the position turns
// negative. When no element yields points it opens no answer file, which ends as no range here.
std::optional<Range> ustnRangeByMacro()
{
    const QString answer = GetTempFileNameEx() + QStringLiteral(".tmp");
    QStringList lines = {
        QStringLiteral("Sub main"),
        QStringLiteral("Dim elmok as Integer"),
        QStringLiteral("Dim xmin as double"),
        QStringLiteral("Dim xmax as double"),
        QStringLiteral("Dim ymin as double"),
        QStringLiteral("Dim ymax as double"),
        QStringLiteral("Dim x as double"),
        QStringLiteral("Dim y as double"),
        QStringLiteral("Dim element as New MbeElement"),
        QStringLiteral("dim points() as MbePoint"),
        QStringLiteral("dim iPoint as Integer"),
        QStringLiteral("Dim filePos as Long"),
        QStringLiteral("elmok=0"),
        QStringLiteral("   filePos = element.fromFile(0)"),
        QStringLiteral("   Do While filePos >= 0"),
        QStringLiteral("   If element.getPoints (points) = MBE_Success Then"),
        QStringLiteral("        For iPoint=LBound(points) To UBound(points)"),
        QStringLiteral("        x = points(iPoint).y"),
        QStringLiteral("        y = points(iPoint).x"),
        QStringLiteral("        if elmok = 0 Then"),
        QStringLiteral("           xmin = x"),
        QStringLiteral("           xmax = x"),
        QStringLiteral("           ymin = y"),
        QStringLiteral("           ymax = y"),
        QStringLiteral("           elmok=1"),
        QStringLiteral("        End If"),
    };
    // Each row becomes one If block in the point loop: the test, the limit to change and its new
    // value. The first row gives "if x<xmin then", "xmin = x", "End If". Names must match the Dim
    // lines above.
    const struct
    {
        const char* test;
        const char* name;
        const char* value;
    } widen[] = {{"x<xmin", "xmin", "x"},
                 {"x>xmax", "xmax", "x"},
                 {"y<ymin", "ymin", "y"},
                 {"y>ymax", "ymax", "y"}};
    for (const auto& w : widen)
        lines << QStringLiteral("        if %1 then").arg(QLatin1String(w.test))
              << QStringLiteral("           %1 = %2").arg(QLatin1String(w.name),
                                                       QLatin1String(w.value))
              << QStringLiteral("        End If");
    // The print order xmin, ymin, xmax, ymax is the member order of Range, and the return below
    // relies on it.
    lines << QStringLiteral("        Next iPoint") << QStringLiteral("   End If")
          << QStringLiteral("   filePos = element.fromFile (filePos + element.fileSize)")
          << QStringLiteral("   Loop") << QStringLiteral("   If elmok=1 Then")
          << QStringLiteral("      ") + openAnswer(answer) << QStringLiteral("      print #1, xmin")
          << QStringLiteral("      print #1, ymin") << QStringLiteral("      print #1, xmax")
          << QStringLiteral("      print #1, ymax") << QStringLiteral("      Close #1")
          << QStringLiteral("   End If") << QStringLiteral("end sub");
    const std::optional<QStringList> read = runRangeMacro(lines, answer);
    if (!read || read->size() < 4)
        return std::nullopt;
    return Range{StrToFloatTolerant(read->at(0)), StrToFloatTolerant(read->at(1)),
                 StrToFloatTolerant(read->at(2)), StrToFloatTolerant(read->at(3))};
}

std::optional<Range> ustnRangeByAutomation()
{
    try {
        const AutoValue range = vkAppIntf.get(QStringLiteral("ActiveModelReference"))
                                    .call(QStringLiteral("Range"), {false});
        const platform::Point3 low = range.get(QStringLiteral("Low")).toPoint();
        const platform::Point3 high = range.get(QStringLiteral("High")).toPoint();
        // Index 1 is the CAD's y and index 0 its x, so Low (10, 20) and High (30, 40) give X 20 to
        // 40 and Y 10 to 30.
        return Range{low[1], low[0], high[1], high[0]};
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

QString vbaCommunicationText()
{
    return LangMsg(QStringLiteral("msg30a"), QStringLiteral("Komunikacja z %s..."))
        .replace(QStringLiteral("%s"), vkCadName);
}

QString vbaTimeoutText()
{
    return LangMsg(QStringLiteral("msg30b"), QStringLiteral("Program %s nie odpowiedział."))
        .replace(QStringLiteral("%s"), vkCadName);
}

// The macro answers in two files: the numbers in one, and a second whose appearance tells that it
// has finished. Both names are fixed, so nothing is started unless old copies could be cleared
// away.
std::optional<Range> acadRangeByVba()
{
    if (!vkUseVbaMacro)
        return std::nullopt;
    const QString out = GetTempDir() + QStringLiteral("Vekto_out.tmp");
    const QString end = GetTempDir() + QStringLiteral("Vekto_end.tmp");
    if (!DeleteStaleAnswerFile(out, end))
        return std::nullopt;
    if (vkRunBridgeVbaMacro(QStringLiteral("ThisDrawing.GetDrawingBoundingBox")) == vkDone)
        WaitForFile(end, 1, vbaCommunicationText(), kShowAfterQuietPhase, kVbaSeconds,
                    vbaTimeoutText());
    QFile::remove(end);
    // Read whatever the wait brought: after a timeout or a macro that did not start, a missing or
    // short answer is caught by the test below.
    const std::optional<QStringList> read = vkReadAnswerLines(out);
    QFile::remove(out);
    // The first line must be a positive number before the four limits after it are used, so at
    // least five lines are needed.
    if (!read || read->size() < 5 || read->at(0).trimmed().toInt() <= 0)
        return std::nullopt;
    return Range{StrToFloatTolerant(read->at(1)), StrToFloatTolerant(read->at(2)),
                 StrToFloatTolerant(read->at(3)), StrToFloatTolerant(read->at(4))};
}

// A corner the CAD gave, in survey order.
void surveyCorner(const AutoValue& point, double& X, double& Y)
{
    double z = 0.0;
    // The swap lies in the argument order: the CAD's first coordinate lands in Y and its second in
    // X. Height is read and dropped.
    vkPointFromVariant(point, Y, X, z);
}

// Joins the bounding boxes of all model space entities, at the cost of automation calls for each
// one. It serves when the drawing's own extent variables can't be read.
std::optional<Range> acadRangeByEntities()
{
    try {
        vkDetectModelSpaceIndexBase();
        const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
        const int count = modelSpace.get(QStringLiteral("Count")).toInt();
        if (count <= 0)
            return std::nullopt;
        std::optional<Range> range;
        // Collections may count from 0 or 1 depending on the CAD, hence the detected base: 3
        // entities with base 1 are items 1 to 3.
        for (int i = vkIndexBase; i < count + vkIndexBase; ++i) {
            // Fresh empty values for each entity, which the call fills with the low and high
            // corner.
            AutoArgs corners{AutoValue(), AutoValue()};
            try {
                modelSpace.item(i).callByRef(QStringLiteral("GetBoundingBox"), corners);
            } catch (const AutomationError&) {
                continue; // an entity without extents
            }
            Range box;
            surveyCorner(corners[0], box.xMin, box.yMin);
            surveyCorner(corners[1], box.xMax, box.yMax);
            // The first box that could be read is taken whole, so no starting value distorts the
            // limits. If every entity is skipped, the range stays empty.
            if (!range) {
                range = box;
                continue;
            }
            range->xMin = std::min(range->xMin, box.xMin);
            range->yMin = std::min(range->yMin, box.yMin);
            range->xMax = std::max(range->xMax, box.xMax);
            range->yMax = std::max(range->yMax, box.yMax);
        }
        if (range && range->xMin <= range->xMax && range->yMin <= range->yMax)
            return range;
    } catch (const AutomationError&) {
    }
    return std::nullopt;
}

std::optional<Range> acadRangeByAutomation()
{
    try {
        // The extents are asked of the drawing itself, which takes two calls whatever its size.
        // Only an error leads to the walk over the entities.
        const AutoValue low = vkDocument.call(QStringLiteral("GetVariable"), {"EXTMIN"});
        const AutoValue high = vkDocument.call(QStringLiteral("GetVariable"), {"EXTMAX"});
        Range range;
        surveyCorner(low, range.xMin, range.yMin);
        surveyCorner(high, range.xMax, range.yMax);
        return range;
    } catch (const AutomationError&) {
        return acadRangeByEntities();
    }
}

// DesignCAD's boxes come as (YMin, XMin, [z,] YMax, XMax, [z]).
std::optional<Range> designCadBox(const AutoValue& owner, const QString& member)
{
    try {
        // The number of arguments must fit the object model: four without heights in the old one,
        // six with them in the new one.
        AutoArgs args = vkDcadOldObjectModel ? AutoArgs{0.0, 0.0, 0.0, 0.0}
                                             : AutoArgs{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        const AutoValue answer = owner.callByRef(member, args);
        // Index where the high corner starts. In the new model args[3] is YMax and args[4] XMax;
        // in the old one they are args[2] and args[3]. The low corner is at 0 and 1 in both.
        const int high = vkDcadOldObjectModel ? 2 : 3;
        Range range{args[1].toDouble(), args[0].toDouble(), args[high + 1].toDouble(),
                    args[high].toDouble()};
        // Only this member's return value tells whether there is a box; the answer of
        // DrawingBoundingBox is not looked at.
        if (member == QLatin1String("GetBoundingBox") && !answer.toBool())
            return std::nullopt;
        return range;
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

// Without a range the caller's four variables keep their old values, so they may be used only
// after true.
bool give(const std::optional<Range>& range, double& XMin, double& YMin, double& XMax,
          double& YMax)
{
    if (!range)
        return false;
    XMin = range->xMin;
    YMin = range->yMin;
    XMax = range->xMax;
    YMax = range->yMax;
    return true;
}

} // namespace

bool vkGetSelectedElementPoints(double& XMin, double& YMin, double& XMax, double& YMax)
{
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        // From this version on, the Basic macro is not tried and the selection has no points to
        // give.
        if (vkCadVersion >= kUstnConnectVersion)
            return false;
        return give(ustnSelectedPoints(), XMin, YMin, XMax, YMax);
    case CadKind::DesignCad:
        // The selection object is fetched before designCadBox() is entered, so its own catch
        // doesn't cover that call and this one must.
        try {
            return give(designCadBox(vkDocument.get(QStringLiteral("Selection")),
                                     QStringLiteral("GetBoundingBox")),
                        XMin, YMin, XMax, YMax);
        } catch (const AutomationError&) {
            return false;
        }
    default: return false;
    }
}

bool vkGetDrawingRange(double& XMin, double& YMin, double& XMax, double& YMax)
{
    const CadOperation operation;
    std::optional<Range> range;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        // The ways are not tried in turn: with OLE on, a failed automation call gives no range and
        // the macro is not run. Ustn7 takes the macro whatever the OLE setting.
        range = vkCadKind == CadKind::Ustn && vkUseOle ? ustnRangeByAutomation()
                                                        : ustnRangeByMacro();
        break;
    case CadKind::Acad:
    case CadKind::Icad: range = vkUseOle ? acadRangeByAutomation() : acadRangeByVba(); break;
    case CadKind::DesignCad:
        range = designCadBox(vkDocument, QStringLiteral("DrawingBoundingBox"));
        break;
    default: break;
    }
    return give(range, XMin, YMin, XMax, YMax);
}

// Outside the AutoCAD family this is the middle of the drawing's range. In that family it is the
// low corner of one entity from the middle of the model space order, which spares reading every
// box but is not the geometric centre.
bool vkGetDrawingCenter(double& X, double& Y)
{
    // On failure the caller's variables hold this marker, unlike in the range functions, which
    // leave them untouched.
    X = Y = kNotFound;
    if (vkCadKind == CadKind::None)
        return false;
    const CadOperation operation;
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) {
        if (!vkUseOle)
            return false;
        try {
            vkDetectModelSpaceIndexBase();
            const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
            const int count = modelSpace.get(QStringLiteral("Count")).toInt();
            if (count > 0) {
                AutoArgs corners{AutoValue(), AutoValue()};
                // Integer division picks the middle item, the earlier one for an even count: 5
                // entities give offset 2, 4 give 1, and a single one gives 0. The index base is
                // added afterwards.
                modelSpace.item((count - 1) / 2 + vkIndexBase)
                    .callByRef(QStringLiteral("GetBoundingBox"), corners);
                surveyCorner(corners[0], X, Y);
            }
        } catch (const AutomationError&) {
        }
    } else {
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        if (vkGetDrawingRange(xMin, yMin, xMax, yMax)) {
            // Limits of 2 and 8 give 5. Without a range both values keep the marker and the last
            // line returns false.
            X = (xMin + xMax) / 2;
            Y = (yMin + yMax) / 2;
        }
    }
    return X != kNotFound && Y != kNotFound;
}
