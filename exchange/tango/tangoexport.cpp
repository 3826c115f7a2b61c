#include "exchange/tango/tangoexport.h"

#include "cadbridge/commands/cadview.h"
#include "common/dialogservice.h"
#include "definitions/definitiontable.h"
#include "exchange/shared/exchangehost.h"
#include "exchange/shared/exportsteps.h"
#include "exchange/tango/tangoexportfrm.h"
#include "exchange/tango/tangowriter.h"
#include "model/cadmodel.h"
#include "model/drawncodes.h"
#include "model/textleaders.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

namespace {

void prompt(const QString& text)
{
    vkShowPrompt(QStringLiteral("Eksport TANGO"), text);
}

} // namespace

TangoExport::TangoExport(ExchangeHost& frm)
    : m_frm(frm)
{
}

TangoExport::~TangoExport()
{
    delete m_window;
}

TTANGO_ExportFrm* TangoExport::window()
{
    if (!m_window)
        m_window = new TTANGO_ExportFrm(m_frm.dialogOwner());
    return m_window;
}

void TangoExport::Run()
{
    const DefinitionTable& table = m_frm.definitionTable();
    window()->prepare(table.ColumnIndex(QStringLiteral("GIV nazwa warstwy")) >= 0,
                      table.ColumnIndex(QStringLiteral("GI6 nazwa warstwy")) >= 0);
    if (window()->exec() != QDialog::Accepted)
        return;
    const QString fileName = AskExportFileName(QStringLiteral("Tango (*.tng)|*.tng"), QStringLiteral("tng"));
    if (!fileName.isEmpty())
        ExportTango(fileName);
}

bool TangoExport::ExportTango(const QString& fileName)
{
    TTANGO_ExportFrm& form = *window();
    const bool geoInfo6 = form.geoInfo6();
    prompt(QStringLiteral("Analiza rysunku..."));
    std::unique_ptr<CmEntities> model = ReadDrawingForExport();
    if (!model) {
        m_frm.ShowMessageDlg(QStringLiteral("Brak elementów do wyeksportowania"), MsgDlgType::Warning, mbOK);
        return false;
    }
    prompt(QStringLiteral("Tworzenie listy obsługiwanych obiektów..."));
    const QString layerColumn = geoInfo6 ? QStringLiteral("GI6 nazwa warstwy") : QStringLiteral("GIV nazwa warstwy");
    std::vector<TangoRule> rules = BuildTangoRules(m_frm.catalogue(), m_frm.definitionTable(), m_frm.definitionOptions(), geoInfo6);
    prompt(QStringLiteral("Analiza topologii..."));
    AttachTextLeaders(*model);
    model->DeselectAll();

    TGeoPntList points;
    const PointTables* tables = m_frm.TablePointLookup();
    if (tables) {
        prompt(QStringLiteral("Zapis punktów..."));
        for (const TGeoPntList* list : m_frm.TickedTablePoints())
            points.insert(points.end(), list->begin(), list->end());
        const TGeoPntList drawn = m_frm.PointsFromDrawing(model.get(), layerColumn, false);
        AssignCodesFromDrawing(drawn, points, true, false);
        model->DeselectAll();
    }
    TangoExportOptions options;
    options.geoInfo6 = geoInfo6;
    options.operat = form.EditOperat->text();
    options.coordinateSystem = form.EditCS->currentText();
    options.method = form.EditMPD->text();
    options.k1Configuration = QFileInfo(m_frm.ActiveConfigurationName()).fileName().contains(QStringLiteral("K1"));
    prompt(QStringLiteral("Zapis obiektów..."));
    const TangoLines lines =
        WriteTango(*model, std::move(rules), options, points, tables, [](int percent) {
            prompt(QStringLiteral("Zapis obiektów [wykonano %1%]").arg(percent));
        });
    QString error;
    if (!WriteTangoFile(fileName, lines, false, error)) {
        m_frm.ShowMessageDlg(error, MsgDlgType::Error, mbOK);
        return false;
    }
    prompt(QStringLiteral("Zakończono."));
    return true;
}
