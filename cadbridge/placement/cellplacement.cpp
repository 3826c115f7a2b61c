/*
 * Lets the user place cells or blocks by clicking in the CAD, along one of two routes. For
 * MicroStation the request becomes a BASIC macro or, from the CONNECT version on, key-ins in the
 * input queue, and a loop around it asks for further copies. For the AutoCAD family the block is
 * first looked up as a file and in the drawing, then system variables are changed for the time of
 * the placement, and an insert command is built and sent, once or in a loop. On both routes
 * vkLockWhileDrawing has a say in whether the bridge waits for the user and catches the copy.
 */
#include "cadbridge/placement/cellplacement.h"

#include "cadbridge/attach/anglebase.h"
#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/placement/celllibrary.h"
#include "cadbridge/placement/lastelement.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/placedelement.h"
#include "cadbridge/placement/placementcatch.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/debuglog.h"
#include "common/dialogservice.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/processes.h"
#include "platform/automationerror.h"

#include <QFileInfo>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kDone = 0;
constexpr int kCellPauseWithOleMs = 100;
constexpr int kCellPauseWithoutOleMs = 300;
// Far outside any angle, so it can mark an ANGBASE that could not be read.
constexpr double kCellAngleBaseUnread = 1.0e20;

// What both routes need to know of one placement. The entry point leaves keyinName empty;
// placeUstnCell fills it in on its own copy once the name has passed vkKeyinArgument.
struct CellRequest
{
    QString keyinName; // the cell name as a key-in argument, empty for the active cell
    bool rotate = false;
    bool multi = false;
    // Zero or less means that no scale was asked: the MicroStation route then keeps the active
    // scale, the AutoCAD route sends 1.
    double scale = 0.0;
};

// --- MicroStation

QString setAppVariable(const char* indent, const char* name, int value)
{
    // The indent lands before the opening quote, so it is spacing in the macro and not part of the
    // variable name. The & makes the number a Long in BASIC: value 0 is written as 0&.
    return QStringLiteral("MbeSetAppVariable \"\", %1\"%2\", %3&")
        .arg(QLatin1String(indent), QLatin1String(name), QString::number(value));
}

QStringList relativeAndInteractive(int interactive)
{
    // Each setting is written under two names, with and without the tcb-> prefix. The two lines
    // for relative must stay first, because cellMacro takes them alone with mid(0, 2).
    return {setAppVariable("     ", "msToolSettings.placeCell.relative", 1),
            setAppVariable("", "tcb->msToolSettings.placeCell.relative", 1),
            setAppVariable("     ", "msToolSettings.placeCell.interactive", interactive),
            setAppVariable("", "tcb->msToolSettings.placeCell.interactive", interactive)};
}

// A key-in as one statement of the macro.
QString sendCommand(const QString& keyin)
{
    return QStringLiteral("MbeSendCommand ") + vkBasicString(keyin);
}

// The placement entered again with the rotation asked, at the scale of the first point. The
// scale goes as the ACTIVE XSCALE, YSCALE and ZSCALE key-ins, which every version takes with
// its value; a bare number keyed in, or "ACTIVE SCALE" alone, would be refused as a command.
QStringList scaleLines(const CellRequest& cell)
{
    const bool given = cell.scale > 0;
    const QString s = FloatToStrDec(8, cell.scale);
    QStringList lines;
    // The active scale has to be read into Scale before the lines below use its x, y and z.
    if (!given)
        lines << QStringLiteral("stat = MbeSettings.getScale(Scale)");
    // The macro has already consumed the first click, so the point is sent again to the newly
    // started command.
    lines << sendCommand(QStringLiteral("place cell icon"))
          << QStringLiteral("MbeSendDataPoint point, view");
    for (const char axis : {'X', 'Y', 'Z'}) {
        // The Z scale is wrapped in a test that runs in the macro, so a 2D design file gets only
        // the X and Y key-ins.
        if (axis == 'Z')
            lines << QStringLiteral("If MbeDgnInfo.dgn3D <> 0 Then");
        // With a scale asked, the number is fixed in the macro's text; otherwise the macro joins
        // it in at run time, for X as "ACTIVE XSCALE "+Str$(Scale.x).
        lines << (given ? sendCommand(QStringLiteral("ACTIVE %1SCALE %2").arg(QChar(axis), s))
                        : QStringLiteral("MbeSendCommand \"ACTIVE %1SCALE \"+Str$(Scale.%2)")
                              .arg(QChar(axis), QChar(axis).toLower()));
        if (axis == 'Z')
            lines << QStringLiteral("End If");
    }
    return lines;
}

// A key-in the user typed instead of a point is passed on to the CAD and ends the macro.
QStringList passKeyin()
{
    // Opens two If blocks and closes only the inner one, so the caller must add an End If for the
    // other. The caller must also define lab2.
    return {QStringLiteral("If MbeState.inputType = MBE_CommandInput then"),
            QStringLiteral("If MbeState.getInputCommand (cmdString) = MBE_Success Then"),
            QStringLiteral("MbeSendCommand cmdString"), QStringLiteral("goto lab2"),
            QStringLiteral("End If")};
}

QStringList cellMacro(const CellRequest& cell)
{
    QStringList lines = {QStringLiteral("Sub Main"), QStringLiteral("Dim point As MbePoint"),
                         QStringLiteral("Dim view as Integer"),
                         QStringLiteral("Dim Scale as MbePoint"),
                         QStringLiteral("Dim cmdString as String")};
    // Stands before lab1, so a macro that repeats itself chooses the cell only once.
    if (!cell.keyinName.isEmpty())
        lines << sendCommand(QStringLiteral("ar=") + cell.keyinName);
    if (cell.multi)
        lines << QStringLiteral("lab1:");
    // A scale asked is set in the same key-in that starts the command, ahead of the command
    // itself.
    lines << (cell.scale > 0 ? sendCommand(QStringLiteral("as=%1;place cell icon")
                                               .arg(FloatToStrDec(8, cell.scale)))
                             : sendCommand(QStringLiteral("place cell icon")));
    // The command is started a second time after the tool settings have changed, so that it runs
    // with them. Without rotation the macro ends here and the click goes straight to the CAD.
    lines << setAppVariable("", "tcb->ext_locks.trueScaleCells", 0) << relativeAndInteractive(0)
          << sendCommand(QStringLiteral("place cell icon"));
    if (cell.rotate) {
        // With rotation the macro takes the first click itself. Only then does it switch the tool
        // to interactive, start it again and hand that point back, so the second click can turn
        // the cell.
        lines << QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput")
              << QStringLiteral("If MbeState.inputType = MBE_DataPointInput Then")
              << QStringLiteral("If MbeState.getInputDataPoint(point, view) = MBE_Success Then")
              << relativeAndInteractive(1).mid(0, 2)
              << setAppVariable("     ", "msToolSettings.placeCell.interactive", 1)
              << setAppVariable("", "tcb->msToolSettings.placeCell.interactive", 1)
              << setAppVariable("", "tcb->msToolSettings.placeCell.interactionType", 1)
              << scaleLines(cell)
              << relativeAndInteractive(0)
              << QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput")
              << QStringLiteral("If MbeState.inputType = MBE_DataPointInput then")
              << QStringLiteral("If MbeState.getInputDataPoint(point, view) = MBE_Success Then")
              << QStringLiteral("MbeSendDataPoint point, view") << QStringLiteral("End If")
              << QStringLiteral("Else") << QStringLiteral("MbeSendReset")
              << QStringLiteral("MbeSendReset");
        // Reached when the second input is not a point: the two resets above have dropped the
        // unfinished cell before a typed key-in is passed on. After a plain reset the macro runs
        // on to its end, where it may repeat.
        lines << passKeyin();
        for (int i = 0; i < 3; ++i) // the second input's, the first point's and its test's
            lines << QStringLiteral("End If");
        // Here the first input was not a point. A reset starts the default command and leaves by
        // lab2, even in a repeating macro; a typed key-in jumps to lab2 earlier, so the default
        // command does not replace it.
        lines << QStringLiteral("Else") << QStringLiteral("MbeSendReset") << passKeyin()
              << QStringLiteral("End If") << QStringLiteral("MbeStartDefaultCommand")
              << QStringLiteral("goto lab2") << QStringLiteral("End If");
        // The macro repeats itself only where the bridge does not repeat the placement.
        const bool macroRepeats =
            cell.multi && (!vkLockWhileDrawing || vkCadKind == CadKind::Ustn7);
        // With the lock on and a kind other than Ustn7 the macro ends after one copy, and the loop
        // in placeUstnCell starts the next.
        lines << (macroRepeats ? QStringLiteral("Goto lab1")
                               : QStringLiteral("MbeStartDefaultCommand"))
              << QStringLiteral("lab2:");
    }
    lines << QStringLiteral("End Sub");
    return lines;
}

// Each expression fails on its own: one that the CAD refuses stops neither the remaining settings
// nor the key-in that follows them.
void setCExpression(const AutoValue& application, const char* expression, int value)
{
    try {
        application.call(QStringLiteral("SetCExpressionValue"),
                         {QString::fromLatin1(expression), value});
    } catch (const AutomationError&) {
    }
}

// CONNECT runs no BASIC: the same through the input queue.
void startCellByQueue(const CellRequest& cell)
{
    try {
        const AutoValue queue = vkAppIntf.get(QStringLiteral("CadInputQueue"));
        if (!cell.keyinName.isEmpty())
            queue.call(QStringLiteral("SendKeyin"), {QStringLiteral("ar=") + cell.keyinName});
        const QString scale = cell.scale > 0 ? QStringLiteral("as=%1;").arg(FloatToStrDec(8, cell.scale))
                                             : QString();
        // The same order as in the macro: start the command with the scale, change the tool
        // settings, then start it again so that it runs with them.
        queue.call(QStringLiteral("SendKeyin"), {scale + QStringLiteral("PLACE CELL ICON ")});
        setCExpression(vkAppIntf, "tcb->ext_locks.trueScaleCells", 0);
        setCExpression(vkAppIntf, "tcb->msToolSettings.placeCell.relative", 1);
        // No macro stands between the clicks here, so the tool is made interactive from the start
        // when a second click is to turn the cell.
        setCExpression(vkAppIntf, "tcb->msToolSettings.placeCell.interactive", cell.rotate ? 1 : 0);
        if (cell.rotate)
            setCExpression(vkAppIntf, "tcb->msToolSettings.placeCell.interactionType", 1);
        queue.call(QStringLiteral("SendKeyin"), {QStringLiteral("PLACE CELL ICON ")});
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Wstawianie komórki nie rozpoczęło się: ") + error.message());
    }
    // Done after a failure too, since the catch above only logs it.
    vkSetActiveLevel(vkSymbologyCache.Level);
}

// One copy placed; false when the user placed nothing or the bridge does not wait.
bool placeUstnCopy(const CellRequest& cell)
{
    const bool catching = vkLockWhileDrawing && vkIsUstnAutomation();
    // Taken before anything is started; a different newest handle afterwards is what proves that a
    // copy was placed.
    const QString before = catching ? vkGetNewestElementHandle() : QString();
    bool placed = false;
    if (vkCadVersion < kUstnConnectVersion) {
        if (!vkFrm)
            return false;
        vkFrm->SetMacroLines(cellMacro(cell));
        if (!vkLockWhileDrawing) {
            vkFrm->RunMacroNoWait();
            // With the lock off nothing follows the user's clicks, so false ends the caller's loop
            // after one start.
            return false;
        }
        if (cell.rotate) {
            vkFrm->RunMacro();
            // Without automation there is no handle to compare, so the result is false and the
            // caller's loop ends after this macro.
            placed = catching && vkGetNewestElementHandle() != before;
        } else {
            vkFrm->RunMacroNoWait();
            placed = vkWaitForPlacedElement();
        }
    } else {
        startCellByQueue(cell);
        if (!vkLockWhileDrawing)
            return false;
        placed = vkWaitForPlacedElement();
    }
    if (placed)
        vkGetLastElementHandle(QString());
    return placed;
}

int placeUstnCell(const QString& cellName, const CellRequest& request)
{
    const CadOperation operation;
    vkSetActiveAngle(0.0);
    SleepMs(vkUseOle ? kCellPauseWithOleMs : kCellPauseWithoutOleMs);
    // The result is not looked at: a library that could not be attached does not stop the
    // placement.
    vkAttachCellLibrary();
    CellRequest cell = request;
    if (!cellName.isEmpty()) {
        const std::optional<QString> name = vkKeyinArgument(cellName);
        if (!name) {
            DebugLog(QStringLiteral("Nazwa komórki nie mieści się w poleceniu: ") + cellName);
            // The name is refused before any placement starts, but the active angle is already 0
            // and the library attached by then.
            return kDone;
        }
        cell.keyinName = *name;
    }
    // The loop body is empty because the call in the condition does the work. A single placement
    // runs it once; with multi it goes on until a call returns false.
    while (placeUstnCopy(cell) && cell.multi) {
    }
    return kDone;
}

// --- AutoCAD family

struct BlockSource
{
    QString path; // what the insert command gets
    QString name; // the block's name in the drawing
    bool found = true; // the drawing defines the block or its file exists, as far as is known
};

// Without automation the CAD is asked by AutoLISP; nothing when it cannot be asked.
std::optional<bool> blockDefinedByLisp(const QString& name)
{
    const std::optional<QString> answer = vkLispValue(
        QStringLiteral("(if (tblsearch \"BLOCK\" %1) \"1\" \"0\")").arg(vkLispString(name)));
    // An answer other than exactly 1 or 0 counts as unknown, which the caller treats differently
    // from a clear no.
    if (!answer || (*answer != u'1' && *answer != u'0'))
        return std::nullopt;
    return *answer == u'1';
}

// Finds out what the insert command should name: the file under vkBlockFolder or the block in the
// drawing. For the name TREE the files TREE.DWG, TREE.DXF and TREE are tried in that order and the
// first one wins.
BlockSource blockSource(const QString& cellName)
{
    BlockSource source;
    source.path = RemoveDoubleBackslashes(vkBlockFolder + cellName);
    source.name = FileNameNoExt(ExtractFileName(source.path));
    bool fileFound = false;
    // A name given with its extension names its file as it stands.
    for (const char* extension : {".DWG", ".DXF", ""}) {
        // The file as this system names it: the letter case of the folder's entries.
        const QString file = LocalPath(source.path + QLatin1String(extension));
        if (QFileInfo(file).isFile()) {
            source.path = file;
            fileFound = true;
            break;
        }
    }
    if (!vkUseOle) {
        // A block the drawing has goes by its name: the CAD would look for the file of the path.
        if (!fileFound) {
            const std::optional<bool> defined = blockDefinedByLisp(source.name);
            // Unknown counts as found, so the insert is still tried with the path. Only a clear no
            // leads to the message about a missing block.
            source.found = defined.value_or(true);
            if (defined.value_or(false))
                source.path = source.name;
        }
        return source;
    }
    source.found = fileFound;
    // The name is looked up in two string forms, and the second is tried only when the first
    // throws.
    for (const AutoValue& name : {AutoValue(source.name), AutoValue::wideText(source.name)}) {
        try {
            // A block the drawing already has wins over a file found above. The assignment happens
            // only when the whole chain of calls succeeds, so a failed lookup leaves the path as
            // it was.
            source.path =
                vkDocument.get(QStringLiteral("Blocks")).item(name).get(QStringLiteral("Name")).toText();
            source.found = true;
            break;
        } catch (const AutomationError&) {
        }
    }
    return source;
}

// The CAD would refuse the block and take the rest of the insert as commands of its own.
void tellMissingBlock(const QString& cellName, const BlockSource& source)
{
    DebugLog(QStringLiteral("Brak bloku ") + source.name + QStringLiteral(" i pliku ") + source.path);
    DialogService::current().showMessage(MessageRequest(
        LangMsg(QStringLiteral("MissingBlock"),
                QStringLiteral("Symbol „%1” nie został wstawiony: rysunek nie ma bloku „%2” i nie ma "
                               "pliku %3.dwg ani %3.dxf."))
            .arg(cellName, source.name, source.path),
        MsgDlgType::Warning, mbOK));
}

// A system variable changed for the time of the placement, and back afterwards.
class PlacementVariable
{
public:
    PlacementVariable(const QString& name, const AutoValue& value, const AutoValue& unread)
        : m_name(name)
        , m_kept(unread)
        , m_unread(unread)
    {
        // A failed read leaves m_kept equal to m_unread, and the destructor then has nothing to
        // restore. The new value is set all the same.
        try {
            m_kept = vkDocument.call(QStringLiteral("GetVariable"), {name});
        } catch (const AutomationError&) {
        }
        try {
            vkDocument.call(QStringLiteral("SetVariable"), {name, value});
            m_set = true;
        } catch (const AutomationError&) {
        }
    }
    // Restores on every way out of the scope, early returns included. Errors are swallowed because
    // a destructor must not throw.
    ~PlacementVariable()
    {
        if (m_kept == m_unread)
            return;
        try {
            vkDocument.call(QStringLiteral("SetVariable"), {m_name, m_kept});
        } catch (const AutomationError&) {
        }
    }
    // A copy would restore the variable a second time, and possibly too early.
    PlacementVariable(const PlacementVariable&) = delete;
    PlacementVariable& operator=(const PlacementVariable&) = delete;

    // False tells the caller that automation did not take the value, so it can try a command
    // instead.
    bool isSet() const { return m_set; }

private:
    QString m_name;
    AutoValue m_kept;
    // Must be a value the variable cannot hold: an old value equal to it would not be put back.
    AutoValue m_unread;
    bool m_set = false;
};

// The insert command for a block source already checked; nothing when the path cannot stand
// in the command.
std::optional<QString> insertCommand(const QString& path, bool lispForm, const QString& scale,
                                     const QString& additions)
{
    QString command;
    if (lispForm) {
        command = QStringLiteral("(command \"_INSERT\" %1)").arg(vkLispString(path));
    } else {
        const std::optional<QString> name =
            vkUseOle ? vkCommandLineName(path) : vkCommandLineQuoted(path);
        if (!name)
            return std::nullopt;
        command = QStringLiteral("_-INSERT\r") + *name;
    }
    // Only this tail goes through arg, so a percent sign in the path stays untouched. With scale 0
    // and rotation the name is followed by _X, 1, _Y, 1 and nothing more, which leaves the point
    // and the angle to the user.
    return command + QStringLiteral("\r_X\r%1\r_Y\r%1\r").arg(scale) + additions;
}

int placeAcadCell(const QString& cellName, const CellRequest& cell, double angle)
{
    const CadOperation operation;
    const QString scale = cell.scale <= 0 ? QStringLiteral("1") : FloatToStrDec(6, cell.scale);
    BlockSource source = blockSource(cellName);
    // Checked before any system variable is changed or any insert is sent.
    if (!source.found) {
        tellMissingBlock(cellName, source);
        return kDone;
    }

    // Both are declared after the operation and so are destroyed before it: the old values go back
    // while it is still open. They stay empty when automation is not used.
    std::optional<PlacementVariable> attributes; // no attribute values asked
    std::optional<PlacementVariable> angleBase;
    if (vkUseOle && vkLockWhileDrawing) {
        attributes.emplace(QStringLiteral("ATTREQ"), AutoValue(0), AutoValue(-1));
        // When automation refuses the value, the command line is tried. The destructor still
        // restores the old value if it could be read.
        if (!attributes->isSet())
            vkSendCommand(vkCancelPrefix + QStringLiteral("ATTREQ 0\r"));
    }
    if (vkUseOle)
        angleBase.emplace(QStringLiteral("ANGBASE"), AutoValue(cell.rotate ? angle : 0.0),
                          AutoValue(kCellAngleBaseUnread));
    // Comes after ANGBASE has been set to 0 and before the rotation text is built from
    // vkAngleBaseText; keep this order.
    if (!cell.rotate)
        vkReadAngleBase();
    vkSendCommand(vkCancelPrefix);

    const bool lispForm = vkCadKind == CadKind::Icad && vkCadName != QLatin1String("GStarCAD") &&
                          vkCadName != QLatin1String("Ares");
    const QString rotation = QStringLiteral("_ROTATE\r") + vkAngleBaseText + u'\r';
    // With rotation asked the command carries no angle, so the CAD asks the user for it.
    const QString fixed = cell.rotate ? QString() : rotation;
    // These CADs repeat the insert themselves through the _M option, but only with a fixed
    // rotation. With rotation asked the copies are left to the loop below, where that is possible.
    const bool multipleByCad =
        cell.multi && !cell.rotate && (lispForm || vkCadName == QLatin1String("Bricscad"));
    // The loop needs the model space count to see whether the user went on. Several copies with
    // neither the LISP form nor automation fall through to a single insert.
    const bool repeated = cell.multi && !multipleByCad && (lispForm || vkUseOle);

    const std::optional<QString> first = insertCommand(
        source.path, lispForm, scale, multipleByCad ? QStringLiteral("_M\r") + rotation : fixed);
    if (!first) {
        DebugLog(QStringLiteral("Ścieżka bloku nie mieści się w poleceniu: ") + source.path);
        return kDone;
    }
    if (multipleByCad) {
        vkSendCommandEx(*first, vkLockWhileDrawing);
        return kDone;
    }
    if (!repeated) {
        const bool catching = vkUseOle && vkLockWhileDrawing;
        // The count before the insert lets vkCatchFirstNewEntity tell the new entity from the old
        // ones.
        const int before = catching ? vkModelSpaceCount() : 0;
        vkSendCommandEx(*first, cell.multi || vkLockWhileDrawing);
        if (catching)
            vkCatchFirstNewEntity(before);
        return kDone;
    }
    std::optional<QString> command = first;
    for (;;) {
        const int before = vkModelSpaceCount();
        vkSendCommandEx(*command, true);
        // One command stands for at most one copy here: a count going from 5 to 6 asks for
        // another, and one staying at 6 means the user gave up. The count means something only
        // once the command has finished.
        if (vkModelSpaceCount() <= before)
            break; // the user stopped
        vkCatchFirstNewEntity(before);
        // The block is in the drawing now: from the file only the first time.
        command = insertCommand(source.name, lispForm, scale, fixed);
        if (!command)
            break;
    }
    return kDone;
}

} // namespace

// Picks the route by the connected kind. The angle is used only for the AutoCAD family;
// MicroStation placement starts from an active angle of 0.
int vkPlaceCellInteractive(const QString& cellName, bool rotate, bool multi, double scale,
                           double angle)
{
    vkEnsureInitialized();
    if (!vkIsMicroStation() && !vkIsAcadFamily())
        return vkNotSupported;
    vkActivateCadWindow();
    // Cleared first, so that a handle from an earlier placement is not taken for this one when the
    // user places nothing.
    vkPlacedHandle.clear();
    const CellRequest cell{QString(), rotate, multi, scale};
    if (vkIsMicroStation())
        return placeUstnCell(cellName, cell);
    return placeAcadCell(cellName, cell, angle);
}
