// "Twórz obszar zamknięty z linii i eksportuj do TANGO jako działkę": MicroStation's region tool
// makes the area the person clicks into, its outline goes to the TANGO file as a parcel, and the
// region goes again once the file has it, deleted by its own file position.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/commands/answermacro.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "common/inputquery.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "mainwindow/closedareatango.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A region the person made: its file position and the CAD's x and y of its outline.
struct MadeRegion
{
    qint64 filePosition = -1;
    std::vector<std::pair<double, double>> outline;
};

// The next region the person makes; it stays in the design file until the area is exported.
// Nothing when the person stopped (a reset or a command before clicking into an area).
std::optional<MadeRegion> pickClosedArea()
{
    const std::optional<QStringList> answer = vkRunAnswerMacro(
        {QStringLiteral("Dim elem As New MbeElement"), QStringLiteral("Dim points() As MbePoint"),
         QStringLiteral("Dim endPos As Long"), QStringLiteral("Dim newPos As Long"),
         QStringLiteral("Dim i As Integer"), QStringLiteral("Dim status As Integer"),
         QStringLiteral("Dim waiting As Integer")},
        {// A new element lies at the old end of the file.
         QStringLiteral("endPos = MbeDgnInfo.endOfFile"),
         QStringLiteral("MbeSendCommand \"CREATE REGION ICON \""),
         QStringLiteral("status = MbeSetAppVariable(\"REGION\", \"tcb->msToolSettings.createRegion.keepOriginal\", 1&)"),
         QStringLiteral("status = MbeSetScaledAppVar(\"REGION\", \"tcb->autochain_tolerance\", 0.02)"),
         QStringLiteral("MbeWritePrompt \"Wskaż punkt wewnątrz obszaru\""),
         QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
         QStringLiteral("If MbeState.inputType = MBE_DataPointInput Then"),
         QStringLiteral("  MbeSendLastInput"),
         QStringLiteral("  waiting = 1"),
         QStringLiteral("  Do While waiting = 1"),
         QStringLiteral("    MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
         QStringLiteral("    If MbeState.inputType = MBE_CommandInput Then"),
         QStringLiteral("      waiting = 0"),
         QStringLiteral("    Else"),
         QStringLiteral("      MbeSendLastInput"),
         QStringLiteral("      newPos = elem.fromFile(endPos)"),
         QStringLiteral("      If newPos >= 0 Then"),
         QStringLiteral("        Print #1, newPos"),
         QStringLiteral("        If elem.isComplex Then"),
         QStringLiteral("          status = elem.nextComponent"),
         QStringLiteral("        End If"),
         QStringLiteral("        If elem.getPoints(points) = MBE_Success Then"),
         QStringLiteral("          If UBound(points) - LBound(points) > 1 Then"),
         QStringLiteral("            For i = LBound(points) To UBound(points)"),
         QStringLiteral("              Print #1, points(i).x"),
         QStringLiteral("              Print #1, points(i).y"),
         QStringLiteral("            Next i"),
         QStringLiteral("          End If"),
         QStringLiteral("        End If"),
         QStringLiteral("        MbeSendReset"),
         QStringLiteral("        waiting = 0"),
         QStringLiteral("      End If"),
         QStringLiteral("    End If"),
         QStringLiteral("  Loop"),
         QStringLiteral("End If"),
         QStringLiteral("MbeWritePrompt \"\""),
         QStringLiteral("MbeStartDefaultCommand")});
    if (!answer || answer->isEmpty())
        return std::nullopt;
    MadeRegion region;
    bool ok = false;
    region.filePosition = answer->at(0).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    for (int i = 1; i + 1 < answer->size(); i += 2)
        region.outline.emplace_back(StrToFloatDot(answer->at(i).trimmed()),
                                    StrToFloatDot(answer->at(i + 1).trimmed()));
    return region;
}

// The region goes again, deleted by its own file position: an UNDO could take back what the
// person did meanwhile.
void deleteRegion(qint64 filePosition)
{
    vkRunAnswerMacro({QStringLiteral("Dim pt As MbePoint"), QStringLiteral("Dim status As Integer")},
                     {QStringLiteral("MbeSendCommand \"CHOOSE NONE\""),
                      QStringLiteral("MbeSendCommand \"DELETE ELEMENT\""),
                      QStringLiteral("If MbeLocateElement(%1) = MBE_Success Then").arg(filePosition),
                      QStringLiteral("  status = MbeState.getInputDataPoint(pt)"),
                      QStringLiteral("  MbeSendDataPoint pt"),
                      QStringLiteral("End If"),
                      QStringLiteral("MbeSendReset"),
                      QStringLiteral("MbeStartDefaultCommand"),
                      QStringLiteral("Print #1, 1")});
}

} // namespace

void TVelmarFrm::TEST1Click()
{
    if (vkCadKind != CadKind::Ustn7 && vkCadKind != CadKind::Ustn)
        return;
    if (!m_closedAreas) {
        ShowMessageDlg(QStringLiteral("Eksport obszaru do TANGO nie jest dostępny w tej wersji programu."),
                       MsgDlgType::Information, mbOK);
        return;
    }
    std::optional<TangoAreaSettings> settings =
        m_closedAreas->AskSettings(LocalPath(RemoveDoubleBackslashes(m_program.ProgramFolder + QStringLiteral("Out\\tango.tng"))));
    if (!settings)
        return;
    ExportClosedAreas(*settings);
    m_closedAreas->KeepNextNumber(settings->nextNumber);
}

void TVelmarFrm::ExportClosedAreas(TangoAreaSettings& settings)
{
    if (!m_closedAreas)
        return;
    const CadOperation link(CadOperation::Start::ConnectOnly);
    ClosedAreaTango areas(m_coordinateTables, *m_closedAreas);
    for (;;) {
        BeginCadInteraction(true);
        const std::optional<MadeRegion> region = pickClosedArea();
        EndCadInteraction(false);
        if (!region)
            return;
        if (region->outline.size() < 3) {
            deleteRegion(region->filePosition);
            return;
        }
        QString value;
        for (;;) {
            value = OvInputBox(QStringLiteral("Export do TANGO"), settings.attributeName, QString());
            if (value.isEmpty()) {
                deleteRegion(region->filePosition);
                return;
            }
            const QString refusal = ClosedAreaTango::Refusal(settings, value);
            if (refusal.isEmpty())
                break;
            ShowMessageDlg(refusal, MsgDlgType::Warning, mbOK);
        }
        // The proposed file lies in a folder of its own, which a new installation lacks.
        QDir().mkpath(QFileInfo(settings.fileName).absolutePath());
        QString error;
        if (!areas.AppendArea(settings, value, region->outline, &error)) {
            // The area is not lost: its region stays in the drawing.
            ShowMessageDlg(error + QStringLiteral("\nObszar zamknięty pozostał na rysunku."), MsgDlgType::Error, mbOK);
            return;
        }
        deleteRegion(region->filePosition);
    }
}
