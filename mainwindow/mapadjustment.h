#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class BatchAbort;
class DefinitionTable;
class DefinitionOptions;
class TSmallMessageFrm;
class TextLayerRule;

// What the adjustment does in the CAD for one (layer, type) pair, and what it reads of it; the
// main window gives the drawing engine's and the conversion's.
class MapAdjustmentSteps
{
public:
    virtual ~MapAdjustmentSteps() = default;
    // The definition of `row` made active without its user command.
    virtual void DrawDefinitionPlain(int row) = 0;
    // The drawing's elements of that layer and kind take the active definition's symbology.
    virtual void ConvertElements(const QString& layer, const QString& kind) = 0;
    // The notice line of the run.
    virtual void ShowProgress(const QString& text) = 0;
};

// The walk of "Dostosuj mapę do wczytanej konfiguracji...": every definition converts the
// drawing's elements on its layer, of its kind, to itself; each (layer, kind) pair once, and
// only layers the drawing has. A text definition whose layer holds no lines of its object
// converts the layer's texts and lines together ("TextL"). The layer names are a set: a name
// may hold any character (an external reference's layers hold "|").
class MapAdjustment
{
public:
    MapAdjustment(DefinitionTable& table, const DefinitionOptions& options, MapAdjustmentSteps& steps,
                  QSet<QString> drawingLayers);
    ~MapAdjustment();

    // The callback of ForEachDefinition; `stopRequested` is asked after each definition.
    void VisitDefinition(bool& continueWalk, const std::function<bool()>& stopRequested);

    // The pairs handled, in the order they were.
    const QList<std::pair<QString, QString>>& handled() const { return m_order; }
    const TextLayerRule& textRule() const { return *m_textRule; }

private:
    DefinitionTable& m_table;
    const DefinitionOptions& m_options;
    MapAdjustmentSteps& m_steps;
    const QSet<QString> m_drawingLayers;
    std::unique_ptr<TextLayerRule> m_textRule;
    QSet<std::pair<QString, QString>> m_handled;
    QList<std::pair<QString, QString>> m_order;
};
