/*
 * Activates the target definition, gathers what the activation left in the drawing state into a
 * ConversionTarget, and hands it with the source description to the converter of the connected
 * CAD. The activation has to come before the gathering, because the target's values are read from
 * that shared state and not from the definition's row.
 */
#include "definitions/conversion/elementconversion.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "definitions/activationoptions.h"
#include "definitions/conversion/acadconversion.h"
#include "definitions/conversion/sourcedescription.h"
#include "definitions/conversion/ustnconversion.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/drawingengine.h"
#include "definitions/layernaming.h"

ElementConversion::ElementConversion(DefinitionTable& table, const DefinitionOptions& options,
                                     DrawingEngine& engine)
    : m_table(table)
    , m_options(options)
    , m_engine(engine)
    , m_resolver(table)
{
}

ConversionTarget ElementConversion::activeTarget() const
{
    const DefinitionState& state = m_table.state();
    ConversionTarget target;
    // The layer the activation made active: the scheme's name only when layers are made by it,
    // else the elements would go to a layer the drawing does not have.
    target.layerName =
        DefinitionLayerName(m_table, m_options, m_engine.activationOptions().createLayers);
    target.symbolName = state.ActiveSymbolName;
    target.lineStyle = state.ActiveLineStyle;
    target.color = state.ActiveColor;
    target.weight = state.ActiveWeight;
    target.textHeight = state.ActiveTextHeight;
    // Two rescales of 2 and 0.5 give a scale of 1; in MicroStation a cell scale of 3 then makes it
    // 3.
    target.symbolScale = state.GlobalRescale * state.SymbRescale;
    if (vkIsMicroStation())
        target.symbolScale *= state.CellScale;
    return target;
}

ConversionResult ElementConversion::ConvertElementsBySchema(const QString& target,
                                                            const QString& source,
                                                            const QString& scriptFile)
{
    return ConvertElementsBySchema(target, SourceDescription::read(source), scriptFile);
}

ConversionResult ElementConversion::ConvertElementsBySchema(const QString& target,
                                                            const SourceDescription& description,
                                                            const QString& scriptFile)
{
    // A named object, so that it lasts until the method returns and covers the activation as well
    // as the conversion.
    const CadOperation link(CadOperation::Start::ConnectOnly);
    if (!target.isEmpty()) {
        const std::optional<std::vector<int>> rows = m_resolver.Resolve(target, description.ET);
        // Returns before the state is touched, so an unknown target leaves the earlier selection
        // in place.
        if (!rows)
            return {ConversionResult::Outcome::TargetNotFound, target};
        DefinitionState& state = m_table.state();
        // Slot 0 is left alone. Rows 4 and 17 go to slots 1 and 2, the depth becomes 2 and row 17
        // is drawn. The list must not be empty and must fit behind slot 0.
        std::copy(rows->cbegin(), rows->cend(), state.SelectionPath.begin() + 1);
        state.SelectionDepth = int(rows->size());
        m_engine.DrawDefinitionPlain(rows->back());
    }
    // Checked after the activation, so a refused description still leaves the target active.
    if (const std::optional<QString> key = description.invalidKey(vkIsMicroStation()))
        return ConversionResult::refused(*key);
    if (vkIsMicroStation())
        return UstnConversion(description, activeTarget()).Run();
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad)
        return AcadConversion(description, activeTarget()).Run(scriptFile);
    return {};
}
