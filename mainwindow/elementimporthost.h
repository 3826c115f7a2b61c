#pragma once

#include "cadbridge/commands/batchabort.h"
#include "definitions/conversion/elementconversion.h"
#include "definitions/conversion/schemarun.h"
#include "definitions/elementimport.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class TElemImportFrm;
class QWidget;

// The main window's side of the element import and the schema run: the dialog "Import
// elementów" (made on first use and kept), the conversion of the matching elements, the
// definitions file the schemas name, and the abort window of the run.
class MainImportHost : public ElementImportHost, public SchemaRunHost
{
public:
    MainImportHost(QWidget& window, DefinitionTable& table, const DefinitionOptions& options,
                   DrawingEngine& engine, std::function<QString()> definitionsFile);
    ~MainImportHost() override;

    ElementConversion& conversion() { return m_conversion; }
    // The dialog once made; null before the first import.
    TElemImportFrm* dialog() const;

    // ElementImportHost
    bool ExecElementImportDialog(ElementImportForm& form) override;
    ConversionResult ConvertElementsBySchema(const QString& target, const QString& source,
                                             const QString& scriptFile) override;
    QString DefinitionsFileName() const override;
    // SchemaRunHost
    void StartAbortWindow(const QString& title) override;
    bool StopRequested() const override;
    void EndAbortWindow() override;

private:
    QWidget& m_window;
    ElementConversion m_conversion;
    std::function<QString()> m_definitionsFile;
    QPointer<TElemImportFrm> m_dialog;
    std::optional<BatchAbort> m_abort;
};
