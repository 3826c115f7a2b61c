#pragma once

#include <QObject>
#include <QString>

class QAction;
class TVelmarFrm;
class TButtonEditDialog;

// Menu "Plik" and the toolbar "Plik" change the CAD's active design file: a new file copied from
// the configuration's prototype, a file opened (either may switch the configuration first, by
// the dialog's button "Wybór konfiguracji..."), the file of the reference holding a clicked
// element, and back to the file active before that exchange. A child of the main window.
class DesignFileCommands : public QObject
{
    Q_OBJECT
public:
    // Connects the window's menu items and fills its toolbar "Plik".
    explicit DesignFileCommands(TVelmarFrm& frm);

    void MenuNewFileClick();
    void MenuOpenFileClick();
    void Zmieplikwgkliknitegoelementu1Click();
    void MenuReturnToPrevDesignClick();

    // The file active before the last exchange; empty when none.
    const QString& PreviousDesign() const { return m_previousDesign; }

    QAction* ToolbarButtonNewFile;
    QAction* ToolbarButtonOpenFile;
    QAction* ToolbarButtonExchangeDesign;
    QAction* ToolbarButtonExchangeDesignReturn;

private:
    // The filter and the button of both dialogs.
    void prepareDialog(TButtonEditDialog& dialog, bool save);
    // The prototype copied to the file and the copy opened; false when nothing was made, told.
    bool createFromPrototype(const QString& prototype, const QString& fileName);
    // Opens the file in the CAD and puts it into the history; false when the CAD did not open it.
    bool openInCad(const QString& fileName);
    void setPreviousDesign(const QString& fileName);

    TVelmarFrm& m_frm;
    QString m_previousDesign;
    QString m_chosenConfig;
};
