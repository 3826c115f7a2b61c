#pragma once

#include "definitions/conversion/conversiontarget.h"

#include <QString>
#include <QStringList>

class ActivationHost;
class DefinitionOptions;
class DefinitionTable;
struct ActivationOptions;
struct ElementProperties;

// The element-import dialog "Import elementów": what the import prepares in it and what the
// user ticks. The choices are kept from one import to the next.
struct ElementImportForm
{
    // Prepared for the picked element.
    bool scriptEnabled = true; // the AutoCAD family writes scripts
    QString widthCaption;      // "Współczynnik szer. tekstu" or "Szerokość tekstu"
    QStringList types;         // the type list; disabled when it only names the kind
    int typeIndex = 0;
    bool typeEnabled = true;
    bool textEnabled = false;  // text height, width and font
    bool widthEnabled = false;
    bool symbolEnabled = false; // symbol name and rotation

    // The user's choice.
    bool layer = true;     // "Warstwa"
    bool color = true;     // "Kolor"
    bool lineStyle = true; // "Styl linii"
    bool weight = true;    // "Grubość"
    bool textHeight = true; // "Wysokość tekstu"
    bool textWidth = true;
    bool font = true;       // "Czcionka"
    bool symbolName = true; // "Nazwa symbolu (bloku)"
    bool rotate = false;    // "Obróć symbole:"
    QString rotation = QStringLiteral("90");
    bool appendSchema = false; // "Dopisz operację do pliku schematu importu:"
    QString schemaFile;
    bool appendScript = false; // "Dopisz operację do skryptu dla AutoCAD/IntelliCAD:"
    QString scriptFile;
    bool confirm = true;            // "Po wykonaniu wyświetl pytanie o potwierdzenie zmian."
    bool disableTargetLayer = false; // "Wygaś warstwę docelową"
};

// What the import asks of the main window: the dialog, the conversion of the matching
// elements to the active definition, and the definitions file named in the schema.
class ElementImportHost
{
public:
    virtual ~ElementImportHost() = default;
    // The dialog shown modally; true for OK.
    virtual bool ExecElementImportDialog(ElementImportForm& form) = 0;
    // Converted also when nothing matched; otherwise what stopped it.
    virtual ConversionResult ConvertElementsBySchema(const QString& target, const QString& source,
                                                     const QString& scriptFile) = 0;
    virtual QString DefinitionsFileName() const = 0; // "BAZA_DEFINICJI=" of a new schema
};

// The source description of the elements to convert: the kind, then the ticked properties of
// the picked element in the schema's key order, each closed by ";".
QString ImportSourceDescription(const QString& kind, const ElementProperties& picked,
                                const ElementImportForm& form);

// Activation mode 5: the user picks an element, chooses in the dialog which of its properties
// identify elements of its kind, and every such element becomes one of the active definition;
// the operation can be recorded in an import schema. A conversion that fails is told, taken
// back when the changes were to be confirmed, and not recorded.
class ElementImport
{
public:
    ElementImport(DefinitionTable& table, const DefinitionOptions& definitionOptions,
                  ActivationHost& host, ElementImportHost& importHost);

    void ImportPickedElements();
    const ElementImportForm& form() const { return m_form; }

private:
    void prepareForm(const ElementProperties& picked);
    QString kindWord(const ElementProperties& picked) const;
    QString targetPath() const;
    void appendSchema(const QString& source) const;

    DefinitionTable& m_table;
    const DefinitionOptions& m_definitionOptions;
    ActivationHost& m_host;
    ElementImportHost& m_importHost;
    ElementImportForm m_form;
};
