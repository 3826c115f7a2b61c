/*
 * Walks the drawn model once and finishes what has to be done through the CAD. An entity with a
 * KOD may get a slope hachure or have its definition's user command run, depending on that code;
 * afterwards its line style may still be scaled from its diameter. One finisher serves the whole
 * walk and keeps the counts that are returned, while a guard object holds the CAD in batch mode
 * from the first entity to the last.
 */
#include "exchange/gml/gmlimportfinish.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/weightsetter.h"
#include "common/numbers.h"
#include "common/paramstring.h"
#include "definitions/catalogue.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "exchange/gml/gmlgeometryreader.h"
#include "exchange/gml/gmlslopechains.h"
#include "exchange/shared/exchangehost.h"
#include "model/cadmodel.h"
#include "platform/automationerror.h"
#include "tools/slopes/slopehachure.h"

#include <cmath>
#include <optional>

using platform::AutoValue;

namespace {

// A code in this list keeps an entity away from the special commands, even if specialCommandCodes
// names it too.
const QStringList& slopeCodes()
{
    static const QStringList codes{QStringLiteral("BUBZ01"), QStringLiteral("BUBZ02"),
                                   QStringLiteral("BUBZ03_01"), QStringLiteral("WSQ"), QStringLiteral("WSG")};
    return codes;
}

// Holds the host and the settings by reference, so both must outlive it.
class ImportFinisher
{
public:
    ImportFinisher(ExchangeHost& frm, const ImportFinishing& finishing)
        : m_frm(frm)
        , m_finishing(finishing)
    {
        // The caller states how the coordinate texts are ordered, so the order is marked as known
        // before a reader is made from m_axes.
        m_axes.geodetic = finishing.geodeticOrder;
        m_axes.AxisOrderUnknown = false;
    }

    // An entity without a KOD is left alone altogether, its line-style scale included.
    void entity(const CmEntity& e)
    {
        const QString kod = GetParam(e.XDataString, QStringLiteral("KOD"));
        if (kod.isEmpty())
            return;
        // The slope test comes first and ends the choice even when the entity is no plain
        // polyline. The special codes and keys are matched by index, so a code with no key beside
        // it is passed over.
        if (slopeCodes().contains(kod)) {
            if (const auto* ring = ExactlyAs<CmPolylineEntity>(&e))
                slope(*ring, kod);
        } else if (const qsizetype k = m_finishing.specialCommandCodes.indexOf(kod);
                   k >= 0 && k < m_finishing.specialCommandKeys.size()) {
            special(e, m_finishing.specialCommandKeys[k]);
        }
        supplyLine(e);
    }

    ImportFinishResult result;

private:
    // With insidePos the named attribute is itself a parameter string and the coordinates are its
    // gml:pos item. Empty or unreadable text gives no point, which makes slope() give up.
    std::optional<PointXY> endPoint(const QString& attrs, const char* name, bool insidePos)
    {
        QString text = GetParam(attrs, QString::fromLatin1(name));
        if (insidePos)
            text = GetParam(text, QStringLiteral("gml:pos"));
        double x = 0, y = 0, z = 0;
        GmlGeometryReader reader(m_axes);
        if (text.isEmpty() || !reader.ParseCoordinateText(text, x, y, z))
            return std::nullopt;
        return PointXY{x, y};
    }

    void slope(const CmPolylineEntity& ring, const QString& kod)
    {
        // Version 1 marks the slope by the two ends of its foot, other versions by the two ends of
        // its top, taken end before start. SplitSlopeRing gets the points by position, so this
        // order has to stay.
        const bool first = m_finishing.btVersion == 1;
        const auto p1 = first ? endPoint(ring.XDataString, "poczatekDoluSkarpy", true)
                              : endPoint(ring.XDataString, "koniecGorySkarpy", false);
        const auto p2 = first ? endPoint(ring.XDataString, "koniecDoluSkarpy", true)
                              : endPoint(ring.XDataString, "poczatekGorySkarpy", false);
        if (!p1 || !p2)
            return;
        const std::optional<SlopeChains> chains = SplitSlopeRing(ring, *p1, *p2);
        if (!chains)
            return;
        // BUBZ01 and BUBZ02 change roles with the version: BUBZ01 takes the upper style in version
        // 1 and the lower one otherwise. WSQ takes the upper style in both.
        const bool upper = (first && kod == u"BUBZ01") || (!first && kod == u"BUBZ02") || kod == u"WSQ";
        const QString& style = upper ? m_finishing.upperSlopeStyle : m_finishing.lowerSlopeStyle;
        // DrawSlopeHachure is passed no symbology, so level, colour, line style and weight are
        // made active before it is called.
        vkSetActiveLevel(GetParam(style, QStringLiteral("LA")));
        bool ok = false;
        const int colour = GetParam(style, QStringLiteral("CO")).toInt(&ok);
        vkSetActiveColor(ok ? colour : 0);
        vkSetActiveLineStyle(QStringLiteral("0"));
        const QString weight = GetParam(style, QStringLiteral("LW"));
        // A fractional weight is cut, not rounded: 2.7 becomes 2. Text that is no number gives 0.
        vkSetActiveWeight(IsNumber(weight) ? int(std::trunc(StrToFloatTolerant(weight))) : 0);
        if (DrawSlopeHachure(chains->top, chains->foot, 0, 1) == 1)
            ++result.hachures;
    }

    // Selects the definition by its key, activates it with two cells blanked, then runs its
    // command with the drawn element set as the last one.
    void special(const CmEntity& e, const QString& key)
    {
        DefinitionTable& table = m_frm.definitionTable();
        DefinitionState& state = table.state();
        m_frm.catalogue().RestoreSelectionPath(key);
        vkLastElementHandle = e.Handle;
        const int row = state.SelectionPath[std::size_t(state.SelectionDepth)];
        table.BuildActiveDefinition(row);
        // Taken out before the cell is cleared below, as the command is run only after the
        // activation.
        QString command = table.ActiveCell(QStringLiteral("komenda użytkownika"));
        table.SetCell(QStringLiteral("inne atrybuty"), DefinitionRows::Active, QString());
        table.SetCell(QStringLiteral("komenda użytkownika"), DefinitionRows::Active, QString());
        state.ActivationMode = 3;
        m_frm.ActivateDefinition(DefinitionRows::Active);
        command.replace(QStringLiteral("$OPIS"), QStringLiteral("$NULL"));
        m_frm.RunUserCommand(command, row);
        vkLastElementHandle.clear();
        ++result.specialObjects;
    }

    // Runs for slopes and special objects as well, so one entity can be counted twice in the
    // result.
    void supplyLine(const CmEntity& e)
    {
        const auto* line = ExactlyAs<CmPolylineEntity>(&e);
        static const QStringList styles{QStringLiteral("SUP"), QStringLiteral("SUPP"), QStringLiteral("#1SUP"),
                                        QStringLiteral("#1SUPP")};
        if (!line || !styles.contains(line->LineStyle))
            return;
        bool ok = false;
        // Only a whole positive number passes: "32.5" fails toInt and leaves the scale as it was.
        const int diameter = GetParam(e.XDataString, QStringLiteral("srednica")).toInt(&ok);
        if (!ok || diameter <= 0)
            return;
        // A diameter of 110 gives a scale of 0.11.
        const double scale = diameter / 1000.0;
        try {
            const AutoValue element = vkElementFromHandle(AutoValue(line->Handle));
            if (vkCadKind == CadKind::Ustn) {
                const AutoValue model = vkCadApplication.get(QStringLiteral("ActiveModelReference"));
                // The command works on the selection, so earlier selections are dropped first;
                // "choose none" at its end leaves nothing selected for the next line.
                model.call(QStringLiteral("UnselectAllElements"));
                model.call(QStringLiteral("SelectElement"), {element});
                vkSendCommand(QStringLiteral("change linestyle scale ") + RoundFloatToStr(3, scale) +
                              QStringLiteral(";xy=0,0;choose none"));
            } else if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) {
                vkSetMLineScale(element, scale);
            } else {
                return;
            }
            // Reached only when no automation call has raised and the CAD kind is one handled
            // above.
            ++result.scaledLines;
        } catch (const platform::AutomationError&) {
            // A line whose scale cannot be set keeps the style's own.
        }
    }

    ExchangeHost& m_frm;
    const ImportFinishing& m_finishing;
    GmlAxisOrder m_axes;
};

// Batch mode for the walk, ended also when a step raises.
class FinishBatch
{
public:
    FinishBatch() { vkSetBatchMode(true); }
    ~FinishBatch() { vkSetBatchMode(false); }
    // A copy would switch batch mode off when destroyed, while the first guard was still in use.
    FinishBatch(const FinishBatch&) = delete;
    FinishBatch& operator=(const FinishBatch&) = delete;
};

} // namespace

ImportFinishResult FinishImportedObjects(ExchangeHost& frm, const CmEntities& model,
                                         const ImportFinishing& finishing)
{
    const FinishBatch batch;
    ImportFinisher finisher(frm, finishing);
    for (const auto& e : model.EntList())
        finisher.entity(*e);
    return finisher.result;
}
