/*
 * Runs an export from the menu click to the finished file. ExportGml collects the choices made in
 * the window and calls GML_ExportToFile, which wraps exportToFile and turns exceptions into an
 * error result. The inner method reads the drawing, gets the rules, finds the coordinate system,
 * loads an earlier file if one is named, and only then hands everything to WriteGml. These steps
 * share m_options, so the options must be settled before the rules are fetched.
 */
#include "exchange/gml/gmlexport.h"
#include "exchange/gml/gmlwindowoptions.h"

#include "cadbridge/commands/batchabort.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/input/drawingrange.h"
#include "cadbridge/state/bridgestate.h"
#include "common/appinifile.h"
#include "common/fileerrors.h"
#include "common/language.h"
#include "common/tempfiles.h"
#include "common/valedit.h"
#include "coordsys/systemtable.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "exchange/gml/gesutattributes.h"
#include "exchange/gml/gmlaxisquestion.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlexportfrm.h"
#include "exchange/gml/gmlreader.h"
#include "exchange/gml/linkattributes.h"
#include "exchange/shared/exchangehost.h"
#include "exchange/shared/exportsteps.h"
#include "exchange/shared/gmlidentifiers.h"
#include "exchange/shared/rulebuilder.h"
#include "exchange/shared/rulecache.h"
#include "model/cadmodel.h"
#include "model/readelements.h"

#include <QCheckBox>
#include <QRadioButton>

#include <cmath>
#include <exception>

namespace {

const QString kCommand = QStringLiteral("Eksport GML");

void prompt(const QString& text)
{
    vkShowPrompt(kCommand, text);
}

QString gmlExportFailedText()
{
    return LangMsg(QStringLiteral("GmlExpMsgFailed"), QStringLiteral("Nie wykonano z powodu błędu."));
}

} // namespace

GmlExport::GmlExport(ExchangeHost& frm)
    : m_frm(frm)
{
}

GmlExport::~GmlExport()
{
    // The QPointer is null if the window has already been destroyed elsewhere, for example by its
    // owner, so it is not deleted twice.
    delete m_window;
}

TGML_ExportFrm* GmlExport::window() const
{
    return m_window;
}

QString GmlExport::IdentifierCodeSpace()
{
    return AppIniReadString(QStringLiteral("GML"), QStringLiteral("IdentifierCodeSpace"),
                            QStringLiteral("http://www.gugik.gov.pl/pzgik/identyfikatory"));
}

void GmlExport::readMainWindowOptions()
{
    // Without options from the host, m_options keeps the values of the previous export.
    if (const std::optional<ExchangeWindowOptions> options = m_frm.exchangeOptions())
        TakeMainWindowGmlOptions(*options, m_options);
}

void GmlExport::ExportGml()
{
    // The rules come from the definition table, so a configuration without this column is turned
    // away before the window is even created.
    if (m_frm.definitionTable().ColumnIndex(QStringLiteral("GML_Target")) < 0) {
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("GmlExpMsgNoColumns"),
                                     QStringLiteral("Aktualna konfiguracja nie jest jeszcze przystosowana do GML.")),
                             MsgDlgType::Information, mbOK);
        return;
    }
    // The window is created once and reused, so it can keep its settings between exports.
    if (!m_window)
        m_window = new TGML_ExportFrm(m_frm.dialogOwner());
    m_window->setMessageHandler([this](const QString& text) {
        m_frm.ShowMessageDlg(text, MsgDlgType::Warning, mbOK);
    });
    m_window->exec();
    // The dialog's return code is not looked at; an empty output name is what ends the export
    // here.
    if (m_window->OutputFileName().isEmpty())
        return;
    // Copied before the call because GML_ExportToFile knows nothing of the window and works from
    // m_options.
    m_options.CoverDetection = m_window->CheckBoxCoverProc->isChecked();
    m_options.ExportEditorial = m_window->CheckBoxRedakcyjne->isChecked();
    m_options.XYGeodeticOrder = m_window->RadioButtonGeoCS->isChecked();
    m_options.RequireAttributes = !m_window->CheckBoxEksportBezAtrybutow->isChecked();
    const GmlWriteResult result =
        GML_ExportToFile(m_window->OutputFileName(), m_window->OldFileName(), m_window->BaseFilter());
    // The error text is shown here in a box. A stopped run gets no box, since exportToFile has
    // already announced its end through ShowExportEnd.
    if (!result.error.isEmpty())
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("GmlExpMsgWriteError"),
                                     QStringLiteral("Nie zapisano pliku GML:")) +
                                 u'\n' + result.error,
                             MsgDlgType::Error, mbOK);
    else if (!result.stopped && result.features == 0)
        m_frm.ShowMessageDlg(QStringLiteral("Nic nie zostało wyeksportowane."), MsgDlgType::Information, mbOK);
}

// Tries the cache first and builds the rules only on a miss. A cached list returns without
// touching `refusal`, so callers pass in an empty string.
std::vector<GmlRule> GmlExport::ExportRules(const QString& baseFilter, QString* refusal)
{
    // Looked up before the cache is consulted, so the row is current even when the rules come from
    // there.
    m_opisPrzewRow = ConduitDescriptionRow(m_frm.definitionTable());
    const DefinitionState& state = m_frm.definitionTable().state();
    // The cache name is formed from these values and the base filter, so that rules made for one
    // scale, model version or configuration are not taken for another.
    const RulesCacheContext context{m_frm.TempBaseName(), m_frm.ActiveConfigurationName(), state.MapScale,
                                    m_options.BtVersion, vkCadKind};
    const QString cache = ExportRulesCacheName(context, baseFilter);
    if (!m_frm.RulesCacheValid()) {
        // The definitions changed: no cache of this run holds any longer.
        DeleteRulesCaches(m_frm.TempBaseName());
        m_frm.SetRulesCacheValid(true);
    }
    // After the deletion above this finds nothing, and the rules are built anew.
    if (std::optional<std::vector<GmlRule>> cached = LoadRules(cache, QString()))
        return std::move(*cached);
    const RuleSource source{m_frm.definitionTable(), m_frm.definitionOptions(), m_frm.activationOptions(), m_options.BtVersion,
                            m_opisPrzewRow};
    QString refused;
    std::vector<GmlRule> rules = BuildExportRules(m_frm.catalogue(), source, baseFilter, &refused);
    if (refusal)
        *refusal = refused;
    // A refused list is not saved; otherwise the next export would load it from the cache and the
    // refusal message would be lost.
    if (refused.isEmpty() && SaveRules(cache, rules))
        RegisterTempFile(cache, 0);
    return rules;
}

QString GmlExport::DrawingSrsName()
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // Without an extent there is nothing to look up, and the export goes on with an empty srsName.
    if (!vkGetDrawingRange(xMin, yMin, xMax, yMax))
        return QString();
    // One stray element far away must not name another system: both corners decide too.
    CoordinateSystemTable& systems = m_systems ? *m_systems : CoordinateSystemTable::shared();
    // An extent from (0, 0) to (100, 40) is probed at (50, 20) and then at its two ends; all three
    // must name the same system.
    const QString centre = systems.SystemNameAtPoint((xMin + xMax) / 2, (yMin + yMax) / 2);
    if (centre.isEmpty() || systems.SystemNameAtPoint(xMin, yMin) != centre ||
        systems.SystemNameAtPoint(xMax, yMax) != centre)
        return QString();
    const QString code = systems.SystemCodeFromName(centre);
    if (code.isEmpty())
        return QString();
    // With the easting first the short form, which readers take in x, y order.
    return m_options.XYGeodeticOrder ? QStringLiteral("urn:ogc:def:crs:EPSG::") + code
                                     : QStringLiteral("EPSG:") + code;
}

// Returns null in two cases that the caller tells apart by `error`: a failed read fills it, while
// a file without features leaves it empty.
std::unique_ptr<CmEntities> GmlExport::readOldFile(const QString& fileName, QString& error)
{
    auto old = std::make_unique<CmEntities>();
    GmlReadRequest read;
    read.fileName = fileName;
    // No rules: every feature stays as the file names it. The earlier file's order of axes is
    // its own; the new file keeps the one chosen.
    GmlOptions options = m_options;
    read.options = &options;
    read.systems = m_systems;
    read.askGeodetic = [this] { return AskGeodeticOrder(m_frm); };
    // The percentage is rounded for display, so 41.6 is shown as "[wykonano 42%]".
    read.progress = [](const QString& text, double percent) {
        vkShowPrompt(QStringLiteral("Eksport GML - odczyt pliku źródłowego"),
                     text + QStringLiteral("  [wykonano ") + QString::number(qRound(percent)) + QStringLiteral("%]"));
        return true;
    };
    const GmlReadResult result = ReadGmlFile(read, *old);
    if (!result.complete) {
        error = result.error;
        return nullptr;
    }
    old->DeselectAll();
    // Version 1 needs its links resolved within the old model and its handles replaced by
    // identifiers taken from the attributes.
    if (m_options.BtVersion == 1) {
        GmlRunState run(QDateTime::currentDateTime());
        GmlContext context(*old, m_options, run);
        for (const auto& member : old->EntList()) {
            PackedTextEditor attrs(member->XDataString);
            ResolveLocalLinks(context, *attrs);
            ResolveLinkAttributes(context, QString(), *attrs);
        }
        // A second loop, because the context may already hold an index over the old handles; they
        // change only after the last link has been resolved.
        for (const auto& member : old->EntList())
            member->Handle = GmlIdFromAttributes(member->XDataString, 1);
    }
    // The caller then passes no old model, just as if no earlier file had been named.
    if (old->Count() == 0)
        return nullptr;
    return old;
}

GmlWriteResult GmlExport::GML_ExportToFile(const QString& fileName, const QString& oldGmlFile,
                                           const QString& baseFilter)
{
    // Only exceptions derived from std::exception are turned into a result; others pass through to
    // the caller.
    try {
        return exportToFile(fileName, oldGmlFile, baseFilter);
    } catch (const std::exception& error) {
        // Whatever failed inside, the export ends with its message; the file stays as it was.
        GmlWriteResult result;
        result.error = ExceptionText(error);
        ShowExportEnd(m_frm, kCommand, gmlExportFailedText());
        return result;
    }
}

// Each step that can fail returns before WriteGml is called, and each of these exits reports its
// end through ShowExportEnd.
GmlWriteResult GmlExport::exportToFile(const QString& fileName, const QString& oldGmlFile,
                                       const QString& baseFilter)
{
    // Comes first because the rules, the coordinate system's name and the old file's reading all
    // depend on the options.
    readMainWindowOptions();
    GmlWriteResult result;
    prompt(LangMsg(QStringLiteral("GmlExpMsgReading"), QStringLiteral("Analizuję obiekty na mapie...")));
    std::unique_ptr<CmEntities> model = ReadDrawing();
    if (!model || model->Count() == 0) {
        ShowExportEnd(m_frm, kCommand, LangMsg(QStringLiteral("GmlExpMsgNothing"), QStringLiteral("Brak obiektów do wyeksportowania.")));
        return result;
    }
    // Must live until WriteGml returns, because the cancel callback below holds a reference to it.
    // That callback is the only place that asks it, so a wish to stop takes effect during writing
    // and not during the steps before.
    const BatchAbort abort(kCommand);
    prompt(LangMsg(QStringLiteral("GmlExpMsgRules"), QStringLiteral("Tworzę listę obsługiwanych obiektów...")));
    QString refusal;
    const std::vector<GmlRule> rules = ExportRules(baseFilter, &refusal);
    // Ends the export before the old file is read, as no usable rules exist.
    if (!refusal.isEmpty()) {
        result.error = refusal;
        ShowExportEnd(m_frm, kCommand, gmlExportFailedText());
        return result;
    }
    const QString srsName = DrawingSrsName();
    std::unique_ptr<CmEntities> old;
    if (!oldGmlFile.isEmpty()) {
        // A difference against a file half read would end every object it did not reach.
        QString error;
        old = readOldFile(oldGmlFile, error);
        if (!error.isEmpty()) {
            result.error = error;
            ShowExportEnd(m_frm, kCommand, gmlExportFailedText());
            return result;
        }
    }
    if (m_options.BtVersion >= 2) {
        prompt(LangMsg(QStringLiteral("GmlExpMsgChecking"), QStringLiteral("Sprawdzanie poprawności atrybutów...")));
        // Changes attributes in the model itself, so it has to run before WriteGml reads them.
        FixGesutAttributes(*model, baseFilter);
    }
    prompt(LangMsg(QStringLiteral("GmlExpMsgWriting"), QStringLiteral("Zapis do pliku...")));

    // The request holds bare pointers to the model, the old model and the rules; the locals that
    // own them outlive the call.
    GmlWriteRequest request;
    request.fileName = fileName;
    request.model = model.get();
    request.oldModel = old.get();
    // The scale goes in as a whole number: 500.0 becomes "500".
    request.scaleText = QString::number(qRound64(m_frm.definitionTable().state().MapScale));
    request.baseFilter = baseFilter;
    request.srsName = srsName;
    request.identifierCodeSpace = IdentifierCodeSpace();
    request.rules = &rules;
    request.options = m_options;
    request.prompt = prompt;
    request.cancelled = [&abort] { return abort.StopRequested(); };
    result = WriteGml(request);

    // Asked before the error, so a run the user stopped is reported as stopped and not as failed.
    if (result.stopped) {
        ShowExportEnd(m_frm, kCommand,
                      LangMsg(QStringLiteral("GmlExpMsgStopped"), QStringLiteral("Przerwano. Plik nie został zmieniony.")));
    } else if (!result.error.isEmpty()) {
        ShowExportEnd(m_frm, kCommand, gmlExportFailedText());
    } else {
        ShowExportEnd(m_frm, kCommand,
                      LangMsg(QStringLiteral("GmlExpMsgDone"), QStringLiteral("Zakończono. Zapisano obiektów: %1, pominięto elementów: %2."))
                          .arg(result.features)
                          .arg(result.skipped));
    }
    return result;
}
