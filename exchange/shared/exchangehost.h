#pragma once

#include "common/dialogservice.h"
#include "common/geopnt.h"

#include <QString>

#include <optional>
#include <vector>

struct ActivationOptions;
class Catalogue;
class CmEntities;
class DefinitionOptions;
class DefinitionTable;
class PointTables;
class QWidget;

// The main window's options the exchange reads, as its controls stand.
struct ExchangeWindowOptions
{
    // "Wer. 1": the base model of the regulations the attributes follow (1 or 2).
    int btVersion = 2;
    // "Obrót 90": texts lying along the axis turn by 90 degrees.
    bool textRotation90 = false;
    // MicroStation: line styles are embedded in the design file before an import.
    bool embedLineStyles = false;
    // The AutoCAD family: colours by layer.
    bool colourByLayer = false;
    // Layers are named by the naming scheme.
    bool createLayers = false;
};

// What the exchange (the GML, TANGO and EwMapa exports, the GML and parcel imports, the layer
// conversion) needs of the main window. The main window implements it and hands itself to the
// exchange commands it creates.
class ExchangeHost
{
public:
    virtual ~ExchangeHost() = default;

    // The parent of the exchange's windows.
    virtual QWidget* dialogOwner() = 0;
    virtual int ShowMessageDlg(const QString& message, MsgDlgType type, MsgDlgButtons buttons, int helpContext = 0) = 0;
    // The main window's status line.
    virtual void SetStatusText(const QString& text) = 0;

    virtual DefinitionTable& definitionTable() = 0;
    virtual Catalogue& catalogue() = 0;
    virtual const DefinitionOptions& definitionOptions() = 0;
    virtual const ActivationOptions& activationOptions() = 0;
    // Nothing while the window has no option controls.
    virtual std::optional<ExchangeWindowOptions> exchangeOptions() = 0;
    // The layer naming scheme as typed, and typed anew.
    virtual QString LayerNameSchemeText() = 0;
    virtual void SetLayerNameSchemeText(const QString& scheme) = 0;

    // The active configuration's file name.
    virtual QString ActiveConfigurationName() const = 0;
    // The run's temporary base name (no extension); the rule caches add their endings.
    virtual const QString& TempBaseName() const = 0;
    // The GML rule caches may be reused: set by a load of the definitions, cleared by an edit.
    virtual bool RulesCacheValid() const = 0;
    virtual void SetRulesCacheValid(bool valid) = 0;
    // The scale of imported symbols: the configuration's rescales and the cell scale factor.
    virtual double ImportedSymbolScale() const = 0;

    // The configuration's prototype drawing, told why none when `showMessages`.
    virtual QString CreateDrawingFromSeed(bool showMessages) = 0;
    virtual void EmbedLineStyles() = 0;
    virtual void ActivateDefinition(int row) = 0;
    virtual void RunUserCommand(const QString& command, int row) = 0;
    // The "Kreślenie" tab out of reach while an import draws.
    virtual void ShowDrawingTab(bool visible) = 0;

    // The points of the ticked coordinate tables in list order; the look-up over them, null
    // when no table is attached.
    virtual std::vector<const TGeoPntList*> TickedTablePoints() const = 0;
    virtual const PointTables* TablePointLookup() const = 0;
    // The points of a model, or of the whole drawing when there is none, with the codes of the
    // catalogue's column `codeColumn`.
    virtual TGeoPntList PointsFromDrawing(const CmEntities* entities, const QString& codeColumn, bool useKod) = 0;
};
