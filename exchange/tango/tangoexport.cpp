/*
 * Runs the TANGO export from the dialog to the written file. Run shows the form and asks for a
 * file name, then ExportTango reads the form's fields, the drawing, the rules and, if there are
 * point tables, the ticked points, and has WriteTango turn them into lines. The Selected marks of
 * the model are shared state: they are cleared before writing and read at the end to tell whether
 * an element was exported.
 */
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

const QString kTangoCommand = QStringLiteral("Eksport TANGO");

void prompt(const QString& text)
{
    vkShowPrompt(kTangoCommand, text);
}

// A point of the tables or an element of the drawing went into the file.
bool tangoExportedAnything(const CmEntities& model, const TGeoPntList& points)
{
    // A point counts only with both coordinates present; one with X but no Y is passed over.
    for (const TGeoPnt& p : points)
        if (p.X != MissingValue && p.Y != MissingValue)
            return true;
    for (const auto& entity : model.EntList())
        if (entity->Selected)
            return true;
    return false;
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

// The window is made on first use and then kept, because ExportTango reads its fields after the
// dialog has closed.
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

// False means that there was no model to export or that the file could not be written. The
// settings come from the form, so they must be in place before the call.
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
    // Marks left from reading the drawing would otherwise be taken for exported elements at the
    // end.
    model->DeselectAll();

    TGeoPntList points;
    const PointTables* tables = m_frm.TablePointLookup();
    if (tables) {
        prompt(QStringLiteral("Zapis punktów..."));
        // The ticked points are copied into one list, so the codes assigned below do not change
        // the lists they came from. Without point tables the list stays empty and WriteTango gets
        // a null pointer for them.
        for (const TGeoPntList* list : m_frm.TickedTablePoints())
            points.insert(points.end(), list->begin(), list->end());
        const TGeoPntList drawn = m_frm.PointsFromDrawing(model.get(), layerColumn, false);
        AssignCodesFromDrawing(drawn, points, true, false);
        // The model was lent to PointsFromDrawing, so the marks are cleared once more before
        // WriteTango.
        model->DeselectAll();
    }
    TangoExportOptions options;
    options.geoInfo6 = geoInfo6;
    options.operat = form.EditOperat->text();
    options.coordinateSystem = form.EditCS->currentText();
    options.method = form.EditMPD->text();
    // Only the file name is searched, so a folder with "K1" in its name does not switch this on;
    // the case of the letter counts.
    options.k1Configuration = QFileInfo(m_frm.ActiveConfigurationName()).fileName().contains(QStringLiteral("K1"));
    prompt(QStringLiteral("Zapis obiektów..."));
    const TangoLines lines =
        WriteTango(*model, std::move(rules), options, points, tables, [](int percent) {
            prompt(QStringLiteral("Zapis obiektów [wykonano %1%]").arg(percent));
        });
    QString error;
    // The false asks for a new file, where AppendTangoArea passes true to add to an existing one.
    if (!WriteTangoFile(fileName, lines, false, error)) {
        m_frm.ShowMessageDlg(error, MsgDlgType::Error, mbOK);
        return false;
    }
    ShowExportEnd(m_frm, kTangoCommand, QStringLiteral("Zakończono."));
    // An export of nothing is still a success: the file has been written, the person is told, and
    // the result is true.
    if (!tangoExportedAnything(*model, points))
        m_frm.ShowMessageDlg(QStringLiteral("Nic nie zostało wyeksportowane."), MsgDlgType::Information, mbOK);
    return true;
}
