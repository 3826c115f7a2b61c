#pragma once

#include "exchange/shared/layersymbolkey.h"

#include <QString>

#include <vector>

class Catalogue;
class CmEntity;
class DefinitionOptions;
class DefinitionTable;

// One EwMapa rule (TEWM_rule): the elements of a definition and the EwMapa layer they go to.
struct EwMapaRule
{
    LayerSymbolKey Key;
    QString LayerName;
    int LayerNumber = 0;    // as the cell has it; the file keeps it in 8 bits
    QChar TypeChar;         // 'L' lines, 'T' texts, 'S' symbols
    QString SymbolName;     // upper case; empty unless a symbol
};

// The rule of the definition in the working row, from "warstwa EwMapa" (layer, number and type,
// "_" for a blank) and, for symbols, "symbol EwMapa" or "nazwa symbolu". False when the cell is
// empty or has not exactly three fields.
bool EwMapaRuleOfDefinition(DefinitionTable& table, const DefinitionOptions& options, EwMapaRule& rule);

// The rules of every definition (ForEachDefinition from the first), the first of each key and
// type kept.
std::vector<EwMapaRule> BuildEwMapaRules(Catalogue& catalogue, DefinitionTable& table,
                                         const DefinitionOptions& options);

// EwMapaRuleMatches: the entity's layer is the key's; a symbol's block must also be the key's
// when the key names one. Other entities match on the layer alone.
bool EwMapaRuleMatches(const CmEntity& entity, const LayerSymbolKey& key);
