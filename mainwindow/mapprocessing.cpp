// The batch commands of "Przetwarzanie mapy" and "Dodatki" that act on the whole drawing or the
// whole configuration: the map adjusted to the configuration, every layer created, the sheet of
// line-style samples and the profile table.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/batchabort.h"
#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/readback/picklinevertices.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/tables/namelists.h"
#include "common/numbers.h"
#include "common/smallmessage.h"
#include "definitions/cellrules.h"
#include "definitions/conversion/elementconversion.h"
#include "definitions/layernaming.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/elementimporthost.h"
#include "mainwindow/mapadjustment.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

namespace {

// The adjustment's work in the CAD: the drawing engine activates, the conversion converts.
class WindowAdjustmentSteps : public MapAdjustmentSteps
{
public:
    WindowAdjustmentSteps(DrawingEngine& engine, ElementConversion& conversion, QLabel& notice)
        : m_engine(engine)
        , m_conversion(conversion)
        , m_notice(notice)
    {
    }
    void DrawDefinitionPlain(int row) override { m_engine.DrawDefinitionPlain(row); }
    void ConvertElements(const QString& layer, const QString& kind) override
    {
        SourceDescription description = SourceDescription::read(QStringLiteral("ET=") + kind + u';');
        description.LA = layer;
        const ConversionResult result = m_conversion.ConvertElementsBySchema(QString(), description, QString());
        if (!result.converted())
            m_skipped << QStringLiteral("%1 (%2): %3").arg(layer, kind, result.problem());
    }
    // The (layer, kind) pairs whose elements did not take their definition, with the reason.
    const QStringList& skipped() const { return m_skipped; }
    void ShowProgress(const QString& text) override { showNotice(m_notice, text); }

    static void showNotice(QLabel& notice, const QString& text)
    {
        notice.setText(text);
        notice.repaint(); // seen while the work goes on without events
    }

private:
    DrawingEngine& m_engine;
    ElementConversion& m_conversion;
    QLabel& m_notice;
    QStringList m_skipped;
};

// The drawing's level or layer names, one per line of the bridge's list.
QSet<QString> levelNamesOfDrawing()
{
    QSet<QString> names;
    for (const QString& name : vkGetLevelNames().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names.insert(name);
    return names;
}

} // namespace

void TVelmarFrm::Zmianaskali1Click()
{
    AdjustMapToConfiguration();
}

void TVelmarFrm::AdjustMapToConfiguration()
{
    if (ShowMessageDlg(QStringLiteral("Bieżący rysunek mapy zostanie dostosowany do aktualnej konfiguracji, na podstawie "
                                      "nazw warstw i typów elementów.\r"
                                      "UWAGA: Narzędzie nie jest odpowiednie dla konfiguracji, w których na tej samej "
                                      "warstwie znajdują się różne elementy.\r"
                                      "Zalecamy zapisanie rysunku przed użyciem tego narzędzia.\r"
                                      "Czy chcesz kontynuować?"),
                       MsgDlgType::Information, mbYesNo) != mrYes)
        return;
    // Older MicroStations lose the attributes of cells that a conversion replaces.
    if (m_options->CheckBoxAttrib->isChecked() && vkCadKind == CadKind::Ustn &&
        (vkCadVersion < 8.05f || vkRestrictedProduct) &&
        ShowMessageDlg(QStringLiteral("W tej wersji MicroStation, operacja może spowodować utratę atrybutów symboli.\r"
                                      "Czy chcesz kontynuować?"),
                       MsgDlgType::Warning, mbYesNo) != mrYes)
        return;

    const CadOperation link(CadOperation::Start::ConnectOnly);
    const BatchAbort batch(QStringLiteral("Przetwarzanie mapy"));
    TSmallMessageFrm notice;
    notice.Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    notice.Panel1->setIndent(6);
    notice.show();
    WindowAdjustmentSteps::showNotice(*notice.Panel1, QStringLiteral("Analizuję rysunek..."));
    WindowAdjustmentSteps steps(m_engine, m_importHost->conversion(), *notice.Panel1);
    MapAdjustment adjustment(m_table, *this, steps, levelNamesOfDrawing());

    WindowAdjustmentSteps::showNotice(*notice.Panel1, QStringLiteral("Aktualizuję style linii..."));
    EmbedLineStyles();
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) {
        // The blocks of the configuration's template, for the symbols the conversion places.
        const QString templ = CreateDrawingFromSeed(true);
        if (!templ.isEmpty())
            vkLoadBlockDefinition(templ, true);
    }
    WindowAdjustmentSteps::showNotice(*notice.Panel1, QStringLiteral("Importuję elementy..."));
    ForEachDefinition(m_catalogue, true, [&](bool& continueWalk) {
        adjustment.VisitDefinition(continueWalk, [&batch] { return batch.StopRequested(); });
    });
    vkCancelCommand(true);
    notice.hide();
    if (!steps.skipped().isEmpty())
        ShowMessageDlg(QStringLiteral("Pominięto wiersze konfiguracji, których elementów nie dostosowano:\r") +
                           steps.skipped().join(u'\r'),
                       MsgDlgType::Warning, mbOK);
}

void TVelmarFrm::Twrzwszystkiewarstwykonfiguracji1Click()
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    const BatchAbort batch(QStringLiteral("Tworzenie wszystkich warstw"));
    ForEachDefinition(m_catalogue, true, [&](bool& continueWalk) {
        // Mode 3: the symbology, and so the layer, without drawing.
        m_table.state().ActivationMode = 3;
        m_activationRelay.ActivateDefinition(DefinitionRows::Active);
        continueWalk = !batch.StopRequested();
    });
}

QStringList TVelmarFrm::ConfigurationLineStyles() const
{
    QStringList names;
    const bool hideUndefined = CheckBoxHideUndefinedDefs->isChecked();
    for (const QString& column : {QStringLiteral("styl linii"), QStringLiteral("styl użytkownika")}) {
        for (int row = DefinitionRows::Active; row < m_table.rowCount(); ++row) {
            if (hideUndefined && m_table.IsUndefinedForScale(row))
                continue;
            const QString name = StripForceMark(m_table.DefinitionCell(column, row));
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    }
    return names;
}

void TVelmarFrm::Krellistwszystkichstylwliniiwkonfiguracji1Click()
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    BeginCadInteraction(true);
    double x = 0.0, y = 0.0, z = 0.0;
    if (vkGetPoint(QStringLiteral("Wskaż punkt początkowy:"), x, y, z) == 1) {
        const QStringList names = ConfigurationLineStyles();
        vkSetActiveAngle(0.0);
        for (int i = 0; i < names.size(); ++i) {
            // Rows go 10 units south; the sample runs east of its name.
            const double rowX = x - 10.0 * i;
            vkDrawText(names[i], rowX, y, 0.0);
            // A style the CAD does not have would show another style under this name.
            if (vkSetActiveLineStyle(names[i]) == 1)
                vkDrawLine(rowX, y + 15.0, 0.0, rowX, y + 110.0, 0.0);
        }
    }
    EndCadInteraction(false);
}

void TVelmarFrm::KreslTabelkeRzIOdlClick()
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    BeginCadInteraction(true);
    std::vector<double> northing(1000), easting(1000), height(1000);
    int count = 0;
    double px = 0.0, py = 0.0, pz = 0.0;
    if (vkPickLineVertices(QStringLiteral("Wskaż linię dla której ma być narysowana tabelka:"), northing, easting,
                           height, count) == 1 &&
        count >= 2 && vkGetPoint(QStringLiteral("Wskaż punkt odsunięcia tabelki od linii:"), px, py, pz) == 1) {
        northing.resize(std::size_t(count));
        easting.resize(std::size_t(count));
        // West to east along the profile.
        if (easting.front() > easting.back()) {
            std::reverse(northing.begin(), northing.end());
            std::reverse(easting.begin(), easting.end());
        }
        vkSetActiveAngle(90.0);
        vkSetTextJustification(8);
        for (int i = 0; i < count; ++i) {
            const std::size_t v = std::size_t(i);
            // On a profile drawing the CAD's x is the distance and its y the height.
            vkDrawText(RoundFloatToStr(2, easting[v] - easting.front()), px - 1.0, easting[v], 0.0);
            vkDrawText(RoundFloatToStr(2, northing[v]), px, easting[v], 0.0);
        }
        vkSetActiveAngle(0.0);
    }
    EndCadInteraction(false);
}
