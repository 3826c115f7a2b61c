/*
 * Runs the EwMapa export from the window to the file on disk. Run asks for the operat and the file
 * name and stops at a cancel or an empty name; ExportEwMapa then reads the drawing, builds the
 * rules from the catalogue, has WriteEwMapa make all the bytes in memory and writes them in one
 * go. The operat text comes from the window's fields, so ExportEwMapa called by itself makes the
 * window too, without showing it.
 */
#include "exchange/ewmapa/ewmapaexport.h"

#include "common/dialogservice.h"
#include "exchange/ewmapa/ewmapaexportfrm.h"
#include "exchange/ewmapa/ewmapawriter.h"
#include "exchange/shared/exchangehost.h"
#include "exchange/shared/exportsteps.h"
#include "model/cadmodel.h"
#include "model/textleaders.h"
#include "platform/atomicfile.h"

EwMapaExport::EwMapaExport(ExchangeHost& frm)
    : m_frm(frm)
{
}

EwMapaExport::~EwMapaExport()
{
    delete m_window;
}

TEwMapa_ExportFrm* EwMapaExport::window()
{
    if (!m_window)
        m_window = new TEwMapa_ExportFrm(m_frm.dialogOwner());
    return m_window;
}

void EwMapaExport::Run()
{
    if (window()->exec() != QDialog::Accepted)
        return;
    const QString fileName =
        AskExportFileName(QStringLiteral("Warstwy EwMapa (*.war)|*.war|Wszystkie pliki (*.*)|*.*"), QStringLiteral("war"));
    if (!fileName.isEmpty())
        ExportEwMapa(fileName);
}

bool EwMapaExport::ExportEwMapa(const QString& fileName)
{
    std::unique_ptr<CmEntities> model = ReadDrawingForExport();
    if (!model) {
        m_frm.ShowMessageDlg(QStringLiteral("Brak elementów do wyeksportowania"), MsgDlgType::Warning, mbOK);
        return false;
    }
    AttachTextLeaders(*model);
    // WriteEwMapa uses Selected as its mark for entities already written, so one still selected
    // here would be left out.
    model->DeselectAll();
    const std::vector<EwMapaRule> rules = BuildEwMapaRules(m_frm.catalogue(), m_frm.definitionTable(), m_frm.definitionOptions());
    const EwMapaOutput output = WriteEwMapa(*model, rules, window()->OperatText());
    if (output.records == 0) {
        m_frm.ShowMessageDlg(QStringLiteral("Nic nie zostało wyeksportowane."), MsgDlgType::Information, mbOK);
        return false;
    }
    if (!platform::writeFileAtomically(fileName, output.bytes)) {
        m_frm.ShowMessageDlg(QStringLiteral("Nie można zapisać pliku %1.").arg(fileName), MsgDlgType::Error, mbOK);
        return false;
    }
    if (!output.warnings.isEmpty())
        m_frm.ShowMessageDlg(output.warnings.join(u'\n'), MsgDlgType::Warning, mbOK);
    return true;
}
