#pragma once

#include <QString>

class CmEntities;

// The attributes of utility-network objects as the GESUT schema of model version 2 takes
// them (FixGesutAttributes): bundles without a count of conduits, measurement dates that do not
// apply to other sources, the default material of pipes, diameters that do not apply, and the
// point kind of features read from GML before their geometry. Only with GESUT in the filter.
void FixGesutAttributes(CmEntities& model, const QString& baseFilter);
