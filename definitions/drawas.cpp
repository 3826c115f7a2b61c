/*
 * Draws the selected catalogue element in another way than its row defines. Both commands get the
 * grid row from selectedRow(), enter it in the state's selection path and hand it to the
 * activation. One lends the row other cell values and puts the old ones back afterwards; the other
 * activates the symbology alone and then starts the leader itself.
 */
#include "definitions/drawas.h"

#include "definitions/activationhost.h"
#include "definitions/catalogue.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/usercommandtools.h"

#include <utility>
#include <vector>

namespace {

// The cells of an "INFO" symbol; empty ones take the ancestors' values.
const std::pair<const char*, const char*> kInfoCells[] = {
    {"nazwa symbolu", "INFO"},   {"kolor", "acad255 ustn254"}, {"nr grubości linii", "0"},
    {"styl linii", ""},          {"inne atrybuty", ""},        {"GML_Target", "CoverSet"},
};

} // namespace

DrawAsCommands::DrawAsCommands(Catalogue& catalogue, DefinitionActivation& activation,
                               ActivationHost& host, UserCommandTools& tools)
    : m_catalogue(catalogue)
    , m_activation(activation)
    , m_host(host)
    , m_tools(tools)
{
}

int DrawAsCommands::selectedRow() const
{
    const int index = m_catalogue.elementIndex();
    // An index outside the element list gives 0, which both callers take as nothing selected.
    if (index < 0 || index >= m_catalogue.elements().size())
        return 0;
    return m_catalogue.elements()[index].row;
}

void DrawAsCommands::DrawAs(const QString& typeName)
{
    const int row = selectedRow();
    if (row == 0)
        return;
    DefinitionTable& table = m_catalogue.table();
    DefinitionState& state = table.state();
    state.SelectionPath[state.SelectionDepth] = row;

    // The row's own cells as they stood; a column the table lacks is passed over.
    std::vector<std::pair<QString, QString>> kept;
    auto overrideCell = [&](const QString& column, const QString& value) {
        if (table.ColumnIndex(column) < 0)
            return;
        // The raw cell is saved before the write, so one that was empty goes back to empty and
        // inherits again.
        kept.emplace_back(column, table.RawCell(column, row));
        table.SetCell(column, row, value);
    };
    if (!typeName.isEmpty()) {
        const bool info = typeName == u"INFO";
        overrideCell(QStringLiteral("typ"), info ? QStringLiteral("Symbol") : typeName);
        if (info) {
            for (const auto& [column, value] : kInfoCells)
                overrideCell(QString::fromUtf8(column), QString::fromUtf8(value));
        }
    }
    m_activation.ActivateDefinition(row);
    m_catalogue.AddToHistory();
    // Restoring has to wait until the activation has resolved the row from the lent values.
    for (const auto& [column, value] : kept)
        table.SetCell(column, row, value);
}

void DrawAsCommands::MenuItemKreslOdnosnikClick()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    DefinitionState& state = m_catalogue.table().state();
    state.SelectionPath[state.SelectionDepth] = row;
    // Mode 3 neither places the element nor opens a CAD interaction, so the leader gets its own
    // Begin/End pair below.
    state.ActivationMode = 3;
    m_activation.ActivateDefinition(row);
    state.ActivationMode = 0;
    m_host.BeginCadInteraction(false);
    m_tools.DrawLeader(0);
    m_host.EndCadInteraction(false);
}
