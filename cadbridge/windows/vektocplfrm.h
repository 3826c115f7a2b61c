#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// The CAD-platform settings dialog: the general choice between detection and the choice
// window, Auto mode, the order of the preferred platforms and, on one sheet per CAD kind, the
// communication technology and its options. It reads and writes the registry keys itself; the
// running program's settings are kept by whoever opens it (vkShowSettingsDialog).
class TVektocplFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TVektocplFrm(QWidget* parent = nullptr);
    ~TVektocplFrm() override;

    // Which sheets there are and which one is active; before the dialog is shown.
    void ShowSheetByCAD(int kind, int subVersion, bool allPages);

    // The user changed something and confirmed it with OK.
    bool Changed = false;

    QTabWidget* PageControl1;
    QWidget* TabSheetMain;
    QRadioButton* RadioButtonAutoDetectPlatform;
    QRadioButton* RadioButtonShowSelectPlatformDialog;
    QListWidget* ListBoxCads;
    QToolButton* ButtonPrefCADup;
    QToolButton* ButtonPrefCADdown;
    QLabel* LabelModeInfo;

    QPointer<QWidget> TabSheetUSTN7;
    QRadioButton* RadioButtonUSTN7useaxauto;
    QRadioButton* RadioButtonUSTN7usedde;
    QCheckBox* CheckBoxUSTN7vkLock;
    QCheckBox* CheckBoxUSTN7UseCreateOleObject;

    QPointer<QWidget> TabSheetUSTN;
    QRadioButton* RadioButtonUSTNuseaxauto;
    QRadioButton* RadioButtonUSTNusedde;
    QCheckBox* CheckBoxUSTNvkLock;
    QCheckBox* CheckBoxUSTNvkUseVbaMacro;
    QCheckBox* CheckBoxUSTNvkPreferVbaMacro;
    QCheckBox* CheckBoxUSTNUseCreateOleObject;

    QPointer<QWidget> TabSheetUSTNXM;
    QCheckBox* CheckBoxUSTNXMvkLock;
    QCheckBox* CheckBoxUSTNXMvkUseVbaMacro;
    QCheckBox* CheckBoxUSTNXMvkPreferVbaMacro;
    QCheckBox* CheckBoxUSTNXMUseCreateOleObject;

    QPointer<QWidget> TabSheetACAD;
    QRadioButton* RadioButtonACADuseaxauto;
    QRadioButton* RadioButtonACADusedde;
    QCheckBox* CheckBoxACADvkLock;
    QCheckBox* CheckBoxACADvkUseVbaMacro;
    QCheckBox* CheckBoxACADvkPreferVbaMacro;

    QPointer<QWidget> TabSheetICAD;
    QCheckBox* CheckBoxICADvkLock;
    QCheckBox* CheckBoxIcadUseDXF;
    QCheckBox* CheckBoxIcadOnlyTFW;
    QLineEdit* EditvkIcadClassString;

    QPointer<QWidget> TabSheetDCAD;
    QCheckBox* CheckBoxDCADvkLock;
    QCheckBox* CheckBoxDCADEx17DisableMacros;

    QPointer<QWidget> TabSheetTCAD;
    QCheckBox* CheckBoxTCADvkLock;

    QCheckBox* CheckBoxUseAutoSettings;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Anuluj

    void reject() override; // Cancel and Escape

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One CAD kind's sheet: the kind and sub-version whose key it edits and its controls (those
    // a sheet lacks are null).
    struct Sheet
    {
        QPointer<QWidget>* page;
        int kind;
        int subVersion;
        QRadioButton* useOle = nullptr;
        QRadioButton* useDde = nullptr;
        QCheckBox* lock = nullptr;
        QCheckBox* useVba = nullptr;
        QCheckBox* preferVba = nullptr;
        QCheckBox* createOle = nullptr;
    };

    QWidget* addSheet(QPointer<QWidget>& page, const char* name, const QString& caption);
    void buildMainSheet();
    void buildSheets();
    // Runs `use` with the stored settings of each sheet there is loaded (its kind and
    // sub-version set), or once with null and the general values when there is none; the
    // command line's switches count for none of them and the running kind is back afterwards.
    void withStoredSettings(const std::function<void(const Sheet*)>& use);
    void fillSheet(const Sheet& sheet);
    void storeSheet(const Sheet& sheet);

    void FormShow();
    void BitBtn1Click();
    void OptionClick();
    void ListBoxCadsClick();
    void movePreferred(int step);
    void connectOptions();

    std::vector<Sheet> m_sheets; // in the order the settings are read and written
};
