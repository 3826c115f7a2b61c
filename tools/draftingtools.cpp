#include "tools/draftingtools.h"

#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/pointlabels.h"
#include "tools/descriptions/conduitdescriptions.h"
#include "tools/descriptions/elevationdescription.h"
#include "tools/leaders/drawleader.h"
#include "tools/routes/fillbetweenlines.h"
#include "tools/routes/routecentre.h"
#include "tools/shared/toolunavailable.h"
#include "tools/slopes/slopehachure.h"
#include "tools/stairs/drawstairs.h"
#include "tools/symbols/segmentsymbols.h"
#include "tools/symbols/symbolrow.h"
#include "tools/symbols/trackcrossing.h"
#include "tools/walls/drawwall.h"
#include "tools/walls/wallmacro.h"

DraftingTools::DraftingTools(DefinitionTable& table, DrawingEngine& engine,
                             std::function<void(const QString&)> status)
    : m_table(table)
    , m_engine(engine)
    , m_context{std::move(status), {}}
{
}

DraftingTools::~DraftingTools() = default;

void DraftingTools::setDescriptionHost(DescriptionHost& host)
{
    m_elevations = std::make_unique<ElevationDescriptions>(m_table, m_engine, m_context, host);
    m_conduits = std::make_unique<ConduitDescriptions>(m_table, m_engine, host);
}

int DraftingTools::unavailable(const QString& tool) const
{
    return ToolUnavailable(m_context, tool);
}

void DraftingTools::AdoptCommandElement()
{
    RecordSpecialCommand(m_context.ToolFirstLineHandle, vkLastPickHandle);
}

void DraftingTools::RecordSpecialCommand(const QString& handle, const QString& linkHandle)
{
    vkPlacedHandle.clear();
    m_table.state().AttrKodParams += QStringLiteral(";->=") + linkHandle;
    vkPlacedHandle = handle;
}

// Slopes.

int DraftingTools::DrawSlope(int mode, double spacing)
{
    return ::DrawSlope(m_context, mode, spacing);
}

// Leaders.

int DraftingTools::DrawLeader(int kind)
{
    return ::DrawLeader(m_context, kind, false);
}

int DraftingTools::DrawLeader(int kind, bool repeat)
{
    return ::DrawLeader(m_context, kind, repeat);
}

// Grids.

void DraftingTools::OpenGridGenerator()
{
    if (m_openGridGenerator)
        m_openGridGenerator();
    else
        unavailable(QStringLiteral("Generator siatki"));
}

// Railway switches.

int DraftingTools::DrawRailwaySwitchRkn(double)
{
    return unavailable(QStringLiteral("Rozjazd"));
}

int DraftingTools::DrawRailwaySwitchUkr(double value)
{
    return ::DrawTrackCrossing(value);
}

// Stairs.

int DraftingTools::DrawStairs(int mode, double value)
{
    return ::DrawStairs(mode != 0, value);
}

int DraftingTools::DrawStairsOutlinedNow(double spacing)
{
    // The menu has no outline of its own: an element some earlier command left is no outline.
    vkLastElementHandle.clear();
    return DrawStairs(0, spacing);
}

// Retaining walls.

int DraftingTools::DrawRetainingWallHatch(int mode, double value)
{
    // MicroStation before CONNECT places single groups of two by its own BASIC program.
    const bool byMacro = vkCadKind == CadKind::Ustn7 ||
                         (vkCadKind == CadKind::Ustn && vkCadVersion < 10.0f);
    if (byMacro && mode == 0)
        return DrawRetainingWallHatchByMacro(value);
    return ::DrawRetainingWallHatch(m_context, mode != 0, value);
}

int DraftingTools::DrawRetainingWallHatch2(int mode, double value)
{
    return ::DrawRetainingWallHatch2(m_context, mode != 0, value);
}

// Offsets.

int DraftingTools::OffsetElement(double, const QString&, bool, bool)
{
    return unavailable(QStringLiteral("Odsunięcie"));
}

// Descriptions.

void DraftingTools::DrawMultiStoreyDescription(const QString& a, const QString& b, const QString& c)
{
    if (m_elevations)
        m_elevations->DrawMultiStoreyDescription(a, b, c);
    else
        unavailable(QStringLiteral("Opis piętrowy"));
}

void DraftingTools::DescribeConduitElevation(const QStringList& args)
{
    if (m_elevations && args.size() == 6)
        m_elevations->DescribeElevations(args[0], args[1], args[2], args[3], args[4], args[5]);
    else
        unavailable(QStringLiteral("Opis piętrowy"));
}

void DraftingTools::DescribeConduitsFromAttributes(QChar networkKind)
{
    if (m_conduits)
        m_conduits->DescribeConduitsFromAttributes(networkKind);
    else
        unavailable(QStringLiteral("Opis przewodów"));
}

void DraftingTools::PlaceConduitDescription(QChar networkKind)
{
    if (m_conduits)
        m_conduits->PlaceConduitDescription(networkKind);
    else
        unavailable(QStringLiteral("Opis przewodu"));
}

// Routes and ditches.

int DraftingTools::FillBetweenLines(double spacing, const QString& first, const QString& second)
{
    return ::FillBetweenLines(m_context, m_table, m_engine, spacing, first, second);
}

int DraftingTools::DrawRouteCentreLine()
{
    return ::DrawRouteCentreLine(m_context);
}

// Measures.

int DraftingTools::DrawFrontMeasures(const QString&, const QString&, int)
{
    return unavailable(QStringLiteral("Miary czołowe"));
}

int DraftingTools::DrawOrthogonalMeasures(const QString&, const QString&, int, int, int, int, int)
{
    return unavailable(QStringLiteral("Miary ortogonalne"));
}

// Symbols.

int DraftingTools::SymbolsAlongLine(const QStringList&)
{
    return unavailable(QStringLiteral("Symbole wzdłuż linii"));
}

int DraftingTools::OutlineFillWithSymbols(const QString&, const QString&, double, double)
{
    return unavailable(QStringLiteral("Wypełnienie obrysu symbolami"));
}

int DraftingTools::DrawSymbolsAtPickedBreaks(const QString& symbol, double angle, double scale)
{
    return ::DrawSymbolsAtPickedBreaks(symbol, angle, scale);
}

int DraftingTools::DrawSymbolsAtLineVertices(const QString& symbol, double angle, double scale,
                                             const QString& prompt)
{
    return ::DrawSymbolsAtLineVertices(prompt, symbol, angle, scale);
}

int DraftingTools::DrawSymbolRow(const QString& symbol, bool rotate, double scale)
{
    return ::DrawSymbolRow(symbol, rotate, scale);
}

void DraftingTools::PlaceTwoSymbols(const QString& id1, const QString& id2)
{
    if (m_pointLabels)
        m_pointLabels->PlaceTwoSymbols(id1, id2);
    else
        unavailable(QStringLiteral("Dwa symbole"));
}

// Labels from the coordinate tables and beside placed elements.

void DraftingTools::PlaceFromPointTables(int row, int textMode, int decimals, bool textOnly, int kind)
{
    if (m_pointLabels)
        m_pointLabels->PlaceFromPointTables(row, textMode, decimals, textOnly, kind);
    else
        unavailable(QStringLiteral("Kreślenie z tabeli współrzędnych"));
}

void DraftingTools::PlaceElementDescription(const QString& id, const QString& tag, int kind, int decimals)
{
    if (m_pointLabels)
        m_pointLabels->PlaceElementDescription(id, tag, kind, decimals);
    else
        unavailable(QStringLiteral("Opis elementu"));
}
