#pragma once

#include "exchange/shared/gmlrule.h"

#include <QHash>
#include <QString>

class CmEntity;
struct GmlOptions;

// The identity items of a rule's key, read once so that a rule is not parsed for every entity.
struct RuleKeyFields
{
    bool hasKod = false;
    QString kod; // upper case
    bool hasLayer = false;
    QString layer; // upper case
    bool hasLineStyle = false;
    QString lineStyle; // as it stands
    bool hasSymbol = false;
    QString symbol;     // upper case
    QString labelLayer; // LA_, as it stands

    explicit RuleKeyFields(const QString& key);
};

// The upper-case codes and layers of a model's entities, numbered as first met, so that what
// the rules compare of each entity is held as two numbers rather than two strings.
class FactNames
{
public:
    int Add(const QString& upper);
    // -1 for a name no entity has.
    int Find(const QString& upper) const;

private:
    QHash<QString, int> m_ids;
};

// What the export rules read of an entity, read once per entity.
struct EntityFacts
{
    bool hasAttributes = false; // an attribute string at all
    bool hasKod = false;
    int kod = -1;   // of FactNames, upper case
    int layer = -1; // of FactNames, upper case

    EntityFacts(const CmEntity& entity, FactNames& names);
};

// The key's code and layer by the numbers of the model's FactNames.
struct RuleKeyNames
{
    int kod = -1;
    int layer = -1;

    RuleKeyNames(const RuleKeyFields& key, const FactNames& names);
};

// The export rule suits the entity by its key: KOD (as the options require attributes), layer,
// line style and symbol name (RuleMatchesEntity).
bool RuleMatchesEntity(const CmEntity& entity, const EntityFacts& facts, const GmlRule& rule,
                       const RuleKeyFields& key, const RuleKeyNames& keyNames,
                       const GmlOptions& options);
bool RuleMatchesEntity(const CmEntity& entity, const GmlRule& rule, const GmlOptions& options);

// The import rule suits a feature's attribute string: each fixed attribute of the rule is
// there (by its name, or NsId + ":" + name) with the same value, "0" for "false", "1" for
// "true", or one value in common when both are "|" lists. The fixed attributes are split as
// a parameter string, so nested values stay whole. A rule without fixed attributes suits any.
bool FeatureMatchesRule(const QString& attributes, const GmlRule& rule);

// The order of the import list: negative when a comes first. Rules of an element name in
// descending order, height points last; within a name surfaces first, the specific kinds of
// poles, networks and conduits first, then the longer and the greater fixed attributes, then
// the rule of the code WLD. Equal rules compare 0 (the list is sorted stably, so that the
// catalogue's order decides between them).
int CompareImportRules(const GmlRule& a, const GmlRule& b);
