/*
 * Ties the element import and the schema run to the main window. Conversions go straight to
 * m_conversion, while the dialog and the abort state are kept here. StopRequested can be true only
 * between StartAbortWindow and EndAbortWindow.
 */
#include "mainwindow/elementimporthost.h"

#include "mainwindow/elemimportfrm.h"

MainImportHost::MainImportHost(QWidget& window, DefinitionTable& table,
                               const DefinitionOptions& options, DrawingEngine& engine,
                               std::function<QString()> definitionsFile)
    : m_window(window)
    , m_conversion(table, options, engine)
    , m_definitionsFile(std::move(definitionsFile))
{
}

MainImportHost::~MainImportHost()
{
    // The QPointer turns null if the parent window deleted the dialog first, so it is not deleted
    // twice.
    delete m_dialog.data();
}

bool MainImportHost::ExecElementImportDialog(ElementImportForm& form)
{
    if (!m_dialog)
        m_dialog = new TElemImportFrm(&m_window);
    m_dialog->load(form);
    const bool accepted = m_dialog->exec() == QDialog::Accepted;
    // Runs after a cancel too, so the form gets the user's ticks either way.
    m_dialog->store(form);
    return accepted;
}

ConversionResult MainImportHost::ConvertElementsBySchema(const QString& target, const QString& source,
                                                         const QString& scriptFile)
{
    return m_conversion.ConvertElementsBySchema(target, source, scriptFile);
}

QString MainImportHost::DefinitionsFileName() const
{
    return m_definitionsFile();
}

void MainImportHost::StartAbortWindow(const QString& title)
{
    m_abort.emplace(title);
}

bool MainImportHost::StopRequested() const
{
    return m_abort && m_abort->StopRequested();
}

void MainImportHost::EndAbortWindow()
{
    m_abort.reset();
}

TElemImportFrm* MainImportHost::dialog() const
{
    return m_dialog.data();
}
