#pragma once

#include "exchange/shared/layersymbolkey.h"

#include <QString>

#include <vector>

class Catalogue;
class CmEntity;
class DefinitionOptions;
class DefinitionTable;

// One TANGO rule (TTNG_rule): the elements of a definition and the TANGO layer they go to.
struct TangoRule
{
    LayerSymbolKey Key;
    QString ExtraLines; // GEO-INFO 6 attribute lines, CR LF between them
    QString LayerName;
    bool Closed = false; // "Shape", "Rectangle", "Circle"
    bool IsText = false; // "Text", "Text1"
};

// The rule of the definition in the working row by the layer column of the chosen format
// ("GIV nazwa warstwy" or "GI6 nazwa warstwy"); false when the cell is empty or has more than
// two fields.
bool TangoRuleOfDefinition(DefinitionTable& table, const DefinitionOptions& options, bool geoInfo6, TangoRule& rule);

// The rules of every definition, the first of each key, Closed and IsText kept.
std::vector<TangoRule> BuildTangoRules(Catalogue& catalogue, DefinitionTable& table,
                                       const DefinitionOptions& options, bool geoInfo6);

// TangoRuleMatches: the entity's layer is the key's; a symbol matches only the block the key
// names, and any other entity only a key naming none.
bool TangoRuleMatches(const CmEntity& entity, const LayerSymbolKey& key);
