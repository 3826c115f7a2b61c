/*
 * Has the user pick a text and fills a PickedText with its content, size, rotation, origin, box
 * centre and clicked point. Old MicroStation runs a Basic macro whose printed lines are read by
 * index; from version 10 the element is picked by handle and read through vkReadUstnElement,
 * repeating until it is a text; the AutoCAD and IntelliCAD families read the entity's properties.
 * All routes swap the CAD's x and y into Y and X, and where no box can be had the IntelliCAD route
 * estimates the centre from alignment and size. A failed pick may leave the structure partly
 * filled, so only a result of 1 makes it usable.
 */
#include "cadbridge/readback/picktext.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/entities/entitykinds.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/locatemacro.h"
#include "cadbridge/readback/pickelement.h"
#include "cadbridge/readback/ustnelementread.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "platform/automationerror.h"

#include <cmath>
#include <numbers>

using platform::AutoArgs;
using platform::AutomationError;
using platform::AutoValue;

namespace {

// How long the "not a text" message stays in the status bar before the next prompt can replace it.
constexpr int kNotTextPauseMs = 500;
// MicroStation element types that pickConnect accepts: a single text and a text node. The Basic
// macro takes MBE_Text only.
constexpr int kText = 17;
constexpr int kTextNode = 7;

LocateMacro textMacro()
{
    LocateMacro macro;
    macro.repeatUntilFits = true;
    macro.functions = vkAtn2FunctionLines();
    macro.dims = {QStringLiteral("Dim range as MbeRange"),
                  QStringLiteral("Dim saveMsgs        as Integer"),
                  QStringLiteral("Dim elemSet         as New MbeElementSet"),
                  QStringLiteral("Dim elem            as New MbeElement"),
                  QStringLiteral("Dim filePos         as Long"),
                  QStringLiteral("Dim point        as MbePoint"),
                  QStringLiteral("Dim centroid        as MbePoint"),
                  QStringLiteral("Dim origin          as MbePoint"),
                  QStringLiteral("Dim go          as MbePoint"),
                  QStringLiteral("Dim firstScreenPt   as MbePoint"),
                  QStringLiteral("Dim view            as Integer"),
                  QStringLiteral("Dim haveAcceptPoint as Integer"),
                  QStringLiteral("dim rotation(1 to 3,1 to 3) as Double"),
                  QStringLiteral("dim angle       as Double"),
                  QStringLiteral("dim wys         as Double"),
                  QStringLiteral("dim szer        as Double"),
                  QStringLiteral("dim elemText    as String"),
                  QStringLiteral("dim cmdString   as String"),
                  QStringLiteral("Dim continueLocate  as Integer")};
    // getOrigin is part of the test because it also fills origin, which the body prints.
    macro.test =
        QStringLiteral("If (elem.type=MBE_Text)and(elem.getOrigin (origin) = MBE_Success) Then");
    macro.notThisKind = QStringLiteral("Wskazany element nie jest tekstem");
    macro.body = [](const QString& openAnswer) {
        return QStringList{
            QStringLiteral("elem.display MBE_Hilite"),
            QStringLiteral("status=elem.getString(elemText)"),
            QStringLiteral("status=elem.getCentroid (centroid)"),
            QStringLiteral(
                "If (status<>MBE_Success)or((centroid.x=0)and(centroid.y=0))  then"),
            QStringLiteral("status=elem.getRange(range)"),
            QStringLiteral("centroid.x=(range.xHigh+range.xLow)/(2)"),
            QStringLiteral("centroid.y=(range.yHigh+range.yLow)/(2)"),
            QStringLiteral("End If"),
            QStringLiteral("status=elem.getRotation(rotation)"),
            QStringLiteral("angle =atn2( rotation(1,1),rotation(1,2))"),
            QStringLiteral("wys=elem.charHeight"),
            QStringLiteral("szer=elem.charWidth"),
            openAnswer,
            QStringLiteral("print #1,elem.filePos"),
            QStringLiteral("print #1,elemText"),
            QStringLiteral("print #1,origin.x"),
            QStringLiteral("print #1,origin.y"),
            QStringLiteral("print #1,centroid.x"),
            QStringLiteral("print #1,centroid.y"),
            QStringLiteral("print #1,angle"),
            QStringLiteral("print #1,szer"),
            QStringLiteral("print #1,wys"),
            QStringLiteral("print #1,point.x"),
            QStringLiteral("print #1,point.y"),
            QStringLiteral("print #1,elem.font"),
            QStringLiteral("print #1,elem.levelcode"),
            QStringLiteral("print #1,elem.color"),
            QStringLiteral("Close #1"),
            QStringLiteral("elem.display MBE_NormalDraw")};
    };
    return macro;
}

int pickByBasic(const QString& prompt, PickedText& t)
{
    const LocateAnswer answer = vkRunLocateMacro(
        textMacro(), prompt, QStringLiteral("Wskaż tekst, lub kliknij przerwij aby zakończyć."));
    // A wait that did not succeed is passed on as it is, so vkPickText can return values below
    // zero as well as 0.
    if (answer.waited <= 0)
        return answer.waited;
    if (!answer.lines)
        return 0; // nothing located
    const QStringList& lines = *answer.lines;
    if (lines.size() < 11)
        return 0;
    auto number = [&lines](qsizetype i) { return StrToFloatTolerant(lines[i].trimmed()); };
    vkLastPickFilePos = lines[0].trimmed().toLongLong();
    // Not trimmed, unlike the numbers, so leading and trailing blanks of the text survive.
    t.text = lines[1];
    t.Y = number(2);
    t.X = number(3);
    t.centreY = number(4);
    t.centreX = number(5);
    t.rotation = number(6);
    t.charWidth = number(7);
    t.height = number(8);
    t.pickY = number(9);
    t.pickX = number(10);
    QString handle;
    // The handle is built with model 0, as this macro prints no file number.
    handle = vkHandleFromFilePos(vkLastPickFilePos, 0);
    vkLastPickHandle = handle;
    return 1;
}

// Failure is swallowed because the status line is only a hint to the user and must not end a pick.
void showStatus(const QString& text)
{
    try {
        vkAppIntf.call(QStringLiteral("ShowStatus"), {text});
    } catch (const AutomationError&) {
    }
}

// Loops until a text is picked. An empty handle or an element that cannot be read ends the loop
// with 0; only a readable element of another type leads to a new prompt.
int pickConnect(const QString& prompt, PickedText& t)
{
    int result = 0;
    for (;;) {
        double x = 0.0, y = 0.0;
        QString handle;
        vkPickElement(prompt, x, y, handle);
        if (handle.isEmpty())
            break;
        AutoValue element;
        element = vkElementFromHandleInModel(handle, vkLastPickModel);
        const std::optional<UstnElementReading> read = vkReadUstnElement(element);
        if (!read)
            break;
        if (read->type != kText && read->type != kTextNode) {
            showStatus(QStringLiteral("wskazany element nie jest tekstem"));
            SleepMs(kNotTextPauseMs);
            continue;
        }
        t.text = read->text;
        // Index 0 of the origin is the CAD's x and index 1 its y, so they go to Y and X.
        t.X = read->origin[1];
        t.Y = read->origin[0];
        t.rotation = -read->rotation; // clockwise, as the drawing model reads it
        t.charWidth = read->width;
        t.height = read->height;
        t.pickX = vkLastPickPoint.X;
        t.pickY = vkLastPickPoint.Y;
        // An element without a range leaves the centre as the caller passed it.
        if (read->hasRange) {
            t.centreY = (read->low[0] + read->high[0]) / 2;
            t.centreX = (read->low[1] + read->high[1]) / 2;
        }
        vkLastPickHandle = handle;
        result = 1;
        break;
    }
    // Reached from every exit of the loop, so the refusal message does not stay on screen.
    showStatus(QString());
    return result;
}

// The class from EntityName decides when it can be read, even if the answer is no. The numeric
// EntityType is consulted only when reading the name raises an error.
bool isText(const AutoValue& entity)
{
    try {
        const QString entityClass =
            vkAcadEntityClass(entity.get(QStringLiteral("EntityName")).toText());
        return entityClass == QLatin1String("TEXT") || entityClass == QLatin1String("MTEXT");
    } catch (const AutomationError&) {
    }
    try {
        return entity.get(QStringLiteral("EntityType")).toInt() == 33;
    } catch (const AutomationError&) {
        return false;
    }
}

// Character width is the width factor times the height: a factor of 0.8 at height 2.5 gives 2.0.
// The factor comes from the entity, or else from its text style, and when neither can be read it
// counts as 1.
double charWidthOf(const AutoValue& entity, double height)
{
    try {
        return entity.get(QStringLiteral("ScaleFactor")).toDouble() * height;
    } catch (const AutomationError&) {
    }
    try {
        const QString style = entity.get(QStringLiteral("StyleName")).toText();
        return vkDocument.get(QStringLiteral("TextStyles"))
                   .item(style)
                   .get(QStringLiteral("Width"))
                   .toDouble() *
               height;
    } catch (const AutomationError&) {
        return height;
    }
}

// A point in the CAD's own axis order; the swap to interface coordinates is left to the code that
// uses it.
struct CadPoint
{
    double x = 0.0, y = 0.0, z = 0.0;
};

CadPoint pointOf(const AutoValue& value)
{
    CadPoint p;
    vkPointFromVariant(value, p.x, p.y, p.z);
    return p;
}

// The IntelliCAD family's point objects; false when something could not be read.
bool readIcadText(const AutoValue& entity, PickedText& t)
{
    try {
        const CadPoint insertion = pointOf(entity.get(QStringLiteral("InsertionPoint")));
        t.X = insertion.y;
        t.Y = insertion.x;
        try {
            const AutoValue library = vkApp.get(QStringLiteral("Library"));
            // The bounding box call gets two ready-made point objects to fill, where the array
            // route in pickAcad passes empty values.
            AutoArgs corners{library.call(QStringLiteral("CreatePoint"), {0.0, 0.0, 0.0}),
                             library.call(QStringLiteral("CreatePoint"), {0.0, 0.0, 0.0})};
            entity.callByRef(QStringLiteral("GetBoundingBox"), corners);
            const CadPoint low = pointOf(corners[0]);
            const CadPoint high = pointOf(corners[1]);
            t.centreX = (low.y + high.y) / 2;
            t.centreY = (low.x + high.x) / 2;
            return true;
        } catch (const AutomationError&) {
        }
        CadPoint centre;
        // Reached only when the bounding box failed. An unreadable alignment point leaves centre
        // at 0, 0, which the next test treats as not set and replaces with the insertion point.
        try {
            centre = pointOf(entity.get(QStringLiteral("TextAlignmentPoint")));
        } catch (const AutomationError&) {
        }
        if (centre.x == 0.0 && centre.y == 0.0) {
            t.centreX = t.X;
            t.centreY = t.Y;
        } else {
            t.centreX = centre.y;
            t.centreY = centre.x;
        }
        // Estimated half length of the text, taking every character as equally wide: 10 characters
        // of width 2.0 give 10.
        const double half = t.text.size() * t.charWidth / 2;
        // The direction along the baseline in interface coordinates. For an unrotated text
        // t.rotation is 2π, so the cosine is about 0 and the sine 1, and the shift goes wholly
        // into Y, the CAD's x.
        const double across = t.rotation + std::numbers::pi / 2;
        const int horizontal = entity.get(QStringLiteral("HorizontalAlignment")).toInt();
        // Alignment 0 has the point at the start of the text, so the centre lies half a length
        // ahead; 2 has it at the end, so half a length back. Other values need no shift along the
        // text.
        const int sign = horizontal == 0 ? 1 : horizontal == 2 ? -1 : 0;
        t.centreX += sign * std::cos(across) * half;
        t.centreY += sign * std::sin(across) * half;
        const int vertical = entity.get(QStringLiteral("VerticalAlignment")).toInt();
        // The same across the baseline: 0 and 1 move the centre up by half the height, 3 moves it
        // down, and other values leave it. Unrotated, the shift goes into X, the CAD's y.
        const int up = vertical == 0 || vertical == 1 ? 1 : vertical == 3 ? -1 : 0;
        t.centreX += up * std::cos(t.rotation) * t.height / 2;
        t.centreY += up * std::sin(t.rotation) * t.height / 2;
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

int pickAcad(const QString& prompt, PickedText& t)
{
    QString handle;
    vkPickElement(prompt, t.pickX, t.pickY, handle);
    if (handle.isEmpty())
        return 0;
    try {
        const AutoValue entity = vkDocument.call(QStringLiteral("HandleToObject"), {handle});
        if (!isText(entity))
            return 0;
        t.text = entity.get(QStringLiteral("TextString")).toText();
        t.height = entity.get(QStringLiteral("Height")).toDouble();
        t.charWidth = charWidthOf(entity, t.height);
        // The CAD measures counterclockwise and PickedText clockwise, so π/2 becomes 3π/2. An
        // unrotated text gives 2π, not 0.
        t.rotation = 2 * std::numbers::pi - entity.get(QStringLiteral("Rotation")).toDouble();
        // Text, height, character width and rotation have to be set by now, because readIcadText
        // estimates the centre from them. When it returns false, the array route below overwrites
        // whatever origin and centre it had stored.
        if (vkCadKind == CadKind::Icad && readIcadText(entity, t))
            return 1;
        const platform::AutoArray insertion =
            entity.get(QStringLiteral("InsertionPoint")).toArray();
        t.X = insertion.at(1).toDouble();
        t.Y = insertion.at(0).toDouble();
        AutoArgs corners{AutoValue(), AutoValue()};
        entity.callByRef(QStringLiteral("GetBoundingBox"), corners);
        const platform::AutoArray low = corners[0].toArray();
        const platform::AutoArray high = corners[1].toArray();
        t.centreX = (low.at(1).toDouble() + high.at(1).toDouble()) / 2;
        t.centreY = (low.at(0).toDouble() + high.at(0).toDouble()) / 2;
        return 1;
    } catch (const AutomationError&) {
        return 0;
    } catch (const std::out_of_range&) {
        // A point array with too few elements makes at() throw, which counts as a failed pick like
        // an automation error.
        return 0;
    }
}

} // namespace

int vkPickText(const QString& prompt, PickedText& picked)
{
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: {
        // The window comes to the front here because the macro route does not go through
        // vkPickElement, which activates it for the others.
        vkActivateCadWindow();
        const CadOperation operation;
        return vkCadVersion >= 10.0f ? pickConnect(prompt, picked) : pickByBasic(prompt, picked);
    }
    case CadKind::Acad:
    case CadKind::Icad: {
        const CadOperation operation;
        return pickAcad(prompt, picked);
    }
    default: return vkNotSupported;
    }
}
