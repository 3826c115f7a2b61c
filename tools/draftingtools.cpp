/*
 * Passes each drafting command on to the free function or helper object that carries it out,
 * adding the shared context, table, engine or definitions it needs. On the way it turns integer
 * switches into bools, reorders arguments and fills in the fixed values of the menu commands. Some
 * helpers are attached after construction; a command that finds its helper absent reports through
 * unavailable instead. Results also travel through shared bridge state such as vkPlacedHandle and
 * vkLastElementHandle, so the order of assignments and calls matters where those are touched.
 */
#include "tools/draftingtools.h"

#include "cadbridge/readback/lastpick.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/pointlabels.h"
#include "tools/descriptions/conduitdescriptions.h"
#include "tools/descriptions/elevationdescription.h"
#include "tools/fills/outlinefill.h"
#include "tools/leaders/drawleader.h"
#include "tools/leaders/movetextleader.h"
#include "tools/measures/frontmeasures.h"
#include "tools/measures/orthogonalmeasures.h"
#include "tools/offsets/offsetelement.h"
#include "tools/routes/fillbetweenlines.h"
#include "tools/routes/routecentre.h"
#include "tools/shared/toolunavailable.h"
#include "tools/slopes/slopehachure.h"
#include "tools/stairs/drawstairs.h"
#include "tools/symbols/segmentsymbols.h"
#include "tools/symbols/railwayswitch.h"
#include "tools/symbols/symbolrow.h"
#include "tools/symbols/symbolsalongline.h"
#include "tools/symbols/trackcrossing.h"
#include "tools/walls/drawwall.h"
#include "tools/walls/wallmacro.h"

// The table and the engine are kept as references and must outlive this object. The status
// callback moves into m_context, which most of the tools receive.
DraftingTools::DraftingTools(DefinitionTable& table, DrawingEngine& engine,
                             std::function<void(const QString&)> status)
    : m_table(table)
    , m_engine(engine)
    , m_context{std::move(status), {}}
    , m_definitions(table, engine)
{
}

// Defined here because the header only forward-declares the two description classes, and
// unique_ptr needs the complete types to delete them.
DraftingTools::~DraftingTools() = default;

// Until this is called both pointers are null and the description commands report themselves as
// unavailable. A second call replaces both objects, so pointers obtained earlier from
// elevationDescriptions() or conduitDescriptions() become invalid.
void DraftingTools::setDescriptionHost(DescriptionHost& host)
{
    m_elevations = std::make_unique<ElevationDescriptions>(m_table, m_engine, m_context, host);
    m_conduits = std::make_unique<ConduitDescriptions>(m_table, m_engine, host);
}

int DraftingTools::unavailable(const QString& tool) const
{
    return ToolUnavailable(m_context, tool);
}

// The link is appended to the parameters already there: for linkHandle "2F" the text grows by
// ";->=2F". An empty linkHandle still adds ";->=".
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
    // A user command draws its leader without repeating; the overload below lets the toolbar
    // choose.
    return ::DrawLeader(m_context, kind, false);
}

int DraftingTools::DrawLeader(int kind, bool repeat)
{
    return ::DrawLeader(m_context, kind, repeat);
}

void DraftingTools::MoveTextWithLeader()
{
    ::MoveTextWithLeader(m_context, m_pointTables);
}

// Grids.

void DraftingTools::OpenGridGenerator()
{
    // Calling an empty std::function would throw, so the callback is tested first.
    if (m_openGridGenerator)
        m_openGridGenerator();
    else
        unavailable(QStringLiteral("Generator siatki"));
}

// Railway switches.

// The size of the user command is taken and not needed.
int DraftingTools::DrawRailwaySwitchRkn(double)
{
    return ::DrawRailwaySwitchRkn();
}

int DraftingTools::DrawRailwaySwitchUkr(double value)
{
    // The value goes on unchanged to the track-crossing tool; unlike DrawRailwaySwitchRkn, this
    // command uses it.
    return ::DrawTrackCrossing(value);
}

// Stairs.

int DraftingTools::DrawStairs(int mode, double value)
{
    // The leading :: is essential here. Without it the call would match this member, because a
    // bool converts to int, and would recurse without end. The same holds for the other forwards
    // whose arguments fit their own member, such as DrawSymbolRow.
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
    // Both conditions are needed: Ustn at version 8 with mode 0 takes the macro, while version 10
    // or mode 1 goes to the general tool.
    if (byMacro && mode == 0)
        return DrawRetainingWallHatchByMacro(value);
    return ::DrawRetainingWallHatch(m_context, mode != 0, value);
}

int DraftingTools::DrawRetainingWallHatch2(int mode, double value)
{
    // This variant has no macro branch and uses the same tool whatever the CAD program.
    return ::DrawRetainingWallHatch2(m_context, mode != 0, value);
}

// Offsets.

int DraftingTools::OffsetElement(double distance, const QString& target, bool copy, bool link)
{
    // The order differs from the member's: target and copy come before distance, and link stays
    // last. Both flags are bools, so swapping them would still compile.
    return ::OffsetElement(m_context, m_engine, m_definitions, target, copy, distance, link);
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
    // The size is tested before args[0] to args[5] are read, since indexing past the end of a
    // QStringList is not allowed. Any count other than six ends in the same message as an absent
    // helper.
    if (m_elevations && args.size() == 6)
        m_elevations->DescribeElevations(args[0], args[1], args[2], args[3], args[4], args[5]);
    else
        unavailable(QStringLiteral("Opis piętrowy"));
}

void DraftingTools::DescribeConduitsFromAttributes(QChar networkKind)
{
    // m_conduits is created together with m_elevations in setDescriptionHost, so either both exist
    // or neither does.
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

int DraftingTools::DrawFrontMeasures(const QString& textId, const QString& symbolIds, int decimals)
{
    return ::DrawFrontMeasures(m_context, m_definitions, textId, symbolIds, decimals);
}

int DraftingTools::DrawOrthogonalMeasures(const QString& id1, const QString& id2, int decimals,
                                          int switch1, int switch2, int switch3, int switch4)
{
    // Any non-zero switch counts as on. The menu's 1, 1, 0, 0 becomes true, true, false, false.
    const OrthogonalMeasureOptions options{decimals, switch1 != 0, switch2 != 0, switch3 != 0,
                                           switch4 != 0};
    return ::DrawOrthogonalMeasures(m_context, m_definitions, id1, id2, options);
}

int DraftingTools::DrawFrontMeasuresFromMenu()
{
    vkResetSymbologyCache();
    return DrawFrontMeasures(QString(), QString(), -2);
}

int DraftingTools::DrawOrthogonalMeasuresFromMenu()
{
    // The decimals are a plain 2 here, whereas the front measures from the menu pass -2.
    return DrawOrthogonalMeasures(QString(), QString(), 2, 1, 1, 0, 0);
}

// Symbols.

int DraftingTools::SymbolsAlongLine(const QStringList& args)
{
    // value() gives an empty string for a position the list lacks, so a short list is accepted:
    // two arguments leave the last three ids empty. Arguments after the fifth are ignored.
    const LineSymbolIds ids{args.value(0), args.value(1), args.value(2), args.value(3),
                            args.value(4)};
    return ::DrawSymbolsAlongLine(m_engine, m_definitions, ids);
}

// The header calls these parameters id1, id2, a and b. The second is the fill mode, not another
// symbol, and the numbers are the spacing north and then east.
int DraftingTools::OutlineFillWithSymbols(const QString& symbolId, const QString& mode,
                                          double spacingNorth, double spacingEast)
{
    return ::FillOutlineWithSymbols(m_context, m_engine, m_definitions, symbolId, mode,
                                    spacingNorth, spacingEast);
}

int DraftingTools::DrawSymbolsAtPickedBreaks(const QString& symbol, double angle, double scale)
{
    return ::DrawSymbolsAtPickedBreaks(symbol, angle, scale);
}

int DraftingTools::DrawSymbolsAtLineVertices(const QString& symbol, double angle, double scale,
                                             const QString& prompt)
{
    // The prompt is the member's last parameter but the tool's first. Both it and symbol are
    // QStrings, so the compiler would not notice a swap.
    return ::DrawSymbolsAtLineVertices(prompt, symbol, angle, scale);
}

int DraftingTools::DrawSymbolRow(const QString& symbol, bool rotate, double scale)
{
    return ::DrawSymbolRow(symbol, rotate, scale);
}

void DraftingTools::PlaceTwoSymbols(const QString& id1, const QString& id2)
{
    // The pointer is borrowed, not owned: the labels object must live as long as it is set here.
    // Null is allowed and leads to the message, as in the two commands below.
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
