/*
 * Lets the user pick a C-GEO .db file and has its records numbered from the ticked coordinate
 * tables. UpdateCGeoTableFile gets a callback that searches those tables by position, and the
 * counts it returns become one message. With no table ticked or the dialog cancelled, it ends
 * silently before the file is touched.
 */
#include "mainwindow/cgeoupdate.h"

#include "common/dialogservice.h"
#include "common/language.h"
#include "mainwindow/velmarfrm.h"
#include "tools/pointtable/cgeotable.h"

void UpdateCGeoTable(TVelmarFrm& frm)
{
    const CoordinateTables& tables = frm.coordinateTables();
    if (!tables.AnyTableTicked())
        return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = QStringLiteral("Aktualizuj tabelę C-GEO");
    request.filter = QStringLiteral("Tabela C-GEO (*.db)|*.db");
    request.fileMustExist = true;
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    if (!chosen.accepted || chosen.files.isEmpty())
        return;
    const CGeoUpdateResult result = UpdateCGeoTableFile(chosen.files.first(), [&](double x, double y) {
        QString number;
        double px = 0.0, py = 0.0, ph = 0.0;
        // The 0.0 is the search tolerance, so a near miss is no match; nullopt reports that,
        // distinct from a point whose number is empty.
        if (!tables.FindNearestTablePoint(false, number, x, y, 0.0, px, py, ph))
            return std::optional<QString>();
        return std::optional<QString>(number);
    });
    if (!result.ok) {
        frm.ShowMessageDlg(result.message, MsgDlgType::Error, mbOK);
        return;
    }
    // Each arg() fills the lowest marker left, so a translation must keep %1 for the matched
    // records and %2 for the total.
    QString report = LangMsg(QStringLiteral("CGeoMsgUpdated"),
                             QStringLiteral("Numery punktów nadano %1 z %2 rekordów tabeli C-GEO."))
                         .arg(result.matched)
                         .arg(result.records);
    if (result.refused > 0)
        report += u'\n' + LangMsg(QStringLiteral("CGeoMsgRefused"),
                                  QStringLiteral("Numery %1 punktów są dłuższe niż pole \"numer\"; "
                                                 "te rekordy pozostały bez zmian."))
                              .arg(result.refused);
    frm.ShowMessageDlg(report, MsgDlgType::Information, mbOK);
}
