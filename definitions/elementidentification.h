#pragma once

#include <QString>

class ActivationHost;
class Catalogue;
class DefinitionActivation;
class DefinitionOptions;
class DefinitionTable;
class K1CodeList;
struct ActivationOptions;
struct ElementProperties;

// The description of a picked element that the definition walk matches: "ET=", "LA=", "WT="
// (3 decimals), "CO=", "LS=" and "SN=" (both upper-cased) items, each closed by ";".
QString PickedElementDescription(const ElementProperties& picked);
// The property text shown to the user: kind, layer, colour, weight and style ("jak warstwa"
// when by layer), the symbol name of a symbol; lines ended by CR.
QString PickedElementInfo(const ElementProperties& picked);

// Whether the active definition (the working row) would have drawn the element of `desc`:
// a "KOD" item must equal the definition's code and then replaces the symbology test; kind,
// symbol name and layer always count. On a match `desc` reads "ok" and the walk stops.
void MatchPickedElement(DefinitionTable& table, const DefinitionOptions& definitionOptions,
                        const ActivationOptions& options, bool& continueWalk, QString& desc);

// "Informacja o elemencie": the user points at an element, the catalogue finds the definition
// that would have drawn it, and both are shown with the offer to draw another such element. The
// conflict check of the AutoCAD by-layer options lives here too.
class ElementIdentification
{
public:
    ElementIdentification(Catalogue& catalogue, DefinitionActivation& activation,
                          const ActivationOptions& options, ActivationHost& host);

    // The code list of K-1 mode; none outside it.
    void setK1Codes(const K1CodeList* codes) { m_k1Codes = codes; }

    // The pick's result when nothing was picked (info untouched); 1 when a definition matched
    // (the catalogue is left at it, the working row holds it), 2 when none did.
    int IdentifyPickedElement(const QString& prompt, QString& info);
    void ElementInformation();
    // True when no two definitions on one layer disagree on the column's value (values marked
    // "!" are their own), or the user accepted the list of conflicts.
    bool CheckLayerPropertyConflicts(const QString& columnName);

private:
    bool findDefinition(QString& desc, const ElementProperties& picked);
    QString codeLine(const QString& code) const;
    QString elementXData() const;
    void showAttributesOfPick(QString xdata, const QString& code);

    Catalogue& m_catalogue;
    DefinitionTable& m_table;
    DefinitionActivation& m_activation;
    const ActivationOptions& m_options;
    ActivationHost& m_host;
    const K1CodeList* m_k1Codes = nullptr;
};
