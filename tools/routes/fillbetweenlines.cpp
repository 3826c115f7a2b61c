/*
 * Draws the marks between two picked edges in one definition's symbology and then, if asked, the
 * centre line in another's. The drawing calls use whatever symbology is active, so each definition
 * must be made active just before its own part is drawn.
 */
#include "tools/routes/fillbetweenlines.h"

#include "definitions/definitiontable.h"
#include "definitions/drawingengine.h"
#include "tools/routes/routecentre.h"
#include "tools/shared/drawtally.h"
#include "tools/shared/toolline.h"

namespace {

void makeActive(DefinitionTable& table, DrawingEngine& engine, const QString& id)
{
    if (id == u"_")
        return;
    const int row = table.FindDefinitionRow(id);
    if (row > 0)
        engine.DrawDefinitionPlain(row);
}

} // namespace

int FillBetweenLines(ToolContext& context, DefinitionTable& table, DrawingEngine& engine,
                     double spacing, const QString& fillId, const QString& axisId)
{
    if (!AcceptRouteSpacing(spacing))
        return 0;
    makeActive(table, engine, fillId);
    const RouteCentre route = DrawRouteCentre(context, spacing);
    // A refused pick or missing centre line ends here, before the axis definition or the table
    // cell is touched.
    if (route.centre.empty())
        return 0;
    DrawTally drawn;
    drawn.count(route.result);
    // Here "_" leaves out the centre line itself, not just the change of symbology.
    if (axisId != u"_") {
        makeActive(table, engine, axisId);
        drawn.count(DrawToolPolyline(route.centre));
        table.SetCell(QStringLiteral("komenda użytkownika"), DefinitionRows::Active,
                      QStringLiteral("_"));
    }
    return drawn.result();
}
