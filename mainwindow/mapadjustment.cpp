/*
 * Turns each visited definition into a layer name and a type, and runs the CAD steps when the
 * drawing has that layer and the pair is new. m_handled answers whether a pair is new, while
 * m_order keeps the sequence for the caller. Both only grow, so a second walk needs a new object.
 */
#include "mainwindow/mapadjustment.h"

#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/layernaming.h"
#include "definitions/textlayerrule.h"

MapAdjustment::MapAdjustment(DefinitionTable& table, const DefinitionOptions& options, MapAdjustmentSteps& steps,
                             QSet<QString> drawingLayers)
    : m_table(table)
    , m_options(options)
    , m_steps(steps)
    , m_drawingLayers(std::move(drawingLayers))
    , m_textRule(std::make_unique<TextLayerRule>(table, options))
{
}

MapAdjustment::~MapAdjustment() = default;

void MapAdjustment::VisitDefinition(bool& continueWalk, const std::function<bool()>& stopRequested)
{
    QString type = m_table.ActiveCell(QStringLiteral("typ"));
    // "Text1" places the same kind of element as "Text".
    if (type.endsWith(u'1'))
        type.chop(1);
    if (type != u"UserOnly") {
        const QString layer = MakeLayerName(m_table, m_options);
        const DefinitionState& state = m_table.state();
        const int row = state.SelectionPath[state.SelectionDepth];
        if (type == u"Text" && m_textRule->TextOnlyLayer(row, layer))
            type = QStringLiteral("TextL");
        const std::pair<QString, QString> key{layer, type};
        if (m_drawingLayers.contains(layer) && !m_handled.contains(key)) {
            m_handled.insert(key);
            m_order.append(key);
            m_steps.ShowProgress(layer);
            // Comes before ConvertElements, which takes its symbology from the definition made
            // active here.
            m_steps.DrawDefinitionPlain(row);
            const QString upper = type.toUpper();
            // "Symbol1" has become "Symbol" by now and is passed on unchanged; a type such as
            // "Line" is converted as "Linear".
            const bool ownKind = upper == u"TEXT" || upper == u"SYMBOL" || type == u"TextL";
            m_steps.ConvertElements(layer, ownKind ? type : QStringLiteral("Linear"));
        }
    }
    continueWalk = !stopRequested();
}
