#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class TValEdit;

// The option controls a configuration stores, on their own sheets ("Opcje", "Pliki odn.",
// "MicroStation", "AutoCAD", "Współrzędne"). Each control's objectName is its component name:
// the configuration files key their states by it.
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
};
