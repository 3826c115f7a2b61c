#pragma once

#include "exchange/gml/gmlreadstate.h"
#include "exchange/shared/gmlrule.h"

#include <vector>

// The rules of a GML import applied to the features read.

// The layer, colour, weight, line style and symbol of a rule's key, read once for all the
// entities the rule takes, which then share its strings.
struct GmlRuleStyle
{
    explicit GmlRuleStyle(const GmlRule& rule);
    void ApplyTo(CmEntity& entity) const;

    QString layer;
    int color = 0;
    float weight = 0;
    QString lineStyle;
    QString symbolName;
};

// The rule's style given to the entity (GmlRuleStyle).
void ApplyRuleStyle(const GmlRule& rule, CmEntity& entity);

// Whether a rule's fixed attributes or key name the GNt or GOn item, which the features then
// must hold while the rules are tried.
bool RulesSeeFeatureNames(const std::vector<GmlRule>& rules);

// Each feature gets the first rule that takes it (by element name, geometry, fixed attributes
// and the cases of height points): its namespace prefix is taken off its items, which get
// "KOD=" + the rule's code in front, and it takes the rule's style.
// Then the recognised lose GNt and GOn, the unrecognised read from a property of their own
// get "GPt=1", those held apart get their GNt and GOn back, and every feature loses
// gml:identifier.
void AssignImportRules(GmlReadFeatures& features, GmlReadParts& parts, const std::vector<GmlRule>& rules,
                       int btVersion);
