/*
 * Lets the person place retaining-wall strokes inside the CAD by handing it a BASIC program to
 * run. DrawRetainingWallHatchByMacro turns the spacing into decimal text, wallProgram puts that
 * text into the program and cuts it into lines, and vkFrm takes the lines and starts them. From
 * then on picking, geometry, drawing and undoing happen in the program, and the spacing is the one
 * value passed into it. Inside, Main locates two edges, computes a pair of strokes through
 * Crossing, places them and asks for confirmation, round after round until Esc, a reset at the
 * first prompt or a foreign command.
 */
#include "tools/walls/wallmacro.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/numbers.h"
#include "tools/shared/toolwarning.h"

namespace {

// The program places one group of two strokes at a time in the CAD itself. The person locates
// the first edge (a line, line string, shape or arc of the design file; a cell, shared or not,
// is refused) and the second; the strokes run at 45 degrees to the perpendicular through the
// first pick's foot, one on each side of it, from the first edge to the second. The person
// confirms them, turns them the other way (reset), takes them back and picks again ("UNDO") or
// takes them back and ends (Esc). "UNDO" at the first prompt takes back the last group kept.
// Any other command ends the program and runs.
QStringList wallProgram(const QString& spacing)
{
    // The edge arrays are indexed 1 for the first edge and 2 for the second. Crossing leaves its
    // point in hitX, hitY and hitZ, which the next successful call overwrites, so Main copies them
    // into c1x to d1z before crossing again. NOECHO at the start needs its ECHO on each way out,
    // hence RestoreSettings at the end of Main, on Esc at the confirmation and before a foreign
    // command is passed on. UNDO 2 stands for the two lines of a group, so a change in the number
    // of strokes has to change each UNDO 2 as well.
    static const char program[] = R"basic(Option Compare Text
Const spacing = @SPACING@
Const pi = 3.14159265358979

' The two edges as located: kind 1 a segment (a to b) of a line, line string or shape, kind 2
' an arc (centre a, radius, start and sweep angles in degrees).
Dim kind(2) As Integer
Dim ax(2) As Double
Dim ay(2) As Double
Dim az(2) As Double
Dim bx(2) As Double
Dim by(2) As Double
Dim bz(2) As Double
Dim radius(2) As Double
Dim startAngle(2) As Double
Dim sweepAngle(2) As Double
Dim elementPos(2) As Long
Dim segmentNo(2) As Integer
' The point on an edge that a crossing found.
Dim hitX As Double
Dim hitY As Double
Dim hitZ As Double

Sub RestoreSettings
    MbeSendKeyin "ECHO"
End Sub

' 1 a data point, 2 a reset, 3 Esc, 4 UNDO; any other command ends the program and runs.
Function NextInput(prompt As String, pt As MbePoint) As Integer
    Dim keyin As String
    Dim view As Integer
    Dim stat As Integer
    MbeWritePrompt prompt
    MbeGetInput MBE_CommandInput, MBE_ResetInput, MBE_DataPointInput, MBE_KeyinInput
    If MbeState.InputType = MBE_DataPointInput Then
        stat = MbeState.getInputDataPoint(pt, view)
        NextInput = 1
        Exit Function
    End If
    If MbeState.InputType = MBE_ResetInput Then
        NextInput = 2
        Exit Function
    End If
    stat = MbeState.getInputCommand(keyin)
    If Len(keyin) = 1 Then
        If Asc(keyin) = 27 Then
            NextInput = 3
            Exit Function
        End If
    End If
    If Trim(keyin) = "UNDO" Then
        NextInput = 4
        Exit Function
    End If
    RestoreSettings
    MbeSendLastInput
    End
End Function

Function SegmentDistance(px As Double, py As Double, x1 As Double, y1 As Double, x2 As Double, y2 As Double) As Double
    Dim dx As Double
    Dim dy As Double
    Dim t As Double
    dx = x2 - x1
    dy = y2 - y1
    t = 0
    If dx * dx + dy * dy > 0 Then
        t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy)
    End If
    If t < 0 Then
        t = 0
    ElseIf t > 1 Then
        t = 1
    End If
    SegmentDistance = Sqr((px - x1 - t * dx) ^ 2 + (py - y1 - t * dy) ^ 2)
End Function

' The angle of the direction (dx, dy) in degrees, 0 to 360.
Function Bearing(dx As Double, dy As Double) As Double
    Dim a As Double
    If dx = 0 Then
        If dy >= 0 Then
            a = 90
        Else
            a = 270
        End If
    Else
        a = Atn(dy / dx) * 180 / pi
        If dx < 0 Then
            a = a + 180
        End If
    End If
    If a < 0 Then
        a = a + 360
    End If
    Bearing = a
End Function

' Whether the point of the circle at angle a (degrees) lies on the arc of edge e.
Function OnArc(e As Integer, a As Double) As Integer
    Dim d As Double
    Dim s As Double
    d = a - startAngle(e)
    s = sweepAngle(e)
    If s < 0 Then
        d = -d
        s = -s
    End If
    Do While d < -0.000001
        d = d + 360
    Loop
    Do While d >= 360
        d = d - 360
    Loop
    OnArc = d <= s + 0.000001
End Function

' The located element taken as edge e; 1 when it is one, 0 when it is not.
Function TakeEdge(e As Integer, el As MbeElement, pt As MbePoint) As Integer
    Dim points() As MbePoint
    Dim origin As MbePoint
    Dim n As Integer
    Dim i As Integer
    Dim t As Integer
    Dim tolerance As Double
    Dim stat As Integer
    TakeEdge = 0
    t = el.type
    elementPos(e) = el.filePos
    If t = 16 Then
        stat = el.getOrigin(origin)
        kind(e) = 2
        ax(e) = origin.x
        ay(e) = origin.y
        az(e) = origin.z
        radius(e) = el.primaryAxis
        startAngle(e) = el.startAngle * 180 / pi
        sweepAngle(e) = el.sweepAngle * 180 / pi
        segmentNo(e) = 0
        TakeEdge = 1
        Exit Function
    End If
    If t <> 3 And t <> 4 And t <> 6 Then
        Exit Function
    End If
    stat = el.getPoints(points)
    n = UBound(points)
    tolerance = 0.1
    Do While tolerance <= 50.0000001
        For i = 0 To n - 1
            If SegmentDistance(pt.x, pt.y, points(i).x, points(i).y, points(i + 1).x, points(i + 1).y) <= tolerance Then
                kind(e) = 1
                ax(e) = points(i).x
                ay(e) = points(i).y
                az(e) = points(i).z
                bx(e) = points(i + 1).x
                by(e) = points(i + 1).y
                bz(e) = points(i + 1).z
                segmentNo(e) = i
                If (bx(e) - ax(e)) ^ 2 + (by(e) - ay(e)) ^ 2 > 0 Then
                    TakeEdge = 1
                    Exit Function
                End If
            End If
        Next i
        tolerance = tolerance + 0.1
    Loop
End Function

' 1 an edge was located, 2 a reset, 3 Esc, 4 UNDO.
Function LocateEdge(e As Integer, prompt As String, pt As MbePoint) As Integer
    Dim el As New MbeElement
    Dim answer As Integer
    Dim t As Integer
    Do
        MbeStartLocate
        answer = NextInput(prompt, pt)
        If answer <> 1 Then
            LocateEdge = answer
            Exit Function
        End If
        MbeSendLastInput
        If MbeState.cmdResult <> MBE_Success Then
            MbeWriteStatus "Nie znaleziono elementu"
        ElseIf MbeState.locateFileNum <> 0 Then
            MbeWriteStatus "Nie znaleziono elementu"
        ElseIf el.fromLocate() < 0 Then
            MbeWriteStatus "Nie znaleziono elementu"
        Else
            t = el.type
            If t = 2 Or t = 35 Or MbeState.locateComponentFilePos <> MbeState.locateHeaderFilePos Then
                Beep
                MsgBox "Wskazano komórkę. Wskaż linię lub łuk.", 48
            ElseIf TakeEdge(e, el, pt) = 1 Then
                LocateEdge = 1
                Exit Function
            Else
                MbeWriteStatus "Nie znaleziono elementu"
            End If
        End If
    Loop
End Function

' The height of edge e at the plane point (x, y).
Function HeightOn(e As Integer, x As Double, y As Double) As Double
    Dim dx As Double
    Dim dy As Double
    Dim t As Double
    If kind(e) = 2 Then
        HeightOn = az(e)
        Exit Function
    End If
    dx = bx(e) - ax(e)
    dy = by(e) - ay(e)
    t = ((x - ax(e)) * dx + (y - ay(e)) * dy) / (dx * dx + dy * dy)
    HeightOn = az(e) + t * (bz(e) - az(e))
End Function

' The crossing of the line through (px, py) in direction (dx, dy) with edge e: for a segment the
' crossing with its line, for an arc the crossing nearer to (px, py) that lies on the arc. Into
' hitX, hitY, hitZ; 1 when there is one.
Function Crossing(e As Integer, px As Double, py As Double, dx As Double, dy As Double) As Integer
    Dim ex As Double
    Dim ey As Double
    Dim d As Double
    Dim t As Double
    Dim b As Double
    Dim c As Double
    Dim disc As Double
    Dim t1 As Double
    Dim t2 As Double
    Dim swap As Double
    Crossing = 0
    If kind(e) = 1 Then
        ex = bx(e) - ax(e)
        ey = by(e) - ay(e)
        d = dx * ey - dy * ex
        If Abs(d) < 0.000000001 * Sqr((dx * dx + dy * dy) * (ex * ex + ey * ey)) Then
            Exit Function
        End If
        t = ((ax(e) - px) * ey - (ay(e) - py) * ex) / d
        hitX = px + t * dx
        hitY = py + t * dy
        hitZ = HeightOn(e, hitX, hitY)
        Crossing = 1
        Exit Function
    End If
    b = 2 * (dx * (px - ax(e)) + dy * (py - ay(e)))
    c = (px - ax(e)) ^ 2 + (py - ay(e)) ^ 2 - radius(e) ^ 2
    disc = b * b - 4 * (dx * dx + dy * dy) * c
    If disc < 0 Then
        Exit Function
    End If
    t1 = (-b - Sqr(disc)) / (2 * (dx * dx + dy * dy))
    t2 = (-b + Sqr(disc)) / (2 * (dx * dx + dy * dy))
    If Abs(t2) < Abs(t1) Then
        swap = t1
        t1 = t2
        t2 = swap
    End If
    If OnArc(e, Bearing(px + t1 * dx - ax(e), py + t1 * dy - ay(e))) Then
        t = t1
    ElseIf OnArc(e, Bearing(px + t2 * dx - ax(e), py + t2 * dy - ay(e))) Then
        t = t2
    Else
        Exit Function
    End If
    hitX = px + t * dx
    hitY = py + t * dy
    hitZ = az(e)
    Crossing = 1
End Function

Sub PlaceStroke(x1 As Double, y1 As Double, z1 As Double, x2 As Double, y2 As Double, z2 As Double)
    Dim p As MbePoint
    p.x = x1
    p.y = y1
    p.z = z1
    MbeSendDataPoint p
    p.x = x2
    p.y = y2
    p.z = z2
    MbeSendDataPoint p
    MbeSendReset
End Sub

Sub Main
    Dim pt As MbePoint
    Dim answer As Integer
    Dim kept As Integer
    Dim prompt As String
    Dim cx As Double
    Dim cy As Double
    Dim nx As Double
    Dim ny As Double
    Dim ux As Double
    Dim uy As Double
    Dim size As Double
    Dim dist As Double
    Dim o As Double
    Dim side As Integer
    Dim failures As Integer
    Dim drawn As Integer
    Dim k As Integer
    Dim sx As Double
    Dim sy As Double
    Dim dx As Double
    Dim dy As Double
    Dim c1x(1) As Double
    Dim c1y(1) As Double
    Dim c1z(1) As Double
    Dim d1x(1) As Double
    Dim d1y(1) As Double
    Dim d1z(1) As Double
    Dim ok As Integer
    kept = 0
    MbeSendKeyin "NOECHO"
    Do
        prompt = "Wskaż pierwszą linię,   Esc/Reset - wyjście"
        If kept > 0 Then
            prompt = prompt & ",    UNDO - cofnij poprzednie"
        End If
        answer = LocateEdge(1, prompt, pt)
        If answer = 2 Or answer = 3 Then
            Exit Do
        End If
        If answer = 4 Then
            If kept > 0 Then
                MbeSendKeyin "UNDO 2"
                kept = kept - 1
            Else
                Beep
            End If
        Else
            ' The foot of the pick on the first edge, and the perpendicular through it.
            If kind(1) = 2 Then
                size = Sqr((pt.x - ax(1)) ^ 2 + (pt.y - ay(1)) ^ 2)
                If size = 0 Then
                    size = 1
                End If
                nx = (pt.x - ax(1)) / size
                ny = (pt.y - ay(1)) / size
                cx = ax(1) + radius(1) * nx
                cy = ay(1) + radius(1) * ny
            Else
                ux = bx(1) - ax(1)
                uy = by(1) - ay(1)
                size = Sqr(ux * ux + uy * uy)
                ux = ux / size
                uy = uy / size
                cx = ax(1) + ((pt.x - ax(1)) * ux + (pt.y - ay(1)) * uy) * ux
                cy = ay(1) + ((pt.x - ax(1)) * ux + (pt.y - ay(1)) * uy) * uy
                nx = -uy
                ny = ux
            End If
            answer = 0
            Do
                answer = LocateEdge(2, "Wskaż drugą linię,   Esc - wyjście,    Reset/UNDO - wskaż ponownie", pt)
                If answer <> 1 Then
                    Exit Do
                End If
                If elementPos(2) = elementPos(1) And segmentNo(2) = segmentNo(1) Then
                    Beep
                    MsgBox "Ten odcinek wskazano już jako pierwszą linię.", 48
                ElseIf Crossing(2, cx, cy, nx, ny) = 0 Then
                    MbeWriteStatus "Nie znaleziono elementu"
                Else
                    Exit Do
                End If
            Loop
            If answer = 3 Then
                Exit Do
            End If
            If answer = 1 Then
                dist = Sqr((hitX - cx) ^ 2 + (hitY - cy) ^ 2)
                If dist > 0 Then
                    ' The perpendicular is turned toward the second edge.
                    nx = (hitX - cx) / dist
                    ny = (hitY - cy) / dist
                End If
                ux = ny
                uy = -nx
                If dist > spacing / 2 Then
                    o = spacing * 0.71 / 2
                Else
                    o = spacing * 0.71 / 4
                End If
                side = 1
                failures = 0
                drawn = 0
                Do
                    ' Two strokes at 45 degrees to the perpendicular, o to each side of it.
                    dx = (nx + side * ux) / Sqr(2)
                    dy = (ny + side * uy) / Sqr(2)
                    ok = 1
                    For k = 0 To 1
                        sx = cx + (2 * k - 1) * o / Cos(pi / 4) * ux
                        sy = cy + (2 * k - 1) * o / Cos(pi / 4) * uy
                        If Crossing(1, sx, sy, dx, dy) = 0 Then
                            ok = 0
                        Else
                            c1x(k) = hitX
                            c1y(k) = hitY
                            c1z(k) = hitZ
                            If Crossing(2, sx, sy, dx, dy) = 0 Then
                                ok = 0
                            Else
                                d1x(k) = hitX
                                d1y(k) = hitY
                                d1z(k) = hitZ
                                If Sqr((d1x(k) - c1x(k)) ^ 2 + (d1y(k) - c1y(k)) ^ 2) < 0.000001 Then
                                    ok = 0
                                End If
                            End If
                        End If
                    Next k
                    If ok = 0 Then
                        failures = failures + 1
                        side = -side
                        If failures > 3 Then
                            MsgBox "Nie można narysować kresek.", 16
                            Exit Do
                        End If
                    Else
                        If drawn = 1 Then
                            MbeSendKeyin "UNDO 2"
                        End If
                        MbeSendKeyin "PLACE LINE"
                        For k = 0 To 1
                            PlaceStroke c1x(k), c1y(k), c1z(k), d1x(k), d1y(k), d1z(k)
                        Next k
                        drawn = 1
                        answer = NextInput("Potwierdź,   Reset - w drugą stronę,   Esc - odwołaj & wyjście,    UNDO - ponów wskazania", pt)
                        If answer = 1 Then
                            kept = kept + 1
                            Exit Do
                        ElseIf answer = 2 Then
                            side = -side
                            failures = 0
                        ElseIf answer = 3 Then
                            MbeSendKeyin "UNDO 2"
                            RestoreSettings
                            Exit Sub
                        Else
                            MbeSendKeyin "UNDO 2"
                            Exit Do
                        End If
                    End If
                Loop
            End If
        End If
    Loop
    RestoreSettings
End Sub)basic";
    // The prompts hold Polish letters, so the literal has to arrive here as UTF-8. A spacing text
    // of 0.500000 becomes the line Const spacing = 0.500000, fixed for the whole run. The program
    // scales it into o: with spacing 1 and a wall wider than 0.5 at the foot, o is 1 * 0.71 / 2 =
    // 0.355, and dividing by Cos(pi / 4) puts the starts 0.502 to each side of the foot. The
    // strokes are then about 1 apart along a straight edge and 0.71 apart measured square to
    // themselves. A wall of half a spacing or less gets half these distances.
    return QString::fromUtf8(program).replace(QStringLiteral("@SPACING@"), spacing).split(u'\n');
}

} // namespace

// The spacing is checked before the CAD is touched, so a refused one leaves the CAD as it was.
// Once started, the program accepts two different segments of one line string as the two edges,
// but not the same segment or the same arc twice; elementPos and segmentNo together decide that.
// On a line string or shape it takes the first segment within 0.1 of the pick, then within 0.2 and
// so on up to 50, so a close segment wins over a distant one with a lower index. Segments without
// length are passed over, since they would give no direction for the perpendicular.
int DrawRetainingWallHatchByMacro(double spacing)
{
    // Written with six decimals: a spacing that rounds to nothing would make strokes of nothing.
    const QString written = FloatToStrDec(6, spacing);
    if (!(written.toDouble() > 0.0)) {
        ToolWarning(QStringLiteral("Odległość między kreskami musi wynosić co najmniej 0,01 m."));
        return 0;
    }
    // Without the bridge object there is nothing to run the program with. The result is the same 0
    // as for a refused spacing, but no message is shown.
    if (!vkFrm)
        return 0;
    // Brought forward before the start, because the program soon prompts for a pick in that
    // window.
    vkActivateCadWindow();
    // The lines have to be in place before the run below. The program steps from the foot along
    // the tangent and then crosses each stroke with the first edge as well as the second: a
    // straight first edge gives the same point back, while an arc moves the start from the tangent
    // onto itself. A segment counts as its endless line, so a stroke may end past it. An arc
    // counts only over its sweep: with a start of 350 and a sweep of 20 degrees, an angle of 5
    // gives 5 - 350 + 360 = 15 and lies on it.
    vkFrm->SetMacroLines(wallProgram(written));
    // A positive result says nothing about strokes: the groups confirmed are counted in the
    // program's own variable kept, which isn't reported back, so leaving at the first prompt still
    // gives 1. That count also limits UNDO at the first prompt to groups of this run. When a pair
    // can't be drawn on one side, the program turns it the other way by itself and gives up at the
    // fourth failure in a row; a reset at the confirmation clears the failures.
    return vkFrm->RunMacroNoWait() > 0 ? 1 : 0;
}
