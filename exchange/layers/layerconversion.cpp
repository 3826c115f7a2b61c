/*
 * Renames the layers or levels of the drawing open in the CAD through COM automation, by a table
 * collected in a dialog. LayerConversion::Run may prefill the dialog, then hands its rows to
 * RenameDrawingLayers. That picks a CadLayers adapter for the connected CAD, reads the names, lets
 * PlanLayerRenames turn the rows into ordered steps and carries them out. The order of the steps
 * matters, because a layer is looked up by the name it has at that moment. Refusals travel back in
 * the report, which LayerConversionSummary turns into the closing message.
 */
#include "exchange/layers/layerconversion.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/dialogservice.h"
#include "common/inputquery.h"
#include "definitions/catalogue.h"
#include "definitions/definitiontable.h"
#include "definitions/layernaming.h"
#include "exchange/layers/layercvtfrm.h"
#include "exchange/shared/exchangehost.h"
#include "platform/automationerror.h"


#include <memory>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The drawing's layer table through automation: the names, and renaming by name.
class CadLayers
{
public:
    virtual ~CadLayers() = default;
    virtual QStringList names() const = 0;
    virtual void rename(const QString& from, const QString& to) = 0; // raises AutomationError
    virtual void finish() {}
};

class UstnLevels : public CadLayers
{
public:
    UstnLevels()
        : m_file(vkAppIntf.get(QStringLiteral("ActiveDesignFile")))
        , m_levels(m_file.get(QStringLiteral("Levels")))
    {
    }
    QStringList names() const override
    {
        QStringList names;
        const int count = m_levels.get(QStringLiteral("Count")).toInt();
        // Levels are numbered from 1 here, so the last index is Count itself.
        for (int i = 1; i <= count; ++i)
            names << m_levels.item(i).get(QStringLiteral("Name")).toText();
        return names;
    }
    void rename(const QString& from, const QString& to) override
    {
        m_levels.item(from).put(QStringLiteral("Name"), to);
    }
    // One call after all the renames, made on the design file and not on the collection of levels.
    void finish() override { m_file.call(QStringLiteral("RewriteLevels")); }

private:
    // Must stay declared before m_levels: members are initialised in declaration order, and
    // m_levels is read from m_file.
    AutoValue m_file;
    AutoValue m_levels;
};

class AcadLayers : public CadLayers
{
public:
    AcadLayers()
        : m_layers(vkDocument.get(QStringLiteral("Layers")))
    {
        // names() starts from vkIndexBase, so the base is detected before any layer is read.
        vkDetectModelSpaceIndexBase();
    }
    QStringList names() const override
    {
        QStringList names;
        const int count = m_layers.get(QStringLiteral("Count")).toInt();
        // With 3 layers the indexes are 0 to 2 for base 0 and 1 to 3 for base 1.
        for (int i = vkIndexBase; i < count + vkIndexBase; ++i)
            names << m_layers.item(i).get(QStringLiteral("Name")).toText();
        return names;
    }
    void rename(const QString& from, const QString& to) override
    {
        m_layers.item(from).put(QStringLiteral("Name"), to);
    }

private:
    AutoValue m_layers;
};

} // namespace

LayerConversionReport RenameDrawingLayers(const std::vector<LayerRenameRow>& rows)
{
    LayerConversionReport report;
    const CadOperation link;
    const bool ustn = vkCadKind == CadKind::Ustn;
    const bool acad = vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
    if (!ustn && !acad) {
        report.error = QStringLiteral("Konwersja warstw działa tylko z MicroStation V8 i nowszym oraz z programami "
                                      "rodziny AutoCAD i IntelliCAD.");
        return report;
    }
    if (!vkUseOle) {
        report.error = QStringLiteral("Konwersja warstw wymaga połączenia z programem CAD przez automatyzację COM, "
                                      "a połączenie nie używa jej.");
        return report;
    }
    // The outer handler ends the whole run when the layers can't be reached or read. A refusal of
    // a single rename is caught inside the loops, so the remaining layers still get their turn.
    try {
        std::unique_ptr<CadLayers> layers;
        if (ustn)
            layers = std::make_unique<UstnLevels>();
        else
            layers = std::make_unique<AcadLayers>();
        LayerRenameRules rules;
        rules.names = ustn ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // An empty name switches the fixed layer check off in the plan.
        rules.fixedLayer = acad ? QStringLiteral("0") : QString();
        // Swapping A and B gives four steps: A to temporary 1, B to temporary 2, temporary 1 to B,
        // temporary 2 to A.
        const LayerRenamePlan plan = PlanLayerRenames(layers->names(), rows, rules);
        // Set only after the names were read, so an earlier failure leaves it false and the
        // summary shows the error alone.
        report.ran = true;
        report.skipped = plan.skipped;

        // The first half of the steps moves each layer to its temporary name, the second half
        // on to its new one; a layer that fails either way goes back to its own name.
        const std::size_t half = plan.steps.size() / 2;
        std::vector<bool> failed(half, false);
        // Serves both halves: `move` is the index within a half, and the final name is always
        // taken from the second half, so the report never shows the temporary name as the target.
        const auto refused = [&](std::size_t move, const AutomationError& error) {
            failed[move] = true;
            const auto& [original, temporary] = plan.steps[move];
            const QString target = plan.steps[half + move].second;
            // The first matching row is the one the plan used. The number is 1-based, and the
            // comparison follows the same case rule as the plan.
            int row = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].oldName.trimmed().compare(original, rules.names) == 0) {
                    row = int(i) + 1;
                    break;
                }
            }
            report.skipped.push_back({row, original, target,
                                      QStringLiteral("program CAD odmówił: ") + error.message()});
        };
        for (std::size_t m = 0; m < half; ++m) {
            try {
                layers->rename(plan.steps[m].first, plan.steps[m].second);
            } catch (const AutomationError& error) {
                refused(m, error);
            }
        }
        for (std::size_t m = 0; m < half; ++m) {
            // This layer never got its temporary name, so there is nothing to move on from.
            if (failed[m])
                continue;
            try {
                layers->rename(plan.steps[half + m].first, plan.steps[half + m].second);
                ++report.renamed;
            } catch (const AutomationError& error) {
                refused(m, error);
                // The way back can be refused too, for instance when an earlier step has already
                // given the old name to another layer. The layer then stays under its temporary
                // name, which is added to the reason just recorded so that it can be found.
                try {
                    layers->rename(plan.steps[half + m].first, plan.steps[m].first);
                } catch (const AutomationError&) {
                    report.skipped.back().reason +=
                        QStringLiteral(" (warstwa ma teraz nazwę ") + plan.steps[m].second + u')';
                }
            }
        }
        layers->finish();
    } catch (const AutomationError& error) {
        report.error = QStringLiteral("Nie można odczytać warstw rysunku: ") + error.message();
    }
    // CAD refusals were appended behind the rows the plan skipped; sorting puts both in table
    // order.
    std::sort(report.skipped.begin(), report.skipped.end(),
              [](const SkippedLayerRename& a, const SkippedLayerRename& b) { return a.row < b.row; });
    return report;
}

QString LayerConversionSummary(const LayerConversionReport& report)
{
    if (!report.ran)
        return report.error;
    QString text = QStringLiteral("Zmieniono nazwy warstw: %1.").arg(report.renamed);
    // A run can have an error as well as a count, when a call after the reading, such as finish(),
    // fails.
    if (!report.error.isEmpty())
        text += u'\n' + report.error;
    if (!report.skipped.empty()) {
        text += QStringLiteral("\n\nPominięto:");
        for (const SkippedLayerRename& s : report.skipped)
            text += QStringLiteral("\nwiersz %1: %2 -> %3 (%4)").arg(s.row).arg(s.oldName, s.newName, s.reason);
    }
    return text;
}

void LayerConversion::Run()
{
    // mrYes means from here on that the table was filled from two schemes; mrNo leaves it to be
    // filled by hand.
    int answer = mrNo;
    if (const std::optional<ExchangeWindowOptions> options = m_frm.exchangeOptions(); options && options->createLayers) {
        answer = m_frm.ShowMessageDlg(QStringLiteral("Czy chcesz zmienić schemat warstw w konfiguracji i dostosować "
                                                     "warstwy do nowego schematu?"),
                                      MsgDlgType::Information, mbYesNoCancel);
        if (answer == mrCancel)
            return;
    }
    TLayerCvtFrm window(m_frm.dialogOwner());
    const QString oldScheme = m_frm.LayerNameSchemeText();
    QString newScheme;
    if (answer == mrYes) {
        newScheme = OvInputBox(QStringLiteral("Konwersja warstw"), QStringLiteral("Wprowadź nowy schemat warstw"),
                               oldScheme);
        if (newScheme != oldScheme) {
            // Both walks visit the definitions with the same filter, so the n-th name of column 1
            // and the n-th of column 2 belong to the same definition. A filter applied to one walk
            // only would pair wrong names.
            const auto walk = [&](int column) {
                window.StartFilling(column);
                ForEachDefinition(m_frm.catalogue(), true, [&](bool&) {
                    if (m_frm.definitionTable().ActiveCell(QStringLiteral("typ")) != u"UserOnly")
                        window.AddLayerName(MakeLayerName(m_frm.definitionTable(), m_frm.definitionOptions()));
                });
            };
            walk(1);
            m_frm.SetLayerNameSchemeText(newScheme);
            walk(2);
            // The new scheme was set only to build the second column. The old one is back before
            // the dialog opens, so cancelling leaves the configuration's scheme as it was.
            m_frm.SetLayerNameSchemeText(oldScheme);
            window.FinishFilling();
        } else {
            m_frm.ShowMessageDlg(QStringLiteral("Nie wprowadzono nowego schematu warstw - musisz wprowadzić "
                                                "warstwy ręcznie."),
                                 MsgDlgType::Information, mbOK);
            // With an unchanged scheme the empty table still opens, but the closing question about
            // keeping the new scheme must not come.
            answer = mrNo;
        }
    }
    window.exec();
    if (!window.Accepted())
        return;
    const LayerConversionReport report = RenameDrawingLayers(window.Rows());
    m_frm.ShowMessageDlg(LayerConversionSummary(report),
                         report.ran && report.skipped.empty() ? MsgDlgType::Information : MsgDlgType::Warning, mbOK);
    if (answer == mrYes &&
        m_frm.ShowMessageDlg(QStringLiteral("Czy chcesz ustawić nowy schemat warstw dla bieżącej konfiguracji?"),
                             MsgDlgType::Confirmation, mbYesNo) == mrYes)
        m_frm.SetLayerNameSchemeText(newScheme);
}
