#pragma once

#include "definitions/definitionactivation.h"
#include "platform/autovalue.h"

#include <QString>

#include <memory>

class ActivationHost;
class DefinitionOptions;
class DefinitionTable;
class ElementImport;
class ElementImportHost;
struct ActivationOptions;
struct DefinitionState;

// The element types of the "typ" cell, upper-cased, that place symbols and texts.
bool IsSymbolType(const QString& type);
bool IsTextType(const QString& type);
// The height the working row's texts are drawn at: its "wys. tekstu" at the map's scale and the
// rescale factors; 0 when it gives none.
double DrawnTextHeight(const DefinitionTable& table);

// The drawing engine: a definition row is resolved into the working row and, by the state's
// ActivationMode, its symbology made active in the connected CAD (level or layer, class,
// colour, weight, line style and its scales, fill, symbol, text settings) and its element
// drawn, or only resolved (mode 4). The mode is 0 afterwards unless it is 6.
class DrawingEngine : public DefinitionActivation
{
public:
    DrawingEngine(DefinitionTable& table, const DefinitionOptions& definitionOptions,
                  const ActivationOptions& options, ActivationHost& host);
    ~DrawingEngine() override;

    // Where mode 5 (the import of picked elements) shows its dialog and converts; without
    // one, mode 5 imports nothing.
    void SetElementImportHost(ElementImportHost* importHost);
    const ActivationOptions& activationOptions() const { return m_options; }

    // Rows above the root row are resolved first; the working and the root row are used as
    // they stand.
    void ActivateDefinition(int row) override;

    // The definition's design file, symbology and text settings made active, nothing drawn
    // (mode 3): for commands that draw with another definition's symbology. Its placement
    // variant is dropped and its user command reduced to "$CADMLINE" where it has one. The
    // activation mode is left as it was found.
    void DrawDefinitionPlain(int row);

    // The colour of a definition's colour text made active: "!" forces the colour itself,
    // otherwise the AutoCAD family takes it by layer when that option is on and gives the
    // colour to the layer. ActiveColorIndex follows.
    void ApplyColor(const QString& colorText);

    // Starts the CAD's placement command of the definition's "typ" (mode 6: draws the text or
    // symbol at PlacementPoint); `text` is the default text, `multi` repeats texts and
    // symbols. The element the bridge caught is in vkPlacedHandle.
    void DrawByType(const QString& text, bool multi);

    // "Kreśl kolejne": the element of the selection path at its depth once more, the new
    // element getting the attribute string the attribute window already holds.
    void PlaceMore();

private:
    // What the symbology and text steps hand to the placement.
    struct Placement
    {
        QString defaultText;
        bool multi = false;
    };

    void setFactors();
    void setLevel();
    void setWeight();
    void setLineStyle(const QString& cmd1);
    int retryLineStyle(const QString& style, bool layer);
    void setLineStyleScales();
    void setFill(const QString& type);
    void setTextSettings(const QString& type, int mode, Placement& placement);
    QString defaultText(const QString& type, const QString& cmd1) const;
    void setTextSize();
    bool cacheTextSizeOnly() const;
    void setJustification();
    void setTextAttributes();
    void setClass();
    void changePickedElements(int mode);
    void changePickedEntities(int mode);
    QString placeDefinition(int row, int mode, const QString& cmd1, Placement placement);
    void afterPlacement(int mode, const QString& type, const QString& cmd1,
                        const QString& gmlTarget);
    void labelAttributes(const platform::AutoValue& element);
    bool startMultiline(const QString& command);
    bool placeShape(const QString& command);
    void fillPlaced(const QString& type);
    void switchDesignFile();
    void createDesignFile(const QString& full, const QString& name, const QString& previous);
    void attachReferenceFiles(const QString& full);
    QString cell(const QString& name) const;

    DefinitionTable& m_table;
    DefinitionState& m_state;
    // The colour index last set from a definition, -1 while the layer gives it: the state's
    // ActiveColor, which the drawing and conversion commands read.
    int& ActiveColorIndex;
    const DefinitionOptions& m_definitionOptions;
    const ActivationOptions& m_options;
    ActivationHost& m_host;
    ElementImportHost* m_importHost = nullptr;
    std::unique_ptr<ElementImport> m_import; // made on first use; keeps the dialog's choices
};
