#pragma once

#include <QString>

#include <unordered_map>
#include <vector>

class CmEntities;
class CmEntity;
class CmSymbolEntity;
class DefinitionOptions;
class DefinitionTable;

// What an EwMapa or TANGO rule picks drawing elements by: their layer and, for symbols, the
// block's name, both upper case. Fields rather than a parameter string, as a layer name may hold
// ";" or "=".
struct LayerSymbolKey
{
    QString layer;          // UpperCasePL of the definition's layer name
    bool hasSymbol = false; // SN: the definition names a block
    QString symbol;         // UpperCasePL of the block's file name without folder and extension
    friend bool operator==(const LayerSymbolKey&, const LayerSymbolKey&) = default;
};

// The key of the definition in the working row: its layer (MakeLayerName) and, when `symbolic`
// and "nazwa symbolu" is not empty, the block the bridge places for it (vkBlockFolder + name).
LayerSymbolKey DefinitionLayerSymbolKey(DefinitionTable& table, const DefinitionOptions& options, bool symbolic);

// The top-level entities of a model by upper-cased layer, and its symbols by layer and block
// name, each list in model order; made once so that each rule looks only at its layer.
class LayerSymbolIndex
{
public:
    explicit LayerSymbolIndex(const CmEntities& model);

    const std::vector<CmEntity*>& OnLayer(const QString& upperLayer) const;
    const std::vector<CmEntity*>& Symbols(const QString& upperLayer, const QString& upperSymbol) const;
    // The upper-cased block name of a symbol, as the keys hold it.
    static QString SymbolKey(const CmSymbolEntity& symbol);

private:
    std::unordered_map<QString, std::vector<CmEntity*>> m_layers;
    std::unordered_map<QString, std::vector<CmEntity*>> m_symbols; // layer + "\n" + block
    std::vector<CmEntity*> m_none;
};
