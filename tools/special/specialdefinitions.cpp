/*
 * Turns the ids of the special commands into table rows, active symbology and symbol names. The
 * name, scale and rotation base are read from the table and the engine at each call, so they
 * follow the definition active at that moment.
 */
#include "tools/special/specialdefinitions.h"

#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/drawingengine.h"

SpecialDefinitions::SpecialDefinitions(DefinitionTable& table, DrawingEngine& engine)
    : m_table(table)
    , m_engine(engine)
{
}

QString SpecialDefinitions::noneToEmpty(const QString& id)
{
    return id == u"_" ? QString() : id;
}

int SpecialDefinitions::row(const QString& id) const
{
    if (id.isEmpty())
        return 0;
    // Clamps a negative search result to 0, the value activate and resolveSymbol treat as no row.
    return std::max(0, m_table.FindDefinitionRow(id));
}

void SpecialDefinitions::activate(int row)
{
    if (row > 0)
        m_engine.DrawDefinitionPlain(row);
}

QString SpecialDefinitions::resolveSymbol(const QString& id)
{
    const int found = row(id);
    if (found == 0)
        return id;
    // Must come before the name is read, which is that of the active definition.
    activate(found);
    return activeSymbolName();
}

QString SpecialDefinitions::activeSymbolName() const
{
    return m_table.state().ActiveSymbolName;
}

double SpecialDefinitions::symbolScale() const
{
    const DefinitionState& s = m_table.state();
    return s.GlobalRescale * s.SymbRescale * s.CellScale;
}

double SpecialDefinitions::rotationBase() const
{
    return double(m_engine.activationOptions().acBlockRotationBase);
}
