#pragma once

#include "exchange/shared/gmlrule.h"

#include <QString>
#include <QStringList>

#include <unordered_set>
#include <vector>

class Catalogue;
class DefinitionOptions;
class DefinitionTable;
struct ActivationOptions;

// Where rules come from: the definition table with the main window's options, and the model
// version the rules are built for.
struct RuleSource
{
    DefinitionTable& table;
    const DefinitionOptions& definitionOptions;
    const ActivationOptions& activationOptions;
    int btVersion = 2;
    // The conduit description's definition row (OpisPrzewRow), which labels conduits in model
    // version 1; 0 when the table has none.
    int opisPrzewRow = 0;
};

// OpisPrzewRow: the first definition row whose user command is exactly "$OPISPRZEW"; 0 when
// there is none.
int ConduitDescriptionRow(const DefinitionTable& table);

// What an import rule build yields besides the rules (run-wide for the import): the codes of
// definitions whose user command draws through a special command, with their selection keys in
// the same order, and the slope styles ("LA=..;CO=..;LW=..").
struct ImportRuleSet
{
    std::vector<GmlRule> rules; // sorted by CompareImportRules; none when a definition was refused
    // Why the rules were not built: the definition whose names are no XML names.
    QString refusal;
    QStringList specialCommandCodes;
    QStringList specialCommandKeys;
    QString upperSlopeStyle;
    QString lowerSlopeStyle;
};

// Turns the definition active in the working row into GML rules. Label styles come from other
// definitions, which are resolved along their own ancestors as when they are drawn; the
// selection and the working row are the active definition's again afterwards.
class RuleBuilder
{
public:
    explicit RuleBuilder(const RuleSource& source);

    // ExportRuleCallback: the export rule of the active definition and its land-cover
    // companion. A definition of a base outside a non-empty filter yields at most a
    // cover-boundary rule; one of no base passes every filter. The GML cells are taken without
    // blanks around them; a definition whose element name, namespace prefix or template names
    // are no XML names yields no rule and is refused (Refusal).
    void AddExportRule(const QString& baseFilter);
    // ImportRuleCallback: the import rule of the active definition, its special command and
    // its slope style; refused as the export rule is for its element name.
    void AddImportRule(const QString& selectionKey);
    // The message of the first definition refused, naming its row; empty while none was.
    const QString& Refusal() const { return m_refusal; }

    // The label keys of the active definition appended to the rule's key.
    void AddLabelRuleParams(GmlRule& rule, bool forExport);
    // "LA_", "CO_", "LW_", "TH_" with the suffix, then the optional "TM_" and "DT_" items, of
    // the definition in the working row.
    QString LabelStyleParams(const QString& suffix);

    // The export list in its order: newest first, height points last.
    std::vector<GmlRule> ExportRules() const;
    // The import list sorted, with what the build found on the way.
    ImportRuleSet TakeImportRules();

private:
    int currentRow() const;
    // Resolves the definition of `row` into the working row as if it had been picked.
    void activateAsPicked(int row);
    void restoreSelection();
    QString layerName();
    QString fullCode(int row) const;
    QString textHeight(double height) const;
    QString cell(const char* name) const;
    QString gmlCell(const char* name) const;
    // False, with the refusal kept, when the rule's element name (and, withTemplate, a name of
    // its template) would not be written as an XML name.
    bool namesAreXml(const GmlRule& rule, bool withTemplate);

    RuleSource m_source;
    std::vector<GmlRule> m_front; // inserted at the front: kept in insertion order
    std::vector<GmlRule> m_back;  // appended at the end
    std::unordered_set<QString> m_exportKeys;
    std::unordered_set<QString> m_importKeys;
    ImportRuleSet m_import;
    QString m_refusal;
    std::vector<int> m_savedPath;
    int m_savedDepth = 0;
    bool m_moved = false;
};

// The export rules of every definition (ForEachDefinition from the first); none, and the
// message in `refusal`, when a definition was refused.
std::vector<GmlRule> BuildExportRules(Catalogue& catalogue, const RuleSource& source,
                                      const QString& baseFilter, QString* refusal = nullptr);
// The import rules of every definition, sorted; none, and the set's refusal, when a definition
// was refused.
ImportRuleSet BuildImportRules(Catalogue& catalogue, const RuleSource& source);
