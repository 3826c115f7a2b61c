#include "tools/draftingtools.h"

#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgestate.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/pointlabels.h"
#include "tools/routes/fillbetweenlines.h"
#include "tools/routes/routecentre.h"
#include "tools/shared/toolunavailable.h"
#include "tools/slopes/slopehachure.h"

DraftingTools::DraftingTools(DefinitionTable& table, DrawingEngine& engine,
                             std::function<void(const QString&)> status)
    : m_table(table)
    , m_engine(engine)
    , m_context{std::move(status), {}}
{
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

int DraftingTools::DrawLeader(int)
{
    return unavailable(QStringLiteral("Odnośnik"));
}

// Grids.

void DraftingTools::OpenGridGenerator()
{
    unavailable(QStringLiteral("Generator siatki"));
}

// Railway switches.

int DraftingTools::DrawRailwaySwitchRkn(double)
{
    return unavailable(QStringLiteral("Rozjazd"));
}

int DraftingTools::DrawRailwaySwitchUkr(double)
{
    return unavailable(QStringLiteral("Rozjazd"));
}

// Stairs.

int DraftingTools::DrawStairs(int, double)
{
    return unavailable(QStringLiteral("Schody"));
}

// Retaining walls.

int DraftingTools::DrawRetainingWallHatch(int, double)
{
    return unavailable(QStringLiteral("Mur oporowy"));
}

int DraftingTools::DrawRetainingWallHatch2(int, double)
{
    return unavailable(QStringLiteral("Mur oporowy"));
}

// Offsets.

int DraftingTools::OffsetElement(double, const QString&, bool, bool)
{
    return unavailable(QStringLiteral("Odsunięcie"));
}

// Descriptions.

void DraftingTools::DrawMultiStoreyDescription(const QString&, const QString&, const QString&)
{
    unavailable(QStringLiteral("Opis piętrowy"));
}

void DraftingTools::DescribeConduitElevation(const QStringList&)
{
    unavailable(QStringLiteral("Opis przewodu"));
}

void DraftingTools::DescribeConduitsFromAttributes(QChar)
{
    unavailable(QStringLiteral("Opis przewodów"));
}

void DraftingTools::PlaceConduitDescription(QChar)
{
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

int DraftingTools::DrawSymbolsAtPickedBreaks(const QString&, double, double)
{
    return unavailable(QStringLiteral("Symbole na załamaniach"));
}

int DraftingTools::DrawSymbolsAtLineVertices(const QString&, double, double, const QString&)
{
    return unavailable(QStringLiteral("Symbole na wierzchołkach"));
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
