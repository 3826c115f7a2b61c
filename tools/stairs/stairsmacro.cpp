/*
 * Builds the text of a BASIC program for MicroStation V7, writes the step spacing into it and
 * hands it to vkFrm to run without waiting. DrawStairsByMacro formats and checks the spacing
 * first, because the program divides by it as it stands. From the start on, the outline, the shape
 * and the step edges are the program's work in the CAD, so the return value tells whether it was
 * started and nothing about what was drawn.
 */
#include "tools/stairs/stairsmacro.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/numbers.h"
#include "tools/shared/toolwarning.h"

namespace {

// The program asks for the outline point by point in the CAD itself: the first two points
// give one side of the steps, the last two the other. A click with Shift or Ctrl held is
// refused; "UNDO" takes the last point back; Esc ends the program; any other command ends it
// and runs. Reset closes the outline into a shape and draws the step edges inside it. The
// count is checked before it is made a whole number, which a very long flight would overflow.
QStringList stairsProgram(const QString& spacing)
{
    // The mean length of P0->P1 and P(n-1)->P(n-2) over the spacing gives the steps: sides of 6
    // and 4 at 0.5 give 10. Each pass moves u and v on by one part, then joins them. With four
    // points the loop starts at 2 and draws nine lines, at 1/10 to 9/10, since a tenth would lie
    // on the outline. With more points it starts at 1, and the tenth line joins P1 to P(n-2),
    // which are no longer neighbours. The shape is closed by sending point 0 again through "i Mod
    // count".
    static const char program[] = R"basic(Option Compare Text
Dim px(101) As Double
Dim py(101) As Double
Dim pz(101) As Double

Sub RestoreSettings
    MbeSettings.class = 0
    MbeSetAppVariable "MGDSHOOK", "tcb->ext_viewflags[0].inhibitDynamics", 0
    MbeSendKeyin "ACTIVE CLASS PRIMARY;SET XOR WHITE;ECHO"
End Sub

Function NextInput(prompt As String, pt As MbePoint) As Integer
    Dim keyin As String
    Dim view As Integer
    Dim mask As Long
    Dim stat As Integer
    Do
        MbeWriteCommand prompt
        MbeGetInput MBE_CommandInput, MBE_ResetInput, MBE_DataPointInput, MBE_KeyinInput
        If MbeState.InputType = MBE_DataPointInput Then
            mask = MbeCExpressionValue("statedata.current.qualifierMask")
            If mask = 4 Or mask = 8 Then
                Beep
            Else
                stat = MbeState.getInputDataPoint(pt, view)
                NextInput = 1
                Exit Function
            End If
        ElseIf MbeState.InputType = MBE_ResetInput Then
            NextInput = 2
            Exit Function
        Else
            stat = MbeState.getInputCommand(keyin)
            If Len(keyin) = 1 Then
                If Asc(keyin) = 27 Then
                    MbeSendKeyin "SET XOR WHITE;ECHO"
                    End
                End If
            End If
            If keyin = "UNDO" Then
                NextInput = 5
                Exit Function
            End If
            RestoreSettings
            MbeSendLastInput
            End
        End If
    Loop
End Function

Sub Main
    Dim pt As MbePoint
    Dim u As MbePoint
    Dim v As MbePoint
    Dim answer As Integer
    Dim count As Integer
    Dim prompt As String
    Dim lastEnd As Long
    Dim steps As Integer
    Dim first As Integer
    Dim i As Integer
    Dim ab As Double
    Dim cd As Double
    Dim exact As Double
    MbeSendKeyin "NOECHO;SET XOR GREEN;PLACE LSTRING POINT"
    count = 0
    Do
        If count = 0 Then
            prompt = "Określ narożnik schodów ze stopniami"
        ElseIf count = 1 Then
            prompt = "Zdefiniuj bok schodów na odcinku stopni"
        Else
            prompt = "Obrysuj schody (2 ostatnie wskazania=drugi bok stopni)"
        End If
        answer = NextInput(prompt & ", RESET - zakończ", pt)
        If answer = 2 Then
            Exit Do
        ElseIf answer = 1 Then
            If count > 100 Then
                Beep
            Else
                MbeSendDataPoint pt
                px(count) = pt.x
                py(count) = pt.y
                pz(count) = pt.z
                count = count + 1
            End If
        ElseIf count = 1 Then
            count = 0
            MbeSendReset
            lastEnd = MbeDgnInfo.endOfFile
            MbeSendKeyin "PLACE LSTRING POINT"
        ElseIf count > 1 Then
            count = count - 1
            MbeSendKeyin "UNDO"
        Else
            Beep
        End If
    Loop
    If count < 4 Then
        RestoreSettings
        MbeSendKeyin "STAWIAJ SCHODY"
        Exit Sub
    End If
    MbeSendKeyin "NULL"
    lastEnd = MbeDgnInfo.endOfFile
    MbeSendKeyin "PLACE SHAPE"
    For i = 0 To count
        pt.x = px(i Mod count)
        pt.y = py(i Mod count)
        pt.z = pz(i Mod count)
        MbeSendDataPoint pt
    Next i
    MbeSendReset
    If MbeDgnInfo.endOfFile = lastEnd Then
        MsgBox "Nie udało się narysować obrysu schodów.", 16
        RestoreSettings
        Exit Sub
    End If
    ab = Sqr((px(1) - px(0)) ^ 2 + (py(1) - py(0)) ^ 2)
    cd = Sqr((px(count - 2) - px(count - 1)) ^ 2 + (py(count - 2) - py(count - 1)) ^ 2)
    exact = Abs(((ab + cd) / 2) / @SPACING@)
    If exact >= 99.5 Then
        Beep
        MsgBox "Zbyt długie te schody.", 16
        RestoreSettings
        Exit Sub
    End If
    steps = exact
    If steps < 2 Then
        steps = 2
    End If
    first = 1
    If count = 4 Then
        first = 2
    End If
    u.x = px(0)
    u.y = py(0)
    u.z = pz(0)
    v.x = px(count - 1)
    v.y = py(count - 1)
    v.z = pz(count - 1)
    MbeSendKeyin "PLACE LINE"
    For i = first To steps
        u.x = u.x + (px(1) - px(0)) / steps
        u.y = u.y + (py(1) - py(0)) / steps
        u.z = u.z + (pz(1) - pz(0)) / steps
        v.x = v.x + (px(count - 2) - px(count - 1)) / steps
        v.y = v.y + (py(count - 2) - py(count - 1)) / steps
        v.z = v.z + (pz(count - 2) - pz(count - 1)) / steps
        MbeSendDataPoint u
        MbeSendDataPoint v
        MbeSendReset
    Next i
    RestoreSettings
End Sub)basic";
    // The marker is replaced while the text is still one piece, then the text is cut into the
    // lines SetMacroLines takes. It is read as UTF-8 because the prompts hold Polish letters.
    return QString::fromUtf8(program).replace(QStringLiteral("@SPACING@"), spacing).split(u'\n');
}

} // namespace

// Both refusals, of the spacing and of a null vkFrm, come before the CAD window is activated, so a
// refused call starts nothing.
int DrawStairsByMacro(double spacing)
{
    // Written with six decimals: a spacing that rounds to nothing would divide by zero there.
    const QString written = FloatToStrDec(6, spacing);
    if (!(written.toDouble() > 0.0)) {
        ToolWarning(QStringLiteral("Odległość między stopniami musi być większa od zera."));
        return 0;
    }
    if (!vkFrm)
        return 0;
    // The program begins by asking for points in the CAD, so its window is brought up before the
    // start.
    vkActivateCadWindow();
    vkFrm->SetMacroLines(stairsProgram(written));
    return vkFrm->RunMacroNoWait() > 0 ? 1 : 0;
}
