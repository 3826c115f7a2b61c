/*
 * Lets rules find drawing elements by layer and block name. DefinitionLayerSymbolKey makes the key
 * from the definition in the working row, and LayerSymbolIndex sorts a model's entities under the
 * same upper-cased names, so a lookup needs no further conversion.
 */
#include "exchange/shared/layersymbolkey.h"

#include "cadbridge/state/bridgestate.h"
#include "common/paths.h"
#include "common/textchars.h"
#include "definitions/definitiontable.h"
#include "definitions/layernaming.h"
#include "model/cadmodel.h"

LayerSymbolKey DefinitionLayerSymbolKey(DefinitionTable& table, const DefinitionOptions& options, bool symbolic)
{
    LayerSymbolKey key;
    if (symbolic) {
        // The symbol is read before the layer name is asked for, as the layer scheme may rebuild
        // the working row.
        const QString symbol = table.ActiveCell(QStringLiteral("nazwa symbolu"));
        if (!symbol.isEmpty()) {
            key.hasSymbol = true;
            key.symbol = UpperCasePL(FileNameNoExt(vkBlockFolder + symbol));
        }
    }
    // The layer the scheme names, where V7's elements lie on the level the definition numbers.
    key.layer = UpperCasePL(DefinitionLayerName(table, options, true));
    return key;
}

// The index keeps plain pointers and is not updated: the model must outlive it, and entities added
// or moved to another layer later are not seen.
LayerSymbolIndex::LayerSymbolIndex(const CmEntities& model)
{
    for (const auto& owned : model.EntList()) {
        CmEntity* entity = owned.get();
        const QString layer = UpperCasePL(entity->Layer);
        m_layers[layer].push_back(entity);
        // A symbol is entered in both maps. The line break keeps layer "A" with block "BC" apart
        // from layer "AB" with block "C".
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(entity))
            m_symbols[layer + u'\n' + SymbolKey(*symbol)].push_back(entity);
    }
}

const std::vector<CmEntity*>& LayerSymbolIndex::OnLayer(const QString& upperLayer) const
{
    const auto it = m_layers.find(upperLayer);
    // A missing layer yields the empty member list, so the returned reference stays valid as long
    // as the index does.
    return it == m_layers.end() ? m_none : it->second;
}

const std::vector<CmEntity*>& LayerSymbolIndex::Symbols(const QString& upperLayer, const QString& upperSymbol) const
{
    const auto it = m_symbols.find(upperLayer + u'\n' + upperSymbol);
    return it == m_symbols.end() ? m_none : it->second;
}

QString LayerSymbolIndex::SymbolKey(const CmSymbolEntity& symbol)
{
    return UpperCasePL(symbol.SymbolName);
}
