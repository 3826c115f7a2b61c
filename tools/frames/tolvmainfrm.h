#pragma once

#include "tools/frames/framerun.h"

#include <QDialog>
#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TOvGrid;
class TValEdit;

// The frame generator: the list of map sheets and the sheet template (texts, lines, reference
// files, the frame's groups, sizes and margins, text constants), kept as a project (".tvq") or
// read from a template, and "Start", which frames every sheet in the CAD.
class TTolvMainFrm : public QDialog
{
    Q_OBJECT
public:
    // `programFolder` holds "_new.tv_" and "Cfg/Ramki" (a path of this machine).
    explicit TTolvMainFrm(const QString& programFolder, QWidget* parent = nullptr);
    ~TTolvMainFrm() override;

    // The CAD resource folder's "Dgn\" or "Dwg\": the last place reference files are looked for.
    QString TemplateFolder;

    void ReadFile(const QString& fileName);
    void ReadTemplate(const QString& fileName);
    // False when the file could not be written (the person was told).
    bool SaveFile(const QString& fileName);
    // Whether the caller may go on: unchanged, saved, or the changes given up.
    bool SaveProject();
    void Setactivefilepath(const QString& fileName);
    const QString& ProjectPath() const { return m_projectPath; }
    // The defaults project "_new.tv_".
    QString NewProjectPath() const;
    QString RamkiFolder() const;

    // The default scale's denominator, added to the list when it has no such item.
    void SetScale(const QString& denominator);

    // What "Start" draws, as the controls stand.
    FrameProject Project() const;

    // The 37 controls of a project, the 33 of a template.
    QList<QObject*> ProjectControls() const;
    QList<QObject*> TemplateControls() const;

    // Menu "Plik".
    void Nowy1Click();
    void Otwrz1Click();
    void Zapisz1Click();
    void Zapiszjako1Click();
    void Wczytajszablon1Click();
    // "Dodaj arkusz".
    void AddSheetAtPoint();
    void AddSheetsInArea();
    // Each designation in a row of its own after the last filled one.
    void AppendSheetNames(const QStringList& names);
    void AddStandardSheetAtPoint();
    void AddSheetOfArea(int heightMode); // 0 the area's height, 1 the default height
    void SetXYFromPoint();
    void SetAreaFromRectangle();
    // "Narzędzia".
    void DescribePointCoordinates();
    // Pop-ups of the texts and references tables.
    void AddTextByPick();
    void SetTextXYFromTwoPoints();
    void AddReferenceFiles();
    void AddActiveDrawing();
    void ReferencesToRelativePaths();
    void ReferencesToAbsolutePaths();
    // "Zapisz jako domyślne", "Wczytaj domyślne" of the text constants.
    void Button1Click();
    void Button2Click();
    // "Start".
    FrameRunReport BitBtn1Click();

    QTabWidget* PageControl1;
    TOvGrid* MLG;
    TOvGrid* OvGridFixTxt;
    TOvGrid* OvGridLines;
    TOvGrid* OvGridDwgIns;
    QComboBox* ComboBoxScale;
    QRadioButton* RadioButtonActiveFile;
    QRadioButton* RadioButtonMultiFiles;
    QLabel* LabelSeedFile;
    QLineEdit* EditSeedFile;
    QPushButton* ButtonSeedFile;
    QLineEdit* EditWorkDir;
    QPushButton* ButtonWorkDir;
    QCheckBox* CheckBoxMapRect;
    QLineEdit *EditLayerMapRect, *EditWeightMapRect, *EditColorMapRect, *EditStyleMapRect;
    QCheckBox* CheckBoxSheetRect;
    QLineEdit *EditLayerSheetRect, *EditWeightSheetRect, *EditColorSheetRect, *EditStyleSheetRect;
    QCheckBox* CheckBoxPlaceGrid;
    QLineEdit *EditLayerGrid, *EditWeightGrid, *EditColorGrid, *EditStyleGrid;
    QCheckBox* CheckBoxSzUS;
    QLineEdit *EditSzUSLayer, *EditSzUSWeight, *EditSzUSColor, *EditSzUSStyle;
    TValEdit *ValEditXSzUS, *ValEditYSzUS;
    TValEdit *ValEditWAH, *ValEditWAW;
    TValEdit *ValEditYLOfs, *ValEditXTOfs, *ValEditYROfs, *ValEditXBOfs;
    QCheckBox* CheckBoxDraw;
    QCheckBox* CheckBoxAttachRef;
    QCheckBox* CheckBoxCeateNewFiles;
    QPlainTextEdit* MemoTxtConst;
    QPlainTextEdit* MemoTmp;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* BitBtn1; // "Start"
    QPushButton* BitBtn2; // "Zamknij"
    QAction* Zawszenawierzchu1;
    QMenu* PopupSheets;
    QMenu* PopupTexts;
    QMenu* PopupLines;
    QMenu* PopupReferences;

    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildSheetsTab();
    QWidget* buildExtrasTab();
    QWidget* buildOptionsTab();
    QWidget* buildConstantsTab();
    void restoreHeaders();
    void applyDefaultConstants();
    void updateSeedControls();
    // Drops the window's topmost state for a dialog or a pick in the CAD, and restores it.
    void beginInteraction();
    void endInteraction();
    int scale() const;

    QMenuBar* m_menuBar = nullptr;
    QString m_programFolder;
    QString m_projectPath;
};
