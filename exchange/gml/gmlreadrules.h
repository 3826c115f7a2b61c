#pragma once

#include "exchange/gml/gmlreadstate.h"
#include "exchange/shared/gmlrule.h"
#include "model/sharedname.h"

#include <QHash>

#include <memory>
#include <vector>

// The rules of a GML import applied to the features read.

// The layer, colour, weight, line style and symbol of a rule's key, read once for all the
// entities the rule takes, which then share its strings.
struct GmlRuleStyle
{
    explicit GmlRuleStyle(const GmlRule& rule);
    void ApplyTo(CmEntity& entity) const;

    // Names as the entities hold them, so that giving them costs no look-up.
    SharedName layer;
    int color = 0;
    float weight = 0;
    SharedName lineStyle;
    QString symbolName;
};

// The rule's style given to the entity (GmlRuleStyle).
void ApplyRuleStyle(const GmlRule& rule, CmEntity& entity);

// Whether a rule's fixed attributes or key name the GNt or GOn item, which the features then
// must hold while the rules are tried.
bool RulesSeeFeatureNames(const std::vector<GmlRule>& rules);

// The rules of an import as they are tried on a feature on its own: the first rule of its
// local name that takes it, and what taking it does (its namespace prefix taken off its items,
// "KOD=" + the rule's code put in front, the rule's style given).
class GmlRuleTaker
{
public:
    GmlRuleTaker(const std::vector<GmlRule>& rules, int btVersion);
    ~GmlRuleTaker();

    const std::vector<GmlRule>& Rules() const { return m_rules; }
    // Whether the rule that takes a feature depends on that feature alone: no rule is one of
    // GES height points, which look at the object the point belongs to.
    bool TakesAlone() const { return m_alone; }
    // The feature taken by the first rule of its local name that fits it; false, and nothing
    // done, when none does or the rules do not take features alone.
    bool TakeFirst(GmlReadFeature& f, const QString& localName);
    // The tests of a rule that look at the feature alone: the geometry the target needs, the
    // fixed attributes and those of height points.
    bool FitsAlone(const CmEntity& e, const GmlRule& rule) const;
    void Take(GmlReadFeature& f, int k);
    // The style of a rule that has taken a feature.
    const GmlRuleStyle& StyleOf(int k) const;

private:
    struct Taking;
    const std::vector<GmlRule>& m_rules;
    const int m_btVersion;
    const bool m_alone;
    std::vector<std::unique_ptr<Taking>> m_takings; // by rule, made when it first takes one
    QHash<QString, std::vector<int>> m_rulesOfName; // the rules of each local name, in order
};

// Each feature not yet taken gets the first rule that takes it (by element name, geometry,
// fixed attributes and the cases of height points), in the order of the rules.
// Then the recognised lose GNt and GOn, the unrecognised read from a property of their own
// get "GPt=1", those held apart get their GNt and GOn back, and every feature loses
// gml:identifier.
void AssignImportRules(GmlReadFeatures& features, const GmlFeatureNames& names, GmlReadParts& parts,
                       GmlRuleTaker& taker);
