/*
 * Tells whether a text shares its layer with line-drawing sister definitions, comparing layer
 * names that are computed once per selection path. TextOnlyLayer takes the list from sistersUnder.
 * Both use the table's single working row and the selection path in its state, so what they change
 * there must be put back before the walk goes on.
 */
#include "definitions/textlayerrule.h"

#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/layernaming.h"

#include <QStringList>

#include <algorithm>

TextLayerRule::TextLayerRule(DefinitionTable& table, const DefinitionOptions& options)
    : m_table(table)
    , m_options(options)
{
}

const QVector<TextLayerRule::Sister>& TextLayerRule::sistersUnder(int parentRow)
{
    DefinitionState& state = m_table.state();
    // At least 1, so that the parent's entry at depth - 1 exists.
    const int depth = std::clamp(state.SelectionDepth, 1, SelectionPathCapacity - 1);
    QStringList pathKey;
    for (int level = 0; level < depth; ++level)
        pathKey << QString::number(state.SelectionPath[level]);
    const QString key = pathKey.join(u';');
    if (const auto found = m_sisters.constFind(key); found != m_sisters.cend())
        return *found;

    QVector<Sister> sisters;
    const int own = state.SelectionPath[depth];
    for (const int row : m_table.ChildRows(m_table.rowId(parentRow))) {
        if (m_table.IsUndefinedForScale(row))
            continue;
        // Built as the walk would build it: in the definition's place on the path (the name
        // scheme's "$OBJ" and "$KTG" rebuild the working row from there).
        state.SelectionPath[depth] = row;
        m_table.BuildActiveDefinition(row);
        ++m_builds;
        sisters.push_back({row, m_table.ActiveCell(QStringLiteral("typ")), MakeLayerName(m_table, m_options)});
    }
    // Only the path is restored here; the working row still holds the last sister built, and
    // TextOnlyLayer rebuilds it.
    state.SelectionPath[depth] = own;
    return *m_sisters.insert(key, sisters);
}

bool TextLayerRule::TextOnlyLayer(int row, const QString& layer)
{
    const DefinitionState& state = m_table.state();
    const int depth = std::clamp(state.SelectionDepth, 1, SelectionPathCapacity - 1);
    const QVector<Sister>& sisters = sistersUnder(state.SelectionPath[depth - 1]);
    m_table.BuildActiveDefinition(row);
    ++m_builds;
    static const QStringList lineTypes{QStringLiteral("Line"), QStringLiteral("Spline"), QStringLiteral("Rectangle"),
                                       QStringLiteral("Circle"), QStringLiteral("Shape")};
    for (const Sister& sister : sisters) {
        // The asking text never counts against itself, and sisters on other layers do not matter.
        if (sister.row == row || sister.layer != layer)
            continue;
        for (const QString& type : lineTypes) {
            if (sister.type.contains(type))
                return false;
        }
    }
    return true;
}
