#include "exchange/gml/gmlimport.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/input/undomarks.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "common/language.h"
#include "common/paramstring.h"
#include "common/tempfiles.h"
#include "exchange/gml/gmlaxisquestion.h"
#include "exchange/shared/rulecache.h"
#include "mainwindow/configurationfiles.h"
#include "mainwindow/velmarfrm.h"
#include "model/cadmodel.h"
#include "model/drawmodel.h"
#include "model/drawmodelviadxf.h"
#include "model/entityhandles.h"
#include "model/transferstate.h"

namespace {

const QString kImportCommand = QStringLiteral("Import GML");
constexpr qsizetype kLongestAttributeString = 12000;

void importPrompt(const QString& text)
{
    vkShowPrompt(kImportCommand, text);
}

// An attribute string the CAD cannot hold loses its technical report first; when still too
// long it keeps what makes the element what it is: its code and identifiers.
bool shortenAttributes(QString& attrs)
{
    if (attrs.size() <= kLongestAttributeString)
        return false;
    DeleteParam(attrs, QStringLiteral("operatTech"));
    if (attrs.size() <= kLongestAttributeString)
        return false;
    QString kept;
    for (const QString& item : ParamsToStringList(attrs, QStringLiteral(";"), true)) {
        QString sub, value;
        const QString name = SplitParamItem(item, sub, value);
        const QString local = name.section(u':', -1);
        if (local == u"KOD" || local == u"GNt" || local == u"GOn" || local == u"GPt" || local == u"idIIP" ||
            local == u"lokalnyId" || local == u"przestrzenNazw" || local == u"wersjaId")
            kept += (kept.isEmpty() ? QString() : QStringLiteral(";")) + item;
    }
    attrs = kept.size() <= kLongestAttributeString ? kept : QString();
    return true;
}

} // namespace

GmlImport::GmlImport(TVelmarFrm& frm)
    : m_frm(frm)
{
}

ImportRuleSet GmlImport::ImportRules()
{
    ConfigurationFiles& configuration = m_frm.configurationFiles();
    const RulesCacheContext context{m_frm.TempBaseName(), m_frm.program().ConfigName,
                                    m_frm.definitionTable().state().MapScale, m_options.BtVersion, vkCadKind};
    const QString cache = ImportRulesCacheName(context);
    if (!configuration.RulesCacheValid) {
        DeleteRulesCaches(m_frm.TempBaseName());
        configuration.RulesCacheValid = true;
    }
    if (std::optional<std::vector<GmlRule>> cached = LoadRules(cache, QString())) {
        // The special commands and slope styles stay as the last build left them.
        ImportRuleSet set = m_lastBuild;
        set.rules = std::move(*cached);
        return set;
    }
    const RuleSource source{m_frm.definitionTable(), m_frm, m_frm.activationOptions(), m_options.BtVersion};
    ImportRuleSet set = BuildImportRules(m_frm.catalogue(), source);
    if (SaveRules(cache, set.rules))
        RegisterTempFile(cache, 0);
    m_lastBuild = set;
    m_lastBuild.rules.clear();
    return set;
}

GmlImportResult GmlImport::GML_Import(const QString& fileName)
{
    GmlImportResult result;
    const bool opened = vkConnect();
    importPrompt(LangMsg(QStringLiteral("GmlImpMsgRules"), QStringLiteral("Tworzę listę obsługiwanych obiektów...")));
    const ImportRuleSet rules = ImportRules();

    importPrompt(LangMsg(QStringLiteral("GmlImpMsgReading"), QStringLiteral("Analizuję plik GML...")));
    CmEntities model;
    GmlReadRequest read;
    read.fileName = fileName;
    read.rules = &rules.rules;
    read.options = &m_options;
    read.systems = m_systems;
    read.askGeodetic = [this] { return AskGeodeticOrder(m_frm); };
    read.progress = [](const QString& text, double percent) {
        importPrompt(text + QStringLiteral("  [wykonano ") + QString::number(int(percent)) + QStringLiteral("%]"));
        return true;
    };
    result.read = ReadGmlFile(read, model);
    if (!result.read.complete) {
        // Half a file drawn would look like the whole one: nothing is drawn.
        result.error = result.read.error;
        importPrompt(LangMsg(QStringLiteral("GmlImpMsgFailed"), QStringLiteral("Nie wykonano z powodu błędu.")) +
                     u' ' + result.error);
        if (opened)
            vkDisconnect();
        return result;
    }
    for (const auto& e : model.EntList()) {
        if (shortenAttributes(e->XDataString))
            ++result.shortenedAttributes;
    }
    const ConfigurationFiles& configuration = m_frm.configurationFiles();
    SymbolScale = configuration.GlobalRescale * configuration.SymbolRescale * configuration.CellScaleFactor;

    importPrompt(LangMsg(QStringLiteral("GmlImpMsgDrawing"), QStringLiteral("Tworzę obiekty...")));
    vkUndoMark();
    const bool viaDxf = vkCadKind == 12 || vkCadKind == 21 || (vkCadKind == 2 && vkCadVersion >= 8.05f && vkCadVersion < 10.0f);
    bool ok = true;
    if (viaDxf) {
        const ModelTransferResult transfer = DrawModelViaDxf(model);
        ok = transfer.ok;
        if (!ok)
            result.error = transfer.message;
    } else {
        const QStringList before = GetEntityHandles(model);
        result.notDrawn = DrawModel(model);
        importPrompt(LangMsg(QStringLiteral("GmlImpMsgLinks"), QStringLiteral("Aktualizuję zależności...")));
        RemapEntityLinks(model, before, GetEntityHandles(model), true);
    }
    if (!ok) {
        // What was drawn of it is taken back.
        vkUndoBack();
        importPrompt(LangMsg(QStringLiteral("GmlImpMsgFailed"), QStringLiteral("Nie wykonano z powodu błędu.")));
        if (opened)
            vkDisconnect();
        return result;
    }
    vkUndoEnd();
    result.drawn = true;
    importPrompt(LangMsg(QStringLiteral("GmlImpMsgDone"), QStringLiteral("Zakończono. Wczytano obiektów: %1, rozpoznano: %2, pominięto: %3."))
                     .arg(result.read.features)
                     .arg(result.read.recognised)
                     .arg(result.read.skipped));
    if (opened)
        vkDisconnect();
    return result;
}
