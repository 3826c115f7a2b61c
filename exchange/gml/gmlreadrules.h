#pragma once

#include "exchange/gml/gmlreadstate.h"
#include "exchange/shared/gmlrule.h"

#include <vector>

// The rules of a GML import applied to the features read.

// The layer, colour, weight, line style and symbol of the rule's key (ApplyRuleStyle).
void ApplyRuleStyle(const GmlRule& rule, CmEntity& entity);

// Each feature gets the first rule that takes it (by element name, geometry, fixed attributes
// and the cases of height points): its namespace prefix is taken off its items, which get
// "KOD=" + the rule's code in front, and it takes the rule's style.
// Then the recognised lose GNt and GOn, the unrecognised read from a property of their own
// get "GPt=1", and every feature loses gml:identifier.
void AssignImportRules(std::vector<GmlReadFeature>& features, const std::vector<GmlRule>& rules,
                       int btVersion);
