/*
 * Lets the user pick a line-like element and copies its vertices into the caller's arrays, with
 * the CAD's x stored in Y and its y in X. MicroStation before version 10 does it all in one Basic
 * macro, which tests the element, repeats on a wrong kind and prints every vertex. Other CADs need
 * automation: vkPickElement supplies a handle, the element is fetched by it, its kind is checked
 * and the vertices are read through the object model. Both routes leave the last pick variables
 * set and report success only from two vertices up.
 */
#include "cadbridge/readback/picklinevertices.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/entities/entitykinds.h"
#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/locatemacro.h"
#include "cadbridge/readback/pickelement.h"
#include "cadbridge/readback/ustnlocate.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/numbers.h"

using platform::AutoValue;

namespace {

LocateMacro lineMacro()
{
    LocateMacro macro;
    macro.repeatUntilFits = true;
    macro.dims = {QStringLiteral("Dim saveMsgs        as Integer"),
                  QStringLiteral("Dim elemSet         as New MbeElementSet"),
                  QStringLiteral("Dim elem            as New MbeElement"),
                  QStringLiteral("Dim filePos         as Long"),
                  QStringLiteral("Dim point           as MbePoint"),
                  QStringLiteral("Dim firstScreenPt   as MbePoint"),
                  QStringLiteral("Dim view            as Integer"),
                  QStringLiteral("Dim haveAcceptPoint as Integer"),
                  QStringLiteral("dim points()    as MbePoint"),
                  QStringLiteral("dim iPoint      as Integer"),
                  QStringLiteral("Dim cmdString   as String"),
                  QStringLiteral("Dim continueLocate  as Integer")};
    // The test does two jobs: it checks the type and, through getPoints, fills the points array
    // that the body later prints. Dropping the getPoints call would leave the body nothing to loop
    // over.
    macro.test = QStringLiteral(
        "If ((elem.type=MBE_Line)or(elem.type=MBE_LineString)or(elem.type=MBE_MultiLine))and( "
        "elem.getPoints (points) = MBE_Success) Then");
    macro.notThisKind = QStringLiteral("Wskazany element nie jest linią");
    // The file number comes second here, before the clicked point, whereas the macro for a single
    // element prints it last. The vertices follow as x, y, z on three lines each.
    macro.body = [](const QString& openAnswer) {
        return QStringList{QStringLiteral("elem.display MBE_Hilite"),
                           openAnswer,
                           QStringLiteral("print #1,Str$(filePos)"),
                           QStringLiteral("If elem.isFromActiveModel Then"),
                           QStringLiteral("print #1,0"),
                           QStringLiteral("Else"),
                           QStringLiteral("print #1,Str$(elem.FileNum)"),
                           QStringLiteral("End If"),
                           QStringLiteral("print #1,point.x"),
                           QStringLiteral("print #1,point.y"),
                           QStringLiteral("print #1,point.z"),
                           QStringLiteral("For iPoint = LBound(points) To UBound(points)"),
                           QStringLiteral("print #1,points(iPoint).x"),
                           QStringLiteral("print #1,points(iPoint).y"),
                           QStringLiteral("print #1,points(iPoint).z"),
                           QStringLiteral("Next iPoint"),
                           QStringLiteral("Close #1"),
                           QStringLiteral("elem.display MBE_NormalDraw")};
    };
    return macro;
}

int pickByBasic(const QString& prompt, std::vector<double>& X, std::vector<double>& Y,
                std::vector<double>& Z, int& count)
{
    vkLastPickHandle.clear();
    vkLastPickModel.clear();
    const LocateAnswer answer = vkRunLocateMacro(
        lineMacro(), prompt, QStringLiteral("Wskaż linię, lub kliknij przerwij aby zakończyć."));
    // Five lines come before the vertices: file position, file number and the clicked point's x, y
    // and z.
    if (!answer.lines || answer.lines->size() < 5)
        return 0;
    const QStringList& lines = *answer.lines;
    auto number = [&lines](qsizetype i) { return StrToFloatTolerant(lines[i].trimmed()); };
    count = 0;
    vkLastPickFilePos = lines[0].trimmed().toLongLong();
    vkLastPickModel = vkUstnModelOfFileNumber(lines[1]);
    vkLastPickPoint = {number(3), number(2), number(4)};
    // Takes only complete triples and stops when X is full. With 11 lines, i = 5 and i = 8 each
    // give a vertex and i = 11 ends the loop, so count is 2.
    for (qsizetype i = 5; i + 2 < lines.size() && count < int(X.size()); i += 3) {
        Y[std::size_t(count)] = number(i);
        X[std::size_t(count)] = number(i + 1);
        Z[std::size_t(count)] = number(i + 2);
        ++count;
    }
    QString handle;
    handle = vkHandleFromFilePos(vkLastPickFilePos, vkLastPickModel.toLongLong());
    vkLastPickHandle = handle;
    return count >= 2 ? 1 : 0;
}

// The entity kind codes accepted as lines on the automation route; for any other code the pick
// returns 0 without repeating.
bool isLineKind(int code)
{
    return code == 2 || code == 22 || code == 25 || code == 21 || code == 40;
}

} // namespace

int vkPickLineVertices(const QString& prompt, std::vector<double>& X, std::vector<double>& Y,
                       std::vector<double>& Z, int& count)
{
    count = 0;
    // The macro route checks capacity against X alone while writing to all three arrays, so
    // shorter Y or Z would be overrun.
    if (Y.size() < X.size() || Z.size() < X.size())
        return 0;
    vkEnsureInitialized();
    if (vkCadKind == CadKind::Ustn7 || (vkCadKind == CadKind::Ustn && vkCadVersion < 10.0f)) {
        const CadOperation operation;
        return pickByBasic(prompt, X, Y, Z, count);
    }
    const CadOperation operation;
    if (!vkUseOle)
        return vkNotSupported;
    QString handle;
    // The output references are the shared last pick fields themselves, so the click lands there
    // directly and no separate copy is needed.
    vkPickElement(prompt, vkLastPickPoint.X, vkLastPickPoint.Y, handle);
    if (handle.isEmpty())
        return 0;
    AutoValue element;
    // vkPickElement has just set the model for a MicroStation pick or left it empty for the other
    // families, so this has to follow the pick.
    element = vkElementFromHandleInModel(handle, vkLastPickModel);
    vkEntityKindCode typeCode = vkGetEntityTypeCode(element);
    if (!isLineKind(typeCode))
        return 0;
    vkDetectModelSpaceIndexBase();
    vkGetEntityVertices(element, X, Y, Z, typeCode, count);
    return count >= 2 ? 1 : 0;
}
