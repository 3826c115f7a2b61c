/*
 * Three menu commands gather points from the drawing, from the current coordinate table or from
 * both, and hand them to one shared writer. The commands work on a copy of the table, so assigning
 * codes or dropping points does not alter the table the user sees. Helpers report an empty drawing
 * themselves, which lets the commands simply return. The writer asks for the options first, then
 * for the file, and runs the follow-up actions only after a successful write.
 */
#include "mainwindow/pointlistexport.h"

#include "cadbridge/state/operationframe.h"
#include "common/dialogservice.h"
#include "common/files.h"
#include "common/language.h"
#include "common/processes.h"
#include "common/tempfiles.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/coordinatestab.h"
#include "mainwindow/coordsexportfrm.h"
#include "mainwindow/pointsfromdrawing.h"
#include "mainwindow/velmarfrm.h"
#include "model/drawncodes.h"
#include "tools/pointtable/pointlistfile.h"

#include <QCheckBox>

#include <algorithm>

PointListExport::PointListExport(TVelmarFrm& frm)
    : m_frm(frm)
{
}

// Shows the caller's message itself when nothing is found, so callers need only test for an empty
// list and leave.
TGeoPntList PointListExport::drawingPoints(const QString& noneMessage)
{
    // Lives until the function returns, so it spans the reading of the drawing and the warning.
    const CadOperation link(CadOperation::Start::ConnectOnly);
    // The null model makes PointsFromDrawing read the whole drawing; the check box decides whether
    // an element's own "KOD" attribute is used before the catalogue.
    TGeoPntList points =
        PointsFromDrawing(m_frm, nullptr, QStringLiteral("kod"), m_frm.options()->CheckBoxAttrib->isChecked());
    if (points.empty())
        m_frm.ShowMessageDlg(noneMessage, MsgDlgType::Warning, mbOK);
    return points;
}

bool PointListExport::currentTable(TGeoPntList& points) const
{
    const int current = m_frm.coordinatesTab().CurrentTable();
    // A negative index means no table is current; the caller's list is then left untouched.
    if (current < 0)
        return false;
    points = m_frm.coordinateTables().Table(current).Points;
    return true;
}

void PointListExport::Pliktekstowyzkodami1Click()
{
    const QString notice = LangMsg(
        QStringLiteral("CoordMsgExportAll"),
        QStringLiteral("Wyeksportowane zostaną współrzędne wszystkich elementów mapy, bez uwzględniania "
                       "dołączonych tabel współrzędnych.\nJeśli chcesz dopisać kody do istniejącego "
                       "pliku, użyj narzędzi na karcie Współrzędne."));
    // Any answer but OK ends the command before the drawing is read.
    if (m_frm.ShowMessageDlg(notice, MsgDlgType::Information, mbOKCancel) != mrOk)
        return;
    const TGeoPntList points = drawingPoints(LangMsg(
        QStringLiteral("CoordMsgNothingDrawn"), QStringLiteral("Nie znaleziono skartowanych elementów na mapie.")));
    if (!points.empty())
        WritePointListFile(points);
}

void PointListExport::MenuItemGeneratePtsWithCodesClick()
{
    TGeoPntList table;
    if (!currentTable(table))
        return;
    const TGeoPntList drawn = drawingPoints(LangMsg(
        QStringLiteral("CoordMsgNothingDrawn"), QStringLiteral("Nie znaleziono skartowanych elementów na mapie.")));
    if (drawn.empty())
        return;
    bool keepTableCodes = false;
    // The question is put only when the table has codes; otherwise the flag stays false, as there
    // is nothing to keep.
    if (HasPointCodes(table)) {
        const int answer = m_frm.ShowMessageDlg(
            LangMsg(QStringLiteral("CoordMsgTableCodes"),
                    QStringLiteral("Tabela współrzędnych zawiera kody. Czy je uwzględnić?\n"
                                   "[TAK] - wykorzystaj kody zapisane w tabeli\n"
                                   "[NIE] - ignoruj kody zapisane w tabeli")),
            MsgDlgType::Information, mbYesNoCancel);
        // Cancel and any other way out of the box stop here, before the copy is changed or a file
        // is asked for.
        if (answer != mrYes && answer != mrNo)
            return;
        keepTableCodes = answer == mrYes;
    }
    AssignCodesFromDrawing(drawn, table, keepTableCodes, true);
    WritePointListFile(table);
}

void PointListExport::MenuItemGenerateFreePtsLstClick()
{
    TGeoPntList table;
    if (!currentTable(table))
        return;
    const TGeoPntList drawn =
        drawingPoints(LangMsg(QStringLiteral("CoordMsgNothingAtAll"), QStringLiteral("Nic nie zostało skartowane.")));
    if (drawn.empty())
        return;
    // The table's own codes are not kept, because the filter below takes any code as the sign that
    // something is drawn at the point.
    AssignCodesFromDrawing(drawn, table, false, false);
    // Of points 1, 2 and 3, where only 2 received a code, 1 and 3 remain in their order; remove_if
    // moves them forward and erase cuts off the tail.
    table.erase(std::remove_if(table.begin(), table.end(), [](const TGeoPnt& p) { return !p.Code.isEmpty(); }),
                table.end());
    if (table.empty()) {
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("CoordMsgAllDrawn"), QStringLiteral("Wszystko zostało skartowane.")),
                             MsgDlgType::Information, mbOK);
        return;
    }
    WritePointListFile(table);
}

// The options window is reached by reference and outlives exec, so its check boxes are still read
// after the file is written.
void PointListExport::WritePointListFile(const TGeoPntList& points)
{
    TCoordsExportFrm& window = m_frm.coordsExportFrm();
    if (window.exec() != QDialog::Accepted)
        return;
    QString fileName;
    if (window.CheckBoxTmp->isChecked()) {
        // The extension is added before registration, so the registered name is that of the file
        // actually written.
        fileName = GetTempFileNameEx() + QStringLiteral(".txt");
        RegisterTempFile(fileName, 1);
    } else {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind::Save;
        request.title = QStringLiteral("Zapisz wykaz współrzędnych");
        request.filter = QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*");
        request.defaultExt = QStringLiteral("txt");
        request.overwritePrompt = true;
        const FileDialogResult chosen = DialogService::current().chooseFile(request);
        if (!chosen.accepted || chosen.files.isEmpty())
            return;
        fileName = chosen.files.first();
    }
    // The leading "::" is needed: inside the class the member of the same name hides the free
    // function that writes the file.
    const PointFileStatus written = ::WritePointListFile(fileName, points);
    // A failed write ends here, so the follow-up actions never open or show a file that was not
    // completed.
    if (!written.ok) {
        m_frm.ShowMessageDlg(written.message, MsgDlgType::Error, mbOK);
        return;
    }
    // Reported after the write, since the count comes from it; zero replacements stay silent.
    if (written.replaced > 0)
        m_frm.ShowMessageDlg(
            LangMsg(QStringLiteral("CoordMsgBlanksReplaced"),
                    QStringLiteral("Numery lub kody %1 punktów zawierały odstępy, których wykaz punktów nie "
                                   "przenosi; w zapisanym pliku zastąpiono je znakiem \"_\"."))
                .arg(written.replaced),
            MsgDlgType::Information, mbOK);
    // The three boxes are independent, so one export may trigger several of these actions or none.
    if (window.CheckBoxPV->isChecked())
        m_frm.coordinatesTab().ShowPelvaneMissing();
    if (window.CheckBoxDefaultApp->isChecked())
        RunProgram(fileName, QString(), QString(), SW_SHOW);
    if (window.CheckBoxShowFolder->isChecked())
        ShowInExplorer(fileName);
}
