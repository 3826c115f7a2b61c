#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class TValEdit;

// The option controls a configuration stores. Most stand on the sheets of the options page
// control ("Konfiguracja", "MicroStation", "AutoCAD"); the reference files and the work
// coordinates have sheets that the main window shows on tabs of their own. Each control's
// objectName is its component name: the configuration files key their states by it.
class ConfigOptions : public QWidget
{
    Q_OBJECT
public:
    explicit ConfigOptions(QWidget* parent = nullptr);

    // The 68 controls a configuration stores, in their stored order (CheckBoxAllowMultiFiles
    // twice, as the files have always been written).
    const QList<QObject*>& ConfigOptionControls() const { return m_stored; }
    // The controls compared to tell a changed configuration: all but the work coordinates and
    // the decimal separator, which are compared on their own.
    QList<QObject*> ComparedControls() const;
    // The eight work-coordinate controls.
    QList<QObject*> WorkCoordinateControls() const;
    // True while the work-coordinate controls hold the built-in defaults.
    bool WorkCoordinatesAtDefaults() const;

    QTabWidget* sheets() const { return m_sheets; }
    QWidget* referenceFilesSheet() const { return m_referenceFilesSheet; }
    QWidget* workCoordinatesSheet() const { return m_workCoordinatesSheet; }

    TValEdit* ValEditDefScale;
    QLineEdit* EditObjDefFile;
    QLineEdit* EditResFolder;
    QCheckBox* CheckBoxAutoFirstElm;
    QCheckBox* CheckBoxCreateLayers;
    QLineEdit* EditLayerNameScheme;
    QCheckBox* CheckBoxSetLScale;
    TValEdit* ValEditLScale;
    QCheckBox* CheckBoxSetGlobalLScale;
    TValEdit* ValEditGlobalLScale;
    TValEdit* ValEditTextRescale;
    TValEdit* ValEditSymbRescale;
    QCheckBox* CheckBoxGlobalRescale;
    TValEdit* ValEditGlobalRescale;
    QCheckBox* CheckBoxGroup;
    QCheckBox* CheckBoxInteliGroup;
    QCheckBox* CheckBoxAttrib;
    QCheckBox* CheckBoxBTver1;
    QCheckBox* CheckBoxRot90;
    QCheckBox* CheckBoxDecimalSeparatorDot;
    QRadioButton* RadioButtonMultiSymbDefault;
    QRadioButton* RadioButtonMultiSymbOn;
    QRadioButton* RadioButtonMultiSymbOff;
    QRadioButton* RadioButtonMultiTextDefault;
    QRadioButton* RadioButtonMultiTextOn;
    QRadioButton* RadioButtonMultiTextOff;
    QCheckBox* CheckBoxSetLayer;
    QCheckBox* CheckBoxSetColor;
    QCheckBox* CheckBoxSetWeight;
    QCheckBox* CheckBoxSetLStyle;
    QCheckBox* CheckBoxAllowMultiFiles;
    QCheckBox* CheckBoxCreateNewFile;
    QCheckBox* CheckBoxAttachFiles;
    QCheckBox* CheckBoxAFDef;
    QCheckBox* CheckBoxAFAll;
    QCheckBox* CheckBoxAFSpec;
    QPlainTextEdit* MemoRefFiles;
    QLineEdit* EditCellLib;
    QPushButton* BitBtn1; // "Podłącz": attaches the cell library in MicroStation
    QLineEdit* EditLineLib;
    QLineEdit* EditSeed;
    QCheckBox* CheckBoxSetCellScaleAuto;
    TValEdit* ValEditCellResolution;
    QCheckBox* CheckBoxSetClassPrimary;
    QCheckBox* CheckBoxUstnEmbedLineStyles;
    QCheckBox* CheckBoxLevelDelSpaces;
    QCheckBox* CheckBoxLevelDelDia;
    QLineEdit* EditAcBlkFolder;
    QLineEdit* EditAcSHX;
    QLineEdit* EditAcTemplate;
    QCheckBox* CheckBoxAcUse3Dpoly;
    QCheckBox* CheckBoxAcLevelDelSpaces;
    QCheckBox* CheckBoxAcLevelDelDia;
    QCheckBox* CheckBoxAcadNoUseBlockAttr;
    QCheckBox* CheckBoxAcadGroupAsBlock;
    QCheckBox* CheckBoxAcColorByLayer;
    QCheckBox* CheckBoxAcWeightByLayer;
    QCheckBox* CheckBoxAcLStyleByLayer;
    QSpinBox* EditAcBlkRotBase;
    QLineEdit* EditNrLayer;
    QLineEdit* EditNrColor;
    QLineEdit* EditHLayer;
    QLineEdit* EditHColor;
    TValEdit* ValEditPtTH;
    QCheckBox* CheckBoxSetPtFont;
    QLineEdit* EditPtFont;
    QCheckBox* ChB3D;
    QCheckBox* CheckBoxSaveViewInCfg;

private:
    QList<QObject*> m_stored;
    QTabWidget* m_sheets = nullptr;
    QWidget* m_referenceFilesSheet = nullptr;
    QWidget* m_workCoordinatesSheet = nullptr;
};

// A sheet of options as wide as its widest row, scrolling only up and down.
void FitWidthOfSheet(QScrollArea* sheet);
