/*
 * Turns the catalogue's definitions into the rules that send drawing elements to EwMapa layers.
 * BuildEwMapaRules walks the definitions, EwMapaRuleOfDefinition reads each one from the table's
 * working row, and EwMapaRuleMatches tests an entity against a rule's key. The rules keep the
 * order of the walk.
 */
#include "exchange/ewmapa/ewmaparule.h"

#include "common/textchars.h"
#include "common/tokenizer.h"
#include "definitions/catalogue.h"
#include "definitions/definitiontable.h"
#include "model/cadmodel.h"

#include <algorithm>

bool EwMapaRuleOfDefinition(DefinitionTable& table, const DefinitionOptions& options, EwMapaRule& rule)
{
    QString cell = table.ActiveCell(QStringLiteral("warstwa EwMapa"));
    if (cell.isEmpty())
        return false;
    cell.replace(u'_', u' ');
    const QStringList fields = Tokenize(cell, 0, 1000);
    if (fields.size() != 3)
        return false;
    rule = EwMapaRule();
    rule.LayerName = fields[0];
    bool number = false;
    // A second field that is no number gives layer 0; the definition is not refused for it.
    rule.LayerNumber = fields[1].toInt(&number);
    if (!number)
        rule.LayerNumber = 0;
    rule.TypeChar = fields[2].at(0);
    const bool symbol = table.ActiveCell(QStringLiteral("typ")).startsWith(QStringLiteral("Symbol"));
    if (symbol) {
        QString name = table.ActiveCell(QStringLiteral("symbol EwMapa"));
        if (name.isEmpty())
            name = table.ActiveCell(QStringLiteral("nazwa symbolu"));
        // A name found makes this a symbol rule whatever type the cell gave; without one the
        // cell's type stays.
        rule.SymbolName = name.toUpper();
        if (!rule.SymbolName.isEmpty())
            rule.TypeChar = u'S';
    }
    // Made last, because the key depends on the final TypeChar.
    rule.Key = DefinitionLayerSymbolKey(table, options, rule.TypeChar == u'S');
    return true;
}

std::vector<EwMapaRule> BuildEwMapaRules(Catalogue& catalogue, DefinitionTable& table,
                                         const DefinitionOptions& options)
{
    std::vector<EwMapaRule> rules;
    ForEachDefinition(catalogue, true, [&](bool&) {
        EwMapaRule rule;
        if (!EwMapaRuleOfDefinition(table, options, rule))
            return;
        // A key met again with another type is a rule of its own: L and T on one layer both stay.
        const bool known = std::any_of(rules.begin(), rules.end(), [&](const EwMapaRule& r) {
            return r.Key == rule.Key && r.TypeChar == rule.TypeChar;
        });
        if (!known)
            rules.push_back(rule);
    });
    return rules;
}

bool EwMapaRuleMatches(const CmEntity& entity, const LayerSymbolKey& key)
{
    if (UpperCasePL(entity.Layer) != key.layer)
        return false;
    if (const auto* symbol = ExactlyAs<CmSymbolEntity>(&entity))
        return !key.hasSymbol || LayerSymbolIndex::SymbolKey(*symbol) == key.symbol;
    return true;
}
