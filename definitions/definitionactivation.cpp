#include "definitions/definitionactivation.h"

#include "definitions/definitiontable.h"

// The working row and the root row are used as they stand.
void ResolvingActivation::ActivateDefinition(int row)
{
    if (row > DefinitionRows::Root)
        m_table.BuildActiveDefinition(row);
}
