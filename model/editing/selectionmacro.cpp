/*
 * Assembles the common frame of the editing macros and hands finished macros to the bridge window.
 * A caller fills the parts, using UstnKindTest for the filter and MacroNumber for its literals,
 * then passes the result of SelectionMacro to RunEditingMacro. The lines are plain text that runs
 * later in the CAD, so mistakes in them do not show when this program is built.
 */
#include "model/editing/selectionmacro.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/windows/vkfrm.h"

// The caller's lines share one scope with the frame. They must not declare elem, setMember, point
// or the other frame variables again, and the body must leave "status" alone because it drives the
// loop; "stat" is there for results. An Exit Sub in the body would skip the lines that restore the
// lock and messages. "MARK" is sent ahead of beforeLoop, so commands sent from there fall after
// the undo mark.
QStringList SelectionMacro(const SelectionMacroParts& parts)
{
    QStringList lines = parts.beforeMain;
    lines << QStringLiteral("Sub main") << QStringLiteral("Dim elemSet As New MbeElementSet")
          << QStringLiteral("Dim elem As New MbeElement") << QStringLiteral("Dim setMember As MbeSetMember")
          << QStringLiteral("Dim point As MbePoint") << parts.declarations
          << QStringLiteral("Dim filePos As Long") << QStringLiteral("Dim fileNum As Long")
          << QStringLiteral("Dim status As Integer") << QStringLiteral("Dim stat As Integer")
          << QStringLiteral("Dim saveGGLk As Integer") << QStringLiteral("Dim saveMsgs As Integer")
          << QStringLiteral("saveGGLk=MbeSettings.graphGroupLock")
          << QStringLiteral("MbeSettings.graphGroupLock=0") << QStringLiteral("saveMsgs=MbeState.messages")
          << QStringLiteral("MbeState.messages=0")
          << QStringLiteral("If elemSet.fromSelectionSet(1)<>MBE_Success Then")
          << QStringLiteral("  If elemSet.fromFence()<>MBE_Success Then")
          << QStringLiteral("    MbeWriteStatus \"Nie zdefiniowano ogrodzenia oraz nie zaznaczono żadnych elementów\"")
          << QStringLiteral("  Else") << QStringLiteral("    MbeWriteStatus \"Przetwarzanie ogrodzenia...\"")
          << QStringLiteral("  End If") << QStringLiteral("Else")
          << QStringLiteral("  MbeWriteStatus \"Przetwarzanie zaznaczonych elementów...\"")
          << QStringLiteral("End If") << QStringLiteral("MbeSendCommand \"MARK\"") << parts.beforeLoop
          << QStringLiteral("status=elemSet.getFirst(setMember)")
          << QStringLiteral("Do While status=MBE_Success")
          << QStringLiteral("filePos=elem.fromFile(setMember.filePos,setMember.fileNum)") << parts.body
          << QStringLiteral("status=elemSet.getNext(setMember)") << QStringLiteral("Loop")
          << QStringLiteral("elemSet.clear") << QStringLiteral("MbeSettings.graphGroupLock=saveGGLk")
          << QStringLiteral("MbeState.messages=saveMsgs")
          << QStringLiteral("MbeWriteStatus \"Zakończono przetwarzanie\"") << QStringLiteral("End Sub");
    return lines;
}

// The returned line opens an If block that the caller has to close with its own End If, and only
// when the list is not empty.
QStringList UstnKindTest(int kind)
{
    switch (kind) {
    case 1:
        return {QStringLiteral("If elem.type=MBE_Text Then")};
    case 2:
        return {QStringLiteral("If elem.type=MBE_CellHeader Then")};
    case 3:
        return {QStringLiteral("If ((elem.type=MBE_Text)or(elem.type=MBE_CellHeader)) Then")};
    default:
        return {};
    }
}

QString MacroNumber(double value, int decimals)
{
    // QString::number ignores the user's locale, so a Polish system also writes a point, and 'f'
    // rules out exponents: 1.5 with 6 decimals gives 1.500000.
    return QString::number(value, 'f', decimals);
}

int RunEditingMacro(const QStringList& lines)
{
    // The bridge window goes with the released link: nothing carries the macro then.
    if (!vkFrm)
        return vkFailed;
    // The lines must be in the window before the run starts, since the run call takes no text
    // itself.
    vkFrm->SetMacroLines(lines);
    return vkFrm->RunMacroNoWait() > 0 ? vkDone : vkFailed;
}
