/*
 * Turns the definitions of a catalogue into export rules and tests entities against a rule's key.
 * BuildTangoRules walks the definitions and has TangoRuleOfDefinition read each one from the
 * table's active row, so that call depends on the row being set beforehand. TangoRuleMatches needs
 * only the finished key and no longer touches the table.
 */
#include "exchange/tango/tangorule.h"

#include "common/paramstring.h"
#include "common/textchars.h"
#include "common/tokenizer.h"
#include "definitions/catalogue.h"
#include "definitions/definitiontable.h"
#include "definitions/dictionaries.h"
#include "model/cadmodel.h"

#include <algorithm>

bool TangoRuleOfDefinition(DefinitionTable& table, const DefinitionOptions& options, bool geoInfo6, TangoRule& rule)
{
    QString cell = table.ActiveCell(geoInfo6 ? QStringLiteral("GI6 nazwa warstwy") : QStringLiteral("GIV nazwa warstwy"));
    if (cell.isEmpty())
        return false;
    // An underscore separates fields just as a blank does: "GUPELN_1" has two fields, and only the
    // first becomes the layer name.
    cell.replace(u'_', u' ');
    const QStringList fields = Tokenize(cell, 0, 1000);
    if (fields.isEmpty() || fields.size() > 2)
        return false;
    // Clears what the caller's rule held before. The returns above leave it untouched.
    rule = TangoRule();
    rule.LayerName = fields[0];
    const QString type = table.ActiveCell(QStringLiteral("typ"));
    // The type names are compared exactly, case included. A type not named here gives a rule that
    // is neither closed nor text.
    const bool symbol = type == u"Symbol" || type == u"Symbol1";
    rule.Closed = type == u"Shape" || type == u"Rectangle" || type == u"Circle";
    rule.IsText = type == u"Text" || type == u"Text1";
    rule.Key = DefinitionLayerSymbolKey(table, options, symbol);
    if (geoInfo6) {
        // The template's items: the loaded table holds them ";"-separated, a cell written in
        // quotes keeps the file's "|"; both are read alike.
        QString childs = table.ActiveCell(QStringLiteral("GML_Childs"));
        childs.replace(u'|', u';');
        // The order here is the order of the lines written. Two attributes share "C,RDZ=", so a
        // definition with both gives two such lines.
        const std::pair<const char*, const char*> attributes[] = {
            {"rodzajSieci", "C,ROS="}, {"rodzajUrzadz", "C,RDZ="}, {"rodzajSlup", "C,RDZ="}, {"przebieg", "C,PRZ="}};
        QStringList lines;
        for (const auto& [attribute, prefix] : attributes) {
            const QString name = QString::fromLatin1(attribute);
            const QString value = GetParamEx(childs, name, QStringLiteral(";"), true);
            // A value beginning with "$" gives no line, just like an empty one.
            if (!value.isEmpty() && !value.startsWith(u'$'))
                lines << QString::fromLatin1(prefix) + DictCodeToValue(name, value);
        }
        rule.ExtraLines = lines.join(QStringLiteral("\r\n"));
    }
    return true;
}

std::vector<TangoRule> BuildTangoRules(Catalogue& catalogue, DefinitionTable& table,
                                       const DefinitionOptions& options, bool geoInfo6)
{
    std::vector<TangoRule> rules;
    ForEachDefinition(catalogue, true, [&](bool&) {
        TangoRule rule;
        if (!TangoRuleOfDefinition(table, options, geoInfo6, rule))
            return;
        // The first definition wins with its layer name and extra lines, so the order of the
        // catalogue matters.
        const bool known = std::any_of(rules.begin(), rules.end(), [&](const TangoRule& r) {
            return r.Key == rule.Key && r.Closed == rule.Closed && r.IsText == rule.IsText;
        });
        if (!known)
            rules.push_back(rule);
    });
    return rules;
}

bool TangoRuleMatches(const CmEntity& entity, const LayerSymbolKey& key)
{
    // Only the entity's layer is upper-cased here, so the key must already hold its layer in upper
    // case.
    if (UpperCasePL(entity.Layer) != key.layer)
        return false;
    if (const auto* symbol = ExactlyAs<CmSymbolEntity>(&entity))
        return (key.hasSymbol ? key.symbol : QString()) == LayerSymbolIndex::SymbolKey(*symbol);
    return !key.hasSymbol || key.symbol.isEmpty();
}
