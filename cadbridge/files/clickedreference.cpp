/*
 * Lets the user click an element of a reference and makes the CAD show the file that element
 * belongs to. vkChangeFileByClickedReference picks a way by the kind of CAD: a locate loop over
 * automation, a MicroStation macro that asks by itself, or a pick followed by a look at the block
 * table. Each way ends in a file name, or in an empty string when there is nothing to report. Most
 * switches go through reopened, which calls vkReopenFile; the macro first tries its own key-in. A
 * CadOperation spans the whole exchange, and vkUseOle is read after it is made.
 */
#include "cadbridge/files/clickedreference.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/answermacro.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/files/designfiles.h"
#include "cadbridge/readback/pickelement.h"
#include "cadbridge/readback/ustnlocate.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activestate.h"
#include "common/debuglog.h"
#include "common/paths.h"
#include "platform/automationerror.h"

#include <QFileInfo>

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kCommand = QStringLiteral("Zmiana aktywnego pliku ");
const QString kPickPrompt = QStringLiteral("Wskaż element");
const QString kNotInReference =
    QStringLiteral("Kliknięty element nie znajduje się w odniesieniu, wskaż inny.");

// The switch counts only when the CAD shows the file afterwards.
QString reopened(const QString& fileName)
{
    // vkFailed and vkNotSupported both become an empty name, so callers test the name alone.
    return vkReopenFile(fileName) == vkDone ? fileName : QString();
}

// Two empty strings clear both fields, which is how changeByLocate tidies up after the loop.
void showTexts(const QString& command, const QString& prompt)
{
    vkAppIntf.call(QStringLiteral("ShowCommand"), {command});
    vkAppIntf.call(QStringLiteral("ShowPrompt"), {prompt});
}

// Runs until the user stops or hits an element with a model name, which marks it as lying in a
// reference. The name is declared outside the try block, so a switch that succeeded is still
// returned when clearing the prompts afterwards throws.
QString changeByLocate()
{
    QString fileName;
    try {
        // Ending the running command and emptying the selection come first, so that the clicks go
        // to the locate loop and not to something begun earlier.
        vkAppIntf.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
        vkAppIntf.get(QStringLiteral("ActiveModelReference"))
            .call(QStringLiteral("UnselectAllElements"));
        showTexts(kCommand, kPickPrompt);
        for (;;) {
            const UstnLocateInput input = vkUstnLocateOnce();
            // Anything but a data point ends the loop with the name still empty.
            if (!input.dataPoint)
                break;
            if (input.located && !input.located->model.isEmpty()) {
                // The path comes from the element's own model reference, so it names the file that
                // holds the element and not the active one.
                const QString reference = input.located->element.get(QStringLiteral("ModelReference"))
                                              .get(QStringLiteral("DesignFile"))
                                              .get(QStringLiteral("FullName"))
                                              .toText();
                fileName = reopened(reference);
                break;
            }
            // A click on nothing asks again as at the start.
            showTexts(kCommand, input.located ? kNotInReference : kPickPrompt);
        }
        showTexts(QString(), QString());
        vkAppIntf.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Zmiana pliku przerwana: ") + error.message());
    }
    return fileName;
}

// The reference's file name reaches the "xd=" key-in only when a key-in can carry it whole;
// otherwise the file stays and the bridge's own switch refuses the name.
QString changeByMacro()
{
    // The macro writes three values to its answer: the active file before the loop, the active
    // file after it, and the path of the clicked reference. A name with a semicolon, a quote or a
    // line break is not keyed in, since it would split or end the key-in, but it is still written
    // as the third value.
    const std::optional<QStringList> answer = vkRunAnswerMacro(
        {QStringLiteral("Dim status As Integer"), QStringLiteral("Dim refFile As MbeRefFile"),
         QStringLiteral("Dim FileNr As Long"), QStringLiteral("Dim cmd As String"),
         QStringLiteral("Dim newPath As String"),
         QStringLiteral("Dim elemSet As New MbeElementSet")},
        {QStringLiteral("Write #1,MbeDgnInfo.dgnFileName"),
         QStringLiteral("newPath=\"\""),
         QStringLiteral("MbeWriteStatus \"\""),
         QStringLiteral("MbeSendCommand \"NOECHO\""),
         QStringLiteral("MbeWriteCommand \"Zmiana aktywnego pliku \""),
         QStringLiteral("MbeWritePrompt \"Wskaż element\""),
         QStringLiteral("MbeStartLocate"),
         QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
         QStringLiteral("Do While MbeState.inputType = MBE_DataPointInput"),
         QStringLiteral("  MbeSendLastInput"),
         QStringLiteral("  If MbeState.cmdResult <> MBE_ElementNotFound Then"),
         QStringLiteral("    FileNr=MbeState.locateFileNum"),
         QStringLiteral("    If FileNr <> 0 Then"),
         QStringLiteral("      Set refFile = MbeRefFiles(FileNr)"),
         QStringLiteral("      newPath= refFile.fileName"),
         QStringLiteral("      cmd = \"xd=\" + newPath"),
         QStringLiteral("      If InStr(newPath, \";\") = 0 And InStr(newPath, Chr$(34)) = 0 And "
                        "InStr(newPath, Chr$(13)) = 0 And InStr(newPath, Chr$(10)) = 0 Then"),
         QStringLiteral("      MbeSendKeyin cmd"),
         QStringLiteral("      End If"),
         QStringLiteral("      MbeWriteStatus \"Aktywny plik:  \" & newPath"),
         QStringLiteral("      Exit Do"),
         QStringLiteral("    Else"),
         QStringLiteral("      MbeWriteCommand \"Zmiana aktywnego pliku \""),
         QStringLiteral("      MbeWritePrompt \"Kliknięty element nie znajduje się w odniesieniu, "
                        "wskaż inny.\""),
         QStringLiteral("      MbeStartLocate"),
         QStringLiteral("      MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
         QStringLiteral("    End If"),
         QStringLiteral("  Else"),
         QStringLiteral("    MbeWriteCommand \"Zmiana aktywnego pliku \""),
         QStringLiteral("    MbeWritePrompt \"Wskaż element\""),
         QStringLiteral("    MbeStartLocate"),
         QStringLiteral("    MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
         QStringLiteral("  End If"),
         QStringLiteral("Loop"),
         QStringLiteral("If elemSet.fromSelectionSet (1) = MBE_Success Then"),
         QStringLiteral("  elemSet.clear"),
         QStringLiteral("End If"),
         QStringLiteral("MbeWriteCommand \"\""),
         QStringLiteral("MbeWritePrompt \"\""),
         QStringLiteral("MbeWriteStatus \"\""),
         QStringLiteral("MbeSendCommand \"ECHO\""),
         QStringLiteral("MbeStartDefaultCommand"),
         QStringLiteral("Write #1,MbeDgnInfo.dgnFileName"),
         QStringLiteral("Write #1,newPath")});
    if (!answer || answer->size() < 3)
        return {};
    // Write # puts strings in quotes, so they are taken off here. The path is empty when the user
    // stopped without hitting a reference.
    const QString fileName = QString(answer->at(2)).remove(u'"');
    if (fileName.isEmpty())
        return {};
    // With a.dgn, b.dgn, b.dgn the file changed and b.dgn is returned at once; with a.dgn, a.dgn,
    // b.dgn the bridge tries the switch itself and its result decides.
    const QString before = QString(answer->at(0)).remove(u'"');
    const QString after = QString(answer->at(1)).remove(u'"');
    if (before == after)
        return reopened(fileName); // the macro's own "xd=" did not take
    return fileName;
}

// The locate loop needs both the newer kind and automation; the rest, Ustn7 included, goes by
// macro.
QString changeUstnFile()
{
    const CadOperation operation;
    vkActivateCadWindow();
    if (vkCadKind == CadKind::Ustn && vkUseOle)
        return changeByLocate();
    return changeByMacro();
}

// An external reference's file: its path, relative to the drawing's folder when it names no
// folder; the block's name beside the drawing when the path cannot be read.
QString xrefPath(const AutoValue& block, const QString& blockName, const QString& drawing)
{
    // The folder is joined without adding a separator, so it has to end in one. For
    // C:\proj\plan.dwg a bare path walls.dwg becomes C:\proj\walls.dwg.
    const QString folder = ExtractFilePath(drawing);
    try {
        const QString path = block.get(QStringLiteral("Path")).toText();
        if (!path.contains(u'\\') && !path.contains(u'/'))
            return folder + path;
        return path;
    } catch (const AutomationError&) {
        // A block walls in plan.dwg is then looked for as walls.dwg in the same folder.
        return folder + blockName + ExtractFileExt(drawing);
    }
}

// Follows the picked entity's Name to its block definition and from there to the file. An entity
// without a name, or a name without a block, throws and ends at the same message as an ordinary
// block.
QString changeAcadFile()
{
    const CadOperation operation;
    if (!vkUseOle)
        return {};
    // The drawing must exist on disk, because its folder is the base for reference paths.
    const QString drawing = vkGetActiveFileName();
    if (drawing.isEmpty() || !QFileInfo::exists(drawing))
        return {};
    double x = 0.0, y = 0.0;
    QString handle;
    vkPickElement(QStringLiteral("Zmiana aktywnego pliku - wskaż odnośnik:"), x, y, handle);
    if (handle.isEmpty())
        return {};
    try {
        const AutoValue object = vkDocument.call(QStringLiteral("HandleToObject"), {handle});
        const QString name = object.get(QStringLiteral("Name")).toText();
        const AutoValue block =
            vkDocument.get(QStringLiteral("Blocks")).call(QStringLiteral("Item"), {name});
        // IntelliCAD does not tell external references apart.
        if (vkCadKind == CadKind::Icad || block.get(QStringLiteral("IsXref")).toBool()) {
            // The path is tested before reopening, since vkReopenFile may close the current
            // drawing before it opens the next.
            const QString path = xrefPath(block, name, drawing);
            if (QFileInfo::exists(path))
                return reopened(path);
            vkShowPrompt(QString(), QStringLiteral("Nie znaleziono ścieżki."));
            return {};
        }
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Wskazany element nie jest odnośnikiem: ") + error.message());
    }
    vkShowPrompt(QString(), QStringLiteral("Wskazany element nie jest odnośnikiem."));
    return {};
}

} // namespace

void vkChangeFileByClickedReference(QString& FileName)
{
    // Cleared first, so kinds without a case below, AcadR14 among them, return an empty name and
    // not the caller's old text.
    FileName.clear();
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: FileName = changeUstnFile(); break;
    case CadKind::Acad:
    case CadKind::Icad: FileName = changeAcadFile(); break;
    default: break;
    }
}
