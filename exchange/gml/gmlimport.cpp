/*
 * Runs a GML import from file choice to finished drawing: rules are built or loaded, the file is
 * read into an in-memory model, the model is drawn by a route chosen from the CAD's kind and
 * version, links between entities are re-pointed to the new handles, and a finishing pass runs
 * last. Up to the undo mark, a problem ends the run with an error in the result and nothing drawn;
 * after it, a failed step throws and the catch in GML_Import undoes the drawing. Read options, the
 * rules of the last build and the undo flag are members shared by these steps.
 */
#include "exchange/gml/gmlimport.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/input/undomarks.h"
#include "cadbridge/placement/celllibrary.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/tables/namelists.h"
#include "common/filedialogs.h"
#include "common/fileerrors.h"
#include "common/language.h"
#include "common/paramstring.h"
#include "common/paths.h"
#include "common/tempfiles.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "exchange/gml/gmlaxisquestion.h"
#include "exchange/gml/gmlimportfinish.h"
#include "exchange/gml/gmlimportpreparation.h"
#include "exchange/gml/gmlwindowoptions.h"
#include "exchange/gml/hiddendrawingtab.h"
#include "exchange/shared/exchangehost.h"
#include "exchange/shared/rulecache.h"
#include "exchange/shared/startfolder.h"
#include "model/cadmodel.h"
#include "model/drawmodel.h"
#include "model/drawmodelustn.h"
#include "model/drawmodelviadxf.h"
#include "model/entityhandles.h"
#include "model/transferstate.h"
#include "platform/automationerror.h"

#include <QCheckBox>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

using platform::AutoValue;

namespace {

const QString kImportCommand = QStringLiteral("Import GML");

void importPrompt(const QString& text)
{
    vkShowPrompt(kImportCommand, text);
}

// The fallback texts hold Polish letters, so they are decoded as UTF-8, while the keys are plain
// Latin-1.
QString importMessage(const char* key, const char* text)
{
    return LangMsg(QString::fromLatin1(key), QString::fromUtf8(text));
}

bool autoCadFamily()
{
    return vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

// The layers of a model drawn with colour by layer, each in the colour it was first met with.
void makeLayers(const GmlImportNeeds& needs)
{
    const AutoValue layers = vkCadDoc.get(QStringLiteral("Layers"));
    for (qsizetype i = 0; i < needs.layers.size(); ++i) {
        AutoValue layer;
        // When Add throws, the layer is fetched by its name instead. If Item throws too, the error
        // leaves this function and the whole import is undone.
        try {
            layer = layers.call(QStringLiteral("Add"), {needs.layers[i]});
        } catch (const platform::AutomationError&) {
            layer = layers.call(QStringLiteral("Item"), {needs.layers[i]});
        }
        // Runs for a fetched layer as well as a new one, so a layer the drawing already had is
        // recoloured too. The layer and colour lists are parallel: entry i of one belongs to entry
        // i of the other.
        vkSetEntityColor(layer, ImportedLayerColor(needs.layerColors[std::size_t(i)]));
    }
}

// Block files beside the configured block folder for the blocks the drawing does not define,
// before the merge: a block the file brings (a placeholder) never replaces one the drawing has.
// The CAD here keeps its drawings as DXF: a block file may be either.
void loadMissingBlocks(const QStringList& blockNames)
{
    const QStringList existing = vkGetBlockNames().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Everything from the last separator on is cut off, whichever slash it is: "C:\cad\blocks"
    // gives "C:\cad", so block W1 is looked for as "C:\cad\W1.dwg". With a trailing separator only
    // that goes, and the folder itself is searched.
    const qsizetype cut = std::max(vkBlockFolder.lastIndexOf(u'\\'), vkBlockFolder.lastIndexOf(u'/'));
    const QString folder = cut >= 0 ? vkBlockFolder.left(cut) : QString();
    for (const QString& block : blockNames) {
        const QString base = folder + u'\\' + block;
        if (existing.contains(FileNameNoExt(base + QStringLiteral(".dwg")), Qt::CaseInsensitive))
            continue;
        // The DWG is tried first and the loop stops at the first file found, so a DXF counts only
        // where no DWG of that name exists. A block with neither is passed over silently.
        for (const QString& path : {base + QStringLiteral(".dwg"), base + QStringLiteral(".dxf")}) {
            if (QFileInfo(LocalPath(path)).isFile()) {
                vkLoadBlockDefinition(LocalPath(path), false);
                break;
            }
        }
    }
}

QString doneMessage(const GmlImportResult& result)
{
    // The last number joins two losses: objects skipped while reading and entities the CAD made
    // nothing for.
    QString done = importMessage("GmlImpMsgDone", "Zakończono. Wczytano obiektów: %1, rozpoznano: %2, pominięto: %3.")
                       .arg(result.read.features)
                       .arg(result.read.recognised)
                       .arg(result.read.skipped + result.notDrawn);
    if (result.shortenedAttributes > 0)
        done += u' ' + importMessage("GmlImpMsgShortened",
                                     "Atrybuty obiektów za długie dla rysunku (%1) skrócono do kodu i identyfikatorów.")
                           .arg(result.shortenedAttributes);
    return done;
}

// A failure here is reported but not passed on, because an exception would make GML_Import undo a
// drawing that is otherwise complete. The result lets the caller skip a second remap after a
// failed first one.
bool remapLinks(CmEntities& model, const QStringList& before, const QStringList& after)
{
    try {
        RemapEntityLinks(model, before, after, true);
        return true;
    } catch (const std::exception&) {
        importPrompt(importMessage("GmlImpMsgLinkError", "Wystąpił błąd podczas aktualizacji zależności."));
        return false;
    }
}

} // namespace

GmlImport::GmlImport(ExchangeHost& frm)
    : m_frm(frm)
{
}

void GmlImport::ImportGml()
{
    TOpenDialogEx OpenDialogImport;
    OpenDialogImport.setFilter(QStringLiteral("GML (*.gml;*.xml)|*.gml;*.xml"));
    OpenDialogImport.setOptions(TFileDialog::ofFileMustExist);
    OpenDialogImport.setInitialDir(ExchangeStartFolder());
    if (!OpenDialogImport.Execute())
        return;
    importPrompt(importMessage("GmlImpMsgPreparing", "Dostosowuję ustawienia aktywnego rysunku..."));
    const std::optional<ExchangeWindowOptions> options = m_frm.exchangeOptions();
    if (vkCadKind == CadKind::Ustn) {
        if (options && options->embedLineStyles)
            m_frm.EmbedLineStyles();
        vkAttachCellLibrary();
    } else if (autoCadFamily()) {
        if (const QString templ = m_frm.CreateDrawingFromSeed(false); !templ.isEmpty())
            vkLoadBlockDefinition(templ, true);
    }
    if (options)
        TakeMainWindowGmlOptions(*options, m_options);
    // Set after the window's options are taken over, so it wins over whatever they hold. A direct
    // call of GML_Import uses the value already in m_options.
    m_options.XYGeodeticOrder = true;
    GML_Import(OpenDialogImport.fileName());
}

ImportRuleSet GmlImport::ImportRules()
{
    m_opisPrzewRow = ConduitDescriptionRow(m_frm.definitionTable());
    const RulesCacheContext context{m_frm.TempBaseName(), m_frm.ActiveConfigurationName(),
                                    m_frm.definitionTable().state().MapScale, m_options.BtVersion, vkCadKind};
    const QString cache = ImportRulesCacheName(context);
    // Old cache files are deleted before the flag is set again, so the load below cannot pick up
    // rules from before the change.
    if (!m_frm.RulesCacheValid()) {
        DeleteRulesCaches(m_frm.TempBaseName());
        m_frm.SetRulesCacheValid(true);
    }
    if (std::optional<std::vector<GmlRule>> cached = LoadRules(cache, QString())) {
        // The special commands and slope styles stay as the last build left them.
        ImportRuleSet set = m_lastBuild;
        set.rules = std::move(*cached);
        return set;
    }
    const RuleSource source{m_frm.definitionTable(), m_frm.definitionOptions(), m_frm.activationOptions(), m_options.BtVersion,
                            m_opisPrzewRow};
    ImportRuleSet set = BuildImportRules(m_frm.catalogue(), source);
    // A refused build returns before anything is saved, so neither the cache nor m_lastBuild takes
    // anything from it.
    if (!set.refusal.isEmpty())
        return set;
    if (SaveRules(cache, set.rules))
        RegisterTempFile(cache, 0);
    m_lastBuild = set;
    // The rules are kept in the cache file; only the small rest stays in memory, to be joined with
    // them on the next cache hit.
    m_lastBuild.rules.clear();
    return set;
}

GmlImportResult GmlImport::GML_Import(const QString& fileName)
{
    GmlImportResult result;
    // Cleared for each run: left over from an earlier import, it would make a failure before this
    // run's mark undo that earlier drawing.
    m_undoMarked = false;
    const bool opened = vkConnect();
    const HiddenDrawingTab hidden(m_frm);
    try {
        drawFile(fileName, result);
    } catch (const std::exception& error) {
        // A CAD call that failed half-way: what was drawn of the file is taken back.
        if (m_undoMarked)
            vkUndoBack();
        result.drawn = false;
        result.error = ExceptionText(error);
        importPrompt(importMessage("GmlImpMsgFailed", "Nie wykonano z powodu błędu."));
    }
    if (opened)
        vkDisconnect();
    return result;
}

void GmlImport::drawFile(const QString& fileName, GmlImportResult& result)
{
    importPrompt(importMessage("GmlImpMsgRules", "Tworzę listę obsługiwanych obiektów..."));
    ImportRuleSet rules = ImportRules();
    if (!rules.refusal.isEmpty()) {
        result.error = rules.refusal;
        importPrompt(importMessage("GmlImpMsgFailed", "Nie wykonano z powodu błędu.") + u' ' + result.error);
        return;
    }

    importPrompt(importMessage("GmlImpMsgReading", "Analizuję plik GML..."));
    CmEntities model;
    GmlReadRequest read;
    read.fileName = fileName;
    // The request only points at the rules and options, so both must stay alive and unchanged
    // until ReadGmlFile returns.
    read.rules = &rules.rules;
    read.options = &m_options;
    read.systems = m_systems;
    read.askGeodetic = [this] { return AskGeodeticOrder(m_frm); };
    read.progress = [](const QString& text, double percent) {
        importPrompt(text + QStringLiteral("  [wykonano ") + QString::number(int(percent)) + QStringLiteral("%]"));
        return true;
    };
    result.read = ReadGmlFile(read, model);
    // Frees the rule list before the drawing starts. The special commands and slope styles of the
    // same set are still needed for the finishing below.
    rules.rules.clear();
    if (!result.read.complete) {
        // Half a file drawn would look like the whole one: nothing is drawn.
        result.error = result.read.error;
        importPrompt(importMessage("GmlImpMsgFailed", "Nie wykonano z powodu błędu.") + u' ' + result.error);
        return;
    }
    if (model.Count() == 0) {
        // A collection without features: nothing to draw, and nothing went wrong.
        result.drawn = true;
        importPrompt(doneMessage(result));
        return;
    }
    const std::optional<ExchangeWindowOptions> options = m_frm.exchangeOptions();
    const bool colourByLayer = autoCadFamily() && options && options->colourByLayer;
    const GmlImportNeeds needs = PrepareImportedModel(model, colourByLayer);
    result.shortenedAttributes = needs.shortenedAttributes;
    SymbolScale = m_frm.ImportedSymbolScale();

    vkUndoMark();
    // Set only once the mark exists: if vkUndoMark itself throws, the handler must not undo
    // something older.
    m_undoMarked = true;
    if (colourByLayer) {
        importPrompt(importMessage("GmlImpMsgLayers", "Tworzę warstwy..."));
        makeLayers(needs);
    }
    // The lower bound is included and the upper is not: Ustn 8.5 goes through a DXF, while 8.0 and
    // 10.0 are drawn directly.
    const bool viaDxf = autoCadFamily() || (vkCadKind == CadKind::Ustn && vkCadVersion >= 8.05f && vkCadVersion < 10.0f);
    if (viaDxf) {
        if (autoCadFamily()) {
            importPrompt(importMessage("GmlImpMsgBlocks", "Ładuję brakujące definicje bloków..."));
            loadMissingBlocks(needs.blockNames);
        }
        if (vkCadKind == CadKind::Ustn || vkCadSubVersion == CadSubVersion::Bricscad17 || needs.mlineStyles.isEmpty()) {
            drawViaDxf(model);
        } else {
            // Multilines do not come through a DXF: they are drawn one by one.
            CmEntities lines;
            TakeMultiLines(model, needs.mlineStyles, lines);
            // Handles are listed just before and just after each drawing, since the pairs of old
            // and new ones are what the links are remapped by. The multilines and the rest are
            // drawn separately, so each needs its own pair.
            const QStringList linesBefore = GetEntityHandles(lines);
            result.notDrawn = DrawModel(lines);
            const QStringList linesAfter = GetEntityHandles(lines);
            const QStringList restBefore = GetEntityHandles(model);
            drawViaDxf(model);
            const QStringList restAfter = GetEntityHandles(model);
            importPrompt(importMessage("GmlImpMsgLinks", "Aktualizuję zależności..."));
            // The remap is crosswise: entities of the rest that refer to multilines get the
            // multilines' new handles, then the multilines get those of the rest. The second is
            // skipped if the first fails.
            remapLinks(model, linesBefore, linesAfter) && remapLinks(lines, restBefore, restAfter);
            // Joins the two parts again so that the finishing pass sees the whole model.
            PutBackMultiLines(model, lines);
        }
    } else {
        importPrompt(importMessage("GmlImpMsgDrawing", "Tworzę obiekty..."));
        const QStringList before = GetEntityHandles(model);
        if (vkCadKind == CadKind::Ustn) {
            const UstnDrawResult drawn = DrawModelUstn(model);
            result.notDrawn = drawn.failed;
        } else {
            result.notDrawn = DrawModel(model);
        }
        importPrompt(importMessage("GmlImpMsgLinks", "Aktualizuję zależności..."));
        remapLinks(model, before, GetEntityHandles(model));
    }

    importPrompt(importMessage("GmlImpMsgFinishing", "Końcowe dostosowywanie obiektów..."));
    // The values are matched to the fields of ImportFinishing by position, so a change in the
    // order of its fields must be followed here.
    ImportFinishing finishing{rules.specialCommandCodes, rules.specialCommandKeys, rules.upperSlopeStyle,
                              rules.lowerSlopeStyle, m_options.BtVersion, m_options.XYGeodeticOrder};
    // Runs before vkUndoEnd and inside the caller's try, so an exception here takes back the drawn
    // objects too.
    result.finished = FinishImportedObjects(m_frm, model, finishing);
    vkUndoEnd();
    result.drawn = true;
    importPrompt(doneMessage(result));
}

// Turns a failed transfer into an exception, which stops drawFile before linking and finishing and
// leads to the undo in GML_Import. The transfer's message becomes the error of the result.
void GmlImport::drawViaDxf(CmEntities& model)
{
    importPrompt(importMessage("GmlImpMsgDrawing", "Tworzę obiekty..."));
    const ModelTransferResult transfer = DrawModelViaDxf(model);
    if (!transfer.ok)
        throw std::runtime_error(transfer.message.toStdString());
}
