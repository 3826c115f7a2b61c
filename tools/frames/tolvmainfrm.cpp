/*
 * Runs the frame generator's window: it builds the tables and fields, fills rows from picks in the
 * drawing, and hands a copy of the whole input to DrawFrames. A project is the stored state of the
 * controls that ProjectControls lists, so saving, loading and the test for changes all go through
 * that one list. New, Open and closing first ask SaveProject and stop when it answers false.
 * Whatever opens a dialogue or waits for a click stands between beginInteraction and
 * endInteraction, which share the window's top-most state.
 */
#include "tools/frames/tolvmainfrm.h"

#include "cadbridge/files/designfiles.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/readback/picktext.h"
#include "cadbridge/selection/pickrectangle.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/symbology/textsettings.h"
#include "common/appinifile.h"
#include "common/controlstates.h"
#include "common/dialogservice.h"
#include "common/numbers.h"
#include "common/ovgrid.h"
#include "common/paths.h"
#include "common/tokenizer.h"
#include "common/valedit.h"
#include "common/windowutils.h"
#include "platform/profilefile.h"
#include "tools/frames/frmform.h"
#include "tools/sheets/mapsheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

const QString kFrameToolTitle = QStringLiteral("Generator ramek 2.0");
const QString kDefaultConstants =
    QStringLiteral("firma1=XXXX,firma2=XXXX,kierownikpr=XXXXX,kierownikrob=XXXXX,geodetaupr=XXXXX");
const QString kProjectFilter = QStringLiteral("Projekty ramek (*.tvq)|*.tvq");

// Grids restored or compared by this window keep the form's own header rows; every other
// caller of the control states keeps the setting it had.
class FrameHeaderRowsKept
{
public:
    // The setting is global, so the guard remembers the value it found and puts it back at the end
    // of the scope, on early returns too. It must be alive while the control states are restored
    // or compared; a copy would put the value back a second time, hence the deleted copy
    // operations.
    FrameHeaderRowsKept()
        : m_before(RestoreGridHeaderRow)
    {
        RestoreGridHeaderRow = false;
    }
    ~FrameHeaderRowsKept() { RestoreGridHeaderRow = m_before; }
    FrameHeaderRowsKept(const FrameHeaderRowsKept&) = delete;
    FrameHeaderRowsKept& operator=(const FrameHeaderRowsKept&) = delete;

private:
    bool m_before;
};

// Makes a table with its titles and one empty row. The titles are also kept in the property
// "frameHeader", from which restoreHeaders puts them back after a file has been read. With row
// numbers the first column is fixed and holds the number, so the user's cells start at column 1;
// in the other tables they start at column 0.
TOvGrid* frameGrid(QWidget* parent, const char* name, const QStringList& header, bool rowNumbers)
{
    auto* grid = new TOvGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->gridModel().setColCount(int(header.size()));
    grid->gridModel().setRowCount(2);
    grid->gridModel().setNaglowek(header);
    grid->setProperty("frameHeader", header);
    grid->setRowIndexDisplay(rowNumbers);
    grid->setFixedCols(rowNumbers ? 1 : 0);
    grid->setRowCountChanging(true);
    grid->setEditing(true);
    return grid;
}

// The object name is more than a label: SaveProject finds a control's stored state by giving
// another control the same name. Changing a name here therefore cuts the control off from what
// existing projects and settings hold for it.
QLineEdit* frameEdit(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

TValEdit* frameValEdit(QWidget* parent, const char* name, double value)
{
    auto* edit = new TValEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValue(value);
    return edit;
}

QCheckBox* frameCheck(QWidget* parent, const char* name, const QString& caption, bool on)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    return box;
}

// The data rows of a grid (row 0 is its header), cells by column.
QList<QStringList> frameRows(const TOvGrid* grid)
{
    QList<QStringList> rows;
    const TOvGridModel& model = grid->gridModel();
    for (int row = 1; row < model.rowCount(); ++row)
        rows.append(model.rowCells(row));
    return rows;
}

QString frameNumber(double value, int decimals)
{
    return FloatToStrDec(decimals, value);
}

} // namespace

// The order of the steps matters. The four tables come first, because the tabs and the pop-up
// menus take them over; the tabs come before applyDefaultConstants, which needs the memo of
// constants; and buildMenus must have made the "Zawsze na wierzchu" item before endInteraction or
// changeEvent can ask it.
TTolvMainFrm::TTolvMainFrm(const QString& programFolder, QWidget* parent)
    : QDialog(parent)
    , m_programFolder(IncludeTrailingPathDelimiter(programFolder))
{
    setObjectName(QStringLiteral("TolvMainFrm"));
    setWindowTitle(kFrameToolTitle);
    MakeModalToOwner(this);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Code elsewhere addresses these cells by number: 1 designation or name, 2 and 3 the corner, 4
    // and 5 the size, 6 to 9 the margins, 10 the scale, 11 the file, 12 the sheet's constants.
    // Moving a title means changing those numbers as well, and the 13 in ReadFile when the count
    // changes.
    MLG = frameGrid(this, "MLG",
                    {QStringLiteral("t    L.p."), QStringLiteral("t   lNr sekcji lub \"nazwa\""),
                     QStringLiteral("f2r  X dolny obszaru"), QStringLiteral("f2r  Y lewy obszaru"),
                     QStringLiteral("f0r  Wysokość"), QStringLiteral("f0r  Szerokość"),
                     QStringLiteral("f0r  Lewy odstęp"), QStringLiteral("f0r  Prawy odstęp"),
                     QStringLiteral("f0r  Dolny odstęp"), QStringLiteral("f0r  Górny odstęp"),
                     QStringLiteral("f0r  Skala 1:"), QStringLiteral("t    Plik"),
                     QStringLiteral("t   lStałe tekstowe")},
                    true);
    // ReadFrmForm delivers rows of these 12 cells and AddTextByPick the first eight of them, both
    // in this order.
    OvGridFixTxt = frameGrid(this, "OvGridFixTxt",
                             {QStringLiteral("t   lTekst"), QStringLiteral("f1r  x [mm]"),
                              QStringLiteral("f1r  y [mm]"), QStringLiteral("t    Względem"),
                              QStringLiteral("f1r  Wys. [mm]"), QStringLiteral("f1r  Szer. [mm]"),
                              QStringLiteral("t    Wyrównanie"), QStringLiteral("f4r  Obrót"),
                              QStringLiteral("t   lWarstwa"), QStringLiteral("t    Grubość"),
                              QStringLiteral("t    Kolor"), QStringLiteral("t   lCzcionka")},
                             false);
    OvGridLines = frameGrid(this, "OvGridLines",
                            {QStringLiteral("f1r  x1 [mm]"), QStringLiteral("f1r  y1 [mm]"),
                             QStringLiteral("f1r  x2 [mm]"), QStringLiteral("f1r  y2 [mm]"),
                             QStringLiteral("t   lWarstwa"), QStringLiteral("t    Grubość"),
                             QStringLiteral("t    Kolor"), QStringLiteral("t   lStyl")},
                            false);
    OvGridDwgIns = frameGrid(this, "OvGridDwgIns",
                             {QStringLiteral("t    Plik"), QStringLiteral("t    Skala"),
                              QStringLiteral("t    X przesunięcie"), QStringLiteral("t    Y przesunięcie"),
                              QStringLiteral("t    Przytnij (T/N)"), QStringLiteral("t    Połącz (T/N)")},
                             false);
    // Wide enough for the titles and the usual values.
    const QList<QPair<TOvGrid*, QList<int>>> widths{
        {MLG, {40, 140, 120, 120, 80, 85, 85, 90, 90, 90, 70, 110, 180}},
        {OvGridFixTxt, {240, 70, 70, 80, 80, 80, 95, 60, 90, 70, 60, 90}},
        {OvGridLines, {80, 80, 80, 80, 120, 80, 80, 120}},
        {OvGridDwgIns, {300, 80, 130, 130, 120, 110}}};
    // The lists hold one width for each column, in the order of the titles.
    for (const auto& [grid, columns] : widths)
        for (int i = 0; i < columns.size(); ++i)
            grid->gridModel().setColWidth(i, columns[i]);
    PageControl1->addTab(buildSheetsTab(), QStringLiteral("Lista arkuszy"));
    PageControl1->addTab(OvGridFixTxt, QStringLiteral("Napisy"));
    PageControl1->addTab(OvGridLines, QStringLiteral("Linie"));
    PageControl1->addTab(OvGridDwgIns, QStringLiteral("Pliki odn."));
    PageControl1->addTab(buildExtrasTab(), QStringLiteral("Elementy dodatkowe"));
    PageControl1->addTab(buildOptionsTab(), QStringLiteral("Opcje"));
    PageControl1->addTab(buildConstantsTab(), QStringLiteral("Stałe tekstowe"));
    buildMenus();
    layout->setMenuBar(m_menuBar);
    layout->addWidget(PageControl1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Start"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Zamknij"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // QDialog turns a close into reject, so the button needs no question about unsaved changes of
    // its own.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    MemoTmp = new QPlainTextEdit(this);
    MemoTmp->setObjectName(QStringLiteral("MemoTmp"));
    MemoTmp->hide();
    resize(980, 560);
    Setactivefilepath(QString());
    // The text constants come from the settings file, else the five placeholders of a firm.
    applyDefaultConstants();
}

TTolvMainFrm::~TTolvMainFrm() = default;

// This file plays the part of the untouched project. Nowy1Click loads it, SaveProject compares an
// untitled project with it, and the import of a form starts from its settings.
QString TTolvMainFrm::NewProjectPath() const
{
    return m_programFolder + QStringLiteral("_new.tv_");
}

QString TTolvMainFrm::RamkiFolder() const
{
    return m_programFolder + QStringLiteral("Cfg/Ramki");
}

// Builds the page of the sheet list together with what governs the output: scale, one drawing or a
// file for each sheet, seed file and work folder. MLG must exist already, since the page takes it
// into its layout.
QWidget* TTolvMainFrm::buildSheetsTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MLG, 1);
    auto* row = new QGridLayout;
    row->addWidget(new QLabel(QStringLiteral("Domyślna skala mapy: 1:"), page), 0, 0);
    ComboBoxScale = new QComboBox(page);
    ComboBoxScale->setObjectName(QStringLiteral("ComboBoxScale"));
    ComboBoxScale->addItems({QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("2000"),
                             QStringLiteral("5000"), QStringLiteral("10000")});
    // This has to follow addItems: SetScale then finds "1000" in the list and selects it, where on
    // an empty list it would add a second entry of that text.
    SetScale(QStringLiteral("1000"));
    row->addWidget(ComboBoxScale, 0, 1);
    RadioButtonActiveFile = new QRadioButton(QStringLiteral("Kreśl na bieżącym rysunku"), page);
    RadioButtonActiveFile->setObjectName(QStringLiteral("RadioButtonActiveFile"));
    RadioButtonActiveFile->setChecked(true);
    RadioButtonMultiFiles =
        new QRadioButton(QStringLiteral("Twórz nowe pliki, osobno dla każdego arkusza"), page);
    RadioButtonMultiFiles->setObjectName(QStringLiteral("RadioButtonMultiFiles"));
    row->addWidget(RadioButtonActiveFile, 1, 0, 1, 2);
    row->addWidget(RadioButtonMultiFiles, 1, 2, 1, 2);
    LabelSeedFile = new QLabel(QStringLiteral("Plik prototypowy:"), page);
    EditSeedFile = frameEdit(page, "EditSeedFile");
    ButtonSeedFile = new QPushButton(QStringLiteral("..."), page);
    row->addWidget(LabelSeedFile, 2, 0);
    row->addWidget(EditSeedFile, 2, 1, 1, 2);
    row->addWidget(ButtonSeedFile, 2, 3);
    row->addWidget(new QLabel(QStringLiteral("Folder roboczy:"), page), 3, 0);
    EditWorkDir = frameEdit(page, "EditWorkDir");
    ButtonWorkDir = new QPushButton(QStringLiteral("..."), page);
    row->addWidget(EditWorkDir, 3, 1, 1, 2);
    row->addWidget(ButtonWorkDir, 3, 3);
    row->setColumnStretch(2, 1);
    layout->addLayout(row);
    // One connection is enough for both buttons. They have the same parent and exclude each other,
    // so choosing either one toggles this one.
    connect(RadioButtonMultiFiles, &QRadioButton::toggled, this, [this] { updateSeedControls(); });
    connect(ButtonSeedFile, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Wybierz plik prototypowy...");
        // The filter follows the CAD program in use: MicroStation gets DGN and RDL, the others
        // DWG. Giving up the dialogue leaves the field as it was.
        request.filter = vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn
                             ? QStringLiteral("DGN|*.dgn|RDL|*.rdl|Wszystkie pliki (*.*)|*.*")
                             : QStringLiteral("DWG|*.dwg|Wszystkie pliki (*.*)|*.*");
        request.fileName = EditSeedFile->text();
        beginInteraction();
        const FileDialogResult result = DialogService::current().chooseFile(request);
        endInteraction();
        if (result.accepted && !result.files.isEmpty())
            EditSeedFile->setText(result.files.first());
    });
    connect(ButtonWorkDir, &QPushButton::clicked, this, [this] {
        beginInteraction();
        const auto folder = DialogService::current().chooseFolder(
            {QStringLiteral("Folder roboczy"), EditWorkDir->text(), true});
        endInteraction();
        if (folder)
            EditWorkDir->setText(*folder);
    });
    // No toggled signal has come from the second button so far, so the seed controls get their
    // first state from this call.
    updateSeedControls();
    return page;
}

QWidget* TTolvMainFrm::buildExtrasTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    const QStringList captions{QStringLiteral("Warstwa/poziom"), QStringLiteral("Grubość"),
                               QStringLiteral("Kolor"), QStringLiteral("Styl")};
    for (int i = 0; i < captions.size(); ++i)
        layout->addWidget(new QLabel(captions[i], page), 0, i + 1);
    int row = 1;
    // Puts one element on one row, its switch in column 0 and its four properties in columns 1 to
    // 4 below the captions. The row counter is captured by reference and moves on with each call,
    // so the order of the calls is the order on the page.
    const auto group = [&](QCheckBox* box, QLineEdit* layer, QLineEdit* weight, QLineEdit* color,
                           QLineEdit* style) {
        layout->addWidget(box, row, 0);
        layout->addWidget(layer, row, 1);
        layout->addWidget(weight, row, 2);
        layout->addWidget(color, row, 3);
        layout->addWidget(style, row, 4);
        ++row;
    };
    CheckBoxMapRect = frameCheck(page, "CheckBoxMapRect", QStringLiteral("Ramka obszaru mapy"), true);
    EditLayerMapRect = frameEdit(page, "EditLayerMapRect");
    EditWeightMapRect = frameEdit(page, "EditWeightMapRect", QStringLiteral("0"));
    EditColorMapRect = frameEdit(page, "EditColorMapRect", QStringLiteral("0"));
    EditStyleMapRect = frameEdit(page, "EditStyleMapRect", QStringLiteral("0"));
    group(CheckBoxMapRect, EditLayerMapRect, EditWeightMapRect, EditColorMapRect, EditStyleMapRect);
    CheckBoxSheetRect = frameCheck(page, "CheckBoxSheetRect", QStringLiteral("Ramka arkusza"), true);
    EditLayerSheetRect = frameEdit(page, "EditLayerSheetRect");
    EditWeightSheetRect = frameEdit(page, "EditWeightSheetRect", QStringLiteral("0"));
    EditColorSheetRect = frameEdit(page, "EditColorSheetRect", QStringLiteral("0"));
    EditStyleSheetRect = frameEdit(page, "EditStyleSheetRect", QStringLiteral("0"));
    group(CheckBoxSheetRect, EditLayerSheetRect, EditWeightSheetRect, EditColorSheetRect, EditStyleSheetRect);
    CheckBoxPlaceGrid = frameCheck(page, "CheckBoxPlaceGrid", QStringLiteral("Siatka krzyży"), false);
    EditLayerGrid = frameEdit(page, "EditLayerGrid");
    EditWeightGrid = frameEdit(page, "EditWeightGrid", QStringLiteral("0"));
    EditColorGrid = frameEdit(page, "EditColorGrid", QStringLiteral("0"));
    EditStyleGrid = frameEdit(page, "EditStyleGrid", QStringLiteral("0"));
    group(CheckBoxPlaceGrid, EditLayerGrid, EditWeightGrid, EditColorGrid, EditStyleGrid);
    CheckBoxSzUS = frameCheck(page, "CheckBoxSzUS", QStringLiteral("Szkic układu sekcji"), true);
    EditSzUSLayer = frameEdit(page, "EditSzUSLayer");
    EditSzUSWeight = frameEdit(page, "EditSzUSWeight", QStringLiteral("0"));
    EditSzUSColor = frameEdit(page, "EditSzUSColor", QStringLiteral("0"));
    EditSzUSStyle = frameEdit(page, "EditSzUSStyle", QStringLiteral("0"));
    group(CheckBoxSzUS, EditSzUSLayer, EditSzUSWeight, EditSzUSColor, EditSzUSStyle);
    auto* place = new QHBoxLayout;
    place->addWidget(new QLabel(QStringLiteral("Położenie szkicu względem narożnika LD [mm]:  x"), page));
    ValEditXSzUS = frameValEdit(page, "ValEditXSzUS", -20);
    place->addWidget(ValEditXSzUS);
    place->addWidget(new QLabel(QStringLiteral("y"), page));
    ValEditYSzUS = frameValEdit(page, "ValEditYSzUS", 400);
    place->addWidget(ValEditYSzUS);
    place->addStretch();
    // The counter moves on here too, so that the stretch below falls on the empty row after the
    // last one and pushes the contents up.
    layout->addLayout(place, row++, 0, 1, 5);
    layout->setRowStretch(row, 1);
    return page;
}

QWidget* TTolvMainFrm::buildOptionsTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    const auto number = [&](int row, int column, const QString& caption, TValEdit* edit) {
        layout->addWidget(new QLabel(caption, page), row, column);
        layout->addWidget(edit, row, column + 1);
    };
    auto* sizes = new QLabel(QStringLiteral("Domyślne wymiary obszaru mapy i odstępy ramki arkusza [mm]"), page);
    layout->addWidget(sizes, 0, 0, 1, 4);
    // The starting values repeat those of FrameDefaults: 500 by 800 mm, with margins of 20 left,
    // 29 top, 21 right and 65 bottom. Project later passes on whatever the fields hold, so a
    // change in one place does not reach the other.
    ValEditWAH = frameValEdit(page, "ValEditWAH", 500);
    ValEditWAW = frameValEdit(page, "ValEditWAW", 800);
    ValEditYLOfs = frameValEdit(page, "ValEditYLOfs", 20);
    ValEditXTOfs = frameValEdit(page, "ValEditXTOfs", 29);
    ValEditYROfs = frameValEdit(page, "ValEditYROfs", 21);
    ValEditXBOfs = frameValEdit(page, "ValEditXBOfs", 65);
    number(1, 0, QStringLiteral("Wysokość:"), ValEditWAH);
    number(1, 2, QStringLiteral("Szerokość:"), ValEditWAW);
    number(2, 0, QStringLiteral("Lewy odstęp:"), ValEditYLOfs);
    number(2, 2, QStringLiteral("Górny odstęp:"), ValEditXTOfs);
    number(3, 0, QStringLiteral("Prawy odstęp:"), ValEditYROfs);
    number(3, 2, QStringLiteral("Dolny odstęp:"), ValEditXBOfs);
    CheckBoxDraw = frameCheck(page, "CheckBoxDraw", QStringLiteral("Kreśl"), true);
    CheckBoxAttachRef = frameCheck(page, "CheckBoxAttachRef", QStringLiteral("Podłączaj pliki odniesienia"), true);
    CheckBoxCeateNewFiles = frameCheck(page, "CheckBoxCeateNewFiles", QStringLiteral("Twórz nowe pliki"), true);
    layout->addWidget(CheckBoxDraw, 4, 0, 1, 4);
    layout->addWidget(CheckBoxAttachRef, 5, 0, 1, 4);
    layout->addWidget(CheckBoxCeateNewFiles, 6, 0, 1, 4);
    layout->setRowStretch(7, 1);
    layout->setColumnStretch(4, 1);
    return page;
}

QWidget* TTolvMainFrm::buildConstantsTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Stałe tekstowe (nazwa=wartość, w tekstach: $nazwa):"), page));
    MemoTxtConst = new QPlainTextEdit(page);
    MemoTxtConst->setObjectName(QStringLiteral("MemoTxtConst"));
    layout->addWidget(MemoTxtConst, 1);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Zapisz jako domyślne"), page);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Wczytaj domyślne"), page);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TTolvMainFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTolvMainFrm::Button2Click);
    return page;
}

// Builds the menu bar and the pop-ups of the tables. It runs after the tabs because the pop-ups
// belong to the tables, and it leaves the bar in m_menuBar for the constructor to place.
void TTolvMainFrm::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The handler may be a method of the window or a lambda. The window is the context of the
    // connection, so a lambda is no longer called once the window is gone.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("Plik"));
    file->setObjectName(QStringLiteral("Plik1"));
    item(file, "Nowy1", QStringLiteral("Nowy..."), &TTolvMainFrm::Nowy1Click);
    item(file, "Otwrz1", QStringLiteral("Otwórz..."), &TTolvMainFrm::Otwrz1Click);
    item(file, "Zapisz1", QStringLiteral("Zapisz"), &TTolvMainFrm::Zapisz1Click);
    item(file, "Zapiszjako1", QStringLiteral("Zapisz jako..."), &TTolvMainFrm::Zapiszjako1Click);
    file->addSeparator();
    item(file, "Wczytajszablon1", QStringLiteral("Wczytaj szablon..."), &TTolvMainFrm::Wczytajszablon1Click);
    file->addSeparator();
    item(file, "Koniec1", QStringLiteral("Koniec"), &QDialog::close);

    QMenu* add = bar->addMenu(QStringLiteral("Dodaj arkusz"));
    add->setObjectName(QStringLiteral("Dodajarkusz1"));
    item(add, "Dodajsekcj1", QStringLiteral("Dodaj sekcję przez kliknięcie punktu"), &TTolvMainFrm::AddSheetAtPoint);
    item(add, "Dodajkilkasekcji1", QStringLiteral("Dodaj kilka sekcji przez kliknięcie obszaru"),
         &TTolvMainFrm::AddSheetsInArea);
    item(add, "Dodajarkuszstandard1",
         QStringLiteral("Dodaj arkusz jednostkowy o standardowych wymiarach przez kliknięcie punktu"),
         &TTolvMainFrm::AddStandardSheetAtPoint);
    item(add, "Dodajarkuszobszar1", QStringLiteral("Dodaj arkusz jednostkowy przez kliknięcie obszaru"),
         [this] { AddSheetOfArea(0); });
    item(add, "Dodajarkuszobszarwys1",
         QStringLiteral("Dodaj arkusz jednostkowy przez kliknięcie obszaru (ustalona wysokość)"),
         [this] { AddSheetOfArea(1); });

    QMenu* tools = bar->addMenu(QStringLiteral("Narzędzia"));
    tools->setObjectName(QStringLiteral("Narzdzia1"));
    item(tools, "Opiszwsprzdne1", QStringLiteral("Opisz współrzędne klikniętego punktu"),
         &TTolvMainFrm::DescribePointCoordinates);

    QMenu* view = bar->addMenu(QStringLiteral("Widok"));
    view->setObjectName(QStringLiteral("Widok1"));
    Zawszenawierzchu1 = view->addAction(QStringLiteral("Zawsze na wierzchu"));
    Zawszenawierzchu1->setObjectName(QStringLiteral("Zawszenawierzchu1"));
    Zawszenawierzchu1->setCheckable(true);
    // Checked before the signal is connected, so building the menu does not call SetTopMost. The
    // window is put on top when changeEvent sees it become active.
    Zawszenawierzchu1->setChecked(true);
    connect(Zawszenawierzchu1, &QAction::toggled, this, [this](bool on) { SetTopMost(this, on); });

    // The pop-ups of the four tables.
    const auto popup = [this, &item](TOvGrid* grid, const char* name) {
        auto* menu = new QMenu(grid);
        menu->setObjectName(QString::fromLatin1(name));
        QAction* insert = item(menu, "", QStringLiteral("Wstaw wiersz"), [grid] { grid->gridModel().InsRow(); });
        insert->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
        QAction* remove = item(menu, "", QStringLiteral("Kasuj wiersz"), [grid] { grid->gridModel().DelRow(); });
        remove->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        menu->addSeparator();
        item(menu, "", QStringLiteral("Import CSV"), [this, grid] {
            beginInteraction();
            grid->ImportDlg();
            endInteraction();
        });
        item(menu, "", QStringLiteral("Eksport CSV"), [this, grid] {
            beginInteraction();
            grid->ExportDlg(true, true);
            endInteraction();
        });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports the position in the coordinates of its viewport, so it is the
        // viewport that maps it to the screen. Mapping through the grid would shift the menu by
        // the frame and the headers.
        connect(grid, &QWidget::customContextMenuRequested, menu,
                [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
        return menu;
    };
    PopupSheets = popup(MLG, "PopupMenuMLG");
    PopupSheets->addSeparator();
    item(PopupSheets, "UstawXY1", QStringLiteral("Ustaw XY przez kliknięcie na mapie"), &TTolvMainFrm::SetXYFromPoint);
    item(PopupSheets, "Ustawobszar1", QStringLiteral("Ustaw obszar przez kliknięcie na mapie"),
         &TTolvMainFrm::SetAreaFromRectangle);
    PopupTexts = popup(OvGridFixTxt, "PopupMenuTexts");
    PopupTexts->addSeparator();
    item(PopupTexts, "Dodajtekst1", QStringLiteral("Dodaj tekst przez wskazanie"), &TTolvMainFrm::AddTextByPick);
    item(PopupTexts, "UstawXYtekstu1", QStringLiteral("Ustaw XY na podstawie dwóch kliknięć na mapie"),
         &TTolvMainFrm::SetTextXYFromTwoPoints);
    PopupLines = popup(OvGridLines, "PopupMenuLines");
    PopupReferences = popup(OvGridDwgIns, "PopupMenuRefs");
    PopupReferences->addSeparator();
    item(PopupReferences, "Dodajpliki1", QStringLiteral("Dodaj pliki..."), &TTolvMainFrm::AddReferenceFiles);
    item(PopupReferences, "Dodajbiecy1", QStringLiteral("Dodaj bieżący rysunek"), &TTolvMainFrm::AddActiveDrawing);
    item(PopupReferences, "Zamienwzgledne1", QStringLiteral("Zamień na ścieżki względne"),
         &TTolvMainFrm::ReferencesToRelativePaths);
    item(PopupReferences, "Zamienbezwzgledne1", QStringLiteral("Zamień na ścieżki bezwzględne"),
         &TTolvMainFrm::ReferencesToAbsolutePaths);
    m_menuBar = bar;
}

// Puts the form's own titles back after a file has been read into the tables. A stored table may
// have had fewer columns, so the missing ones are added before the titles are set; extra columns
// are not removed here, and ReadFile cuts the sheet list to size itself.
void TTolvMainFrm::restoreHeaders()
{
    for (TOvGrid* grid : {MLG, OvGridFixTxt, OvGridLines, OvGridDwgIns}) {
        const QStringList header = grid->property("frameHeader").toStringList();
        if (grid->gridModel().colCount() < header.size())
            grid->gridModel().setColCount(int(header.size()));
        grid->gridModel().setNaglowek(header);
    }
}

// The seed file matters when each sheet gets a file of its own, so its controls are grey in the
// other mode. ReadFile and ReadTemplate call this after restoring the radio buttons.
void TTolvMainFrm::updateSeedControls()
{
    const bool multi = RadioButtonMultiFiles->isChecked();
    LabelSeedFile->setEnabled(multi);
    EditSeedFile->setEnabled(multi);
    ButtonSeedFile->setEnabled(multi);
}

// Takes the window off the top so that it does not cover the dialogue or the drawing the user has
// to click in. Each call needs its endInteraction, also when the user gives up; that is why the
// callers look at the result after endInteraction and not before.
void TTolvMainFrm::beginInteraction()
{
    SetTopMost(this, false);
}

// Goes back to the state of the menu item, not to the one before beginInteraction, and brings the
// window to the front, since a click in the drawing has taken the focus away.
void TTolvMainFrm::endInteraction()
{
    SetTopMost(this, Zawszenawierzchu1->isChecked());
    raise();
    activateWindow();
}

// Sets the window on top again when it becomes active, as long as the menu item is checked. Other
// events just pass to QDialog.
void TTolvMainFrm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Zawszenawierzchu1->isChecked())
        SetTopMost(this, true);
    QDialog::changeEvent(event);
}

// Closing by the title bar, "Zamknij", "Koniec" and Esc all end here: a changed project is
// saved or given up first, and Cancel keeps the window open.
void TTolvMainFrm::reject()
{
    // When SaveProject answers false the dialogue stays visible, and QDialog then ignores the
    // close event that led here.
    if (SaveProject())
        QDialog::reject();
}

// Lists what makes up a project. SaveFile writes these controls, ReadFile restores them and
// SaveProject compares them, so a new control added here takes part in all three. The default
// scale and the three switches at the foot of the options page are not listed: opening a project
// leaves them as they are.
QList<QObject*> TTolvMainFrm::ProjectControls() const
{
    return {MLG,
            EditSeedFile,
            RadioButtonMultiFiles,
            RadioButtonActiveFile,
            EditWorkDir,
            CheckBoxMapRect,
            EditLayerMapRect,
            EditWeightMapRect,
            EditColorMapRect,
            EditStyleMapRect,
            CheckBoxSheetRect,
            EditLayerSheetRect,
            EditWeightSheetRect,
            EditColorSheetRect,
            EditStyleSheetRect,
            CheckBoxPlaceGrid,
            EditLayerGrid,
            EditWeightGrid,
            EditColorGrid,
            EditStyleGrid,
            CheckBoxSzUS,
            ValEditXSzUS,
            ValEditYSzUS,
            EditSzUSLayer,
            EditSzUSWeight,
            EditSzUSColor,
            EditSzUSStyle,
            OvGridFixTxt,
            OvGridLines,
            OvGridDwgIns,
            ValEditWAH,
            ValEditWAW,
            ValEditYLOfs,
            ValEditXTOfs,
            ValEditYROfs,
            ValEditXBOfs,
            MemoTxtConst};
}

// A template brings the look of a frame and not the job at hand, so the sheet list, seed file,
// work folder and constants are taken out. The choice between one drawing and a file for each
// sheet stays in and does come from the template.
QList<QObject*> TTolvMainFrm::TemplateControls() const
{
    QList<QObject*> controls = ProjectControls();
    for (QObject* own : QList<QObject*>{MLG, EditSeedFile, EditWorkDir, MemoTxtConst})
        controls.removeOne(own);
    return controls;
}

// Fills the memo when it is blank and otherwise leaves it alone, so a caller who wants the
// defaults again must clear it first, as Button2Click does. The stored defaults are tried first,
// then the built-in list.
void TTolvMainFrm::applyDefaultConstants()
{
    if (!MemoTxtConst->toPlainText().trimmed().isEmpty())
        return;
    const bool opened = OpenAppIni();
    if (AppIni())
        RestoreControlState(*AppIni(), MemoTxtConst);
    // The settings file is closed here just when this call opened it; one that was open before
    // stays open for whoever opened it.
    if (opened)
        CloseAppIni();
    // The built-in list is written with commas and the memo holds one constant a line, so it is
    // split: the first line becomes "firma1=XXXX".
    if (MemoTxtConst->toPlainText().trimmed().isEmpty())
        MemoTxtConst->setPlainText(kDefaultConstants.split(u',').join(u'\n'));
}

// Loads a project into the window but does not make it the current one; the caller does that with
// Setactivefilepath. When the file is not there, the controls keep their values and just the
// constants go back to the defaults.
void TTolvMainFrm::ReadFile(const QString& fileName)
{
    // Cleared first so that a project without stored constants ends with the defaults and not with
    // those of the project before it.
    MemoTxtConst->clear();
    if (QFileInfo::exists(LocalPath(fileName))) {
        const FrameHeaderRowsKept headers;
        const platform::ProfileFile ini(LocalPath(fileName));
        RestoreControlStates(ini, ProjectControls());
    }
    // The sheet list keeps its 13 columns and every table the form's titles, whatever the file said.
    MLG->gridModel().setColCount(13);
    restoreHeaders();
    updateSeedControls();
    applyDefaultConstants();
}

// Restores the template's share of the controls. A file that is not there changes nothing. The
// sheet list and the constants are outside that share, so unlike ReadFile this neither clears the
// memo nor sets the number of sheet columns.
void TTolvMainFrm::ReadTemplate(const QString& fileName)
{
    if (!QFileInfo::exists(LocalPath(fileName)))
        return;
    const FrameHeaderRowsKept headers;
    const platform::ProfileFile ini(LocalPath(fileName));
    RestoreControlStates(ini, TemplateControls());
    restoreHeaders();
    updateSeedControls();
}

bool TTolvMainFrm::SaveFile(const QString& fileName)
{
    // Written whole beside the project and put in its place: a failed save keeps the old one.
    const QString target = LocalPath(fileName);
    const QString partial = target + QStringLiteral(".zapis");
    // A remainder of an earlier save is removed first, so that nothing from it can mix with the
    // states written now.
    QFile::remove(partial);
    bool written = false;
    {
        // The inner block ends the life of the ProfileFile before the rename, so the file is no
        // longer in its hands when it changes its name.
        platform::ProfileFile ini(partial);
        written = SaveControlStates(ini, ProjectControls());
    }
    if (written)
        written = std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) == 0;
    if (!written) {
        QFile::remove(partial);
        DialogService::current().showMessage(
            {QStringLiteral("Nie udało się zapisać projektu ") + fileName, MsgDlgType::Error, mbOK});
    }
    return written;
}

// Answers whether the caller may go on: true when nothing changed, when the user gave the changes
// up or when they were saved; false on Cancel, on a dialogue given up or on a failed save. Callers
// must stop on false, or they would overwrite or close what the user wanted to keep.
bool TTolvMainFrm::SaveProject()
{
    // A project with a path is compared with its own file, an untitled one with the file of the
    // new project. Without that file there is nothing to compare with, and the caller goes on
    // without a question.
    const QString reference = m_projectPath.isEmpty() ? NewProjectPath() : m_projectPath;
    if (!QFileInfo::exists(LocalPath(reference)))
        return true;
    bool unchanged = false;
    {
        const FrameHeaderRowsKept headers;
        const platform::ProfileFile ini(LocalPath(reference));
        unchanged = ControlStatesUnchanged(ini, ProjectControls());
        // The memo of constants counts too: its change alone is a change of the project.
        QPlainTextEdit stored;
        // The stored text is read into a second memo, never shown, that bears the name of the real
        // one, so the real one keeps what the user typed.
        stored.setObjectName(MemoTxtConst->objectName());
        RestoreControlState(ini, &stored);
        // When the new project's file stores no constants, the memo was filled by
        // applyDefaultConstants. It would then differ from the empty stored text without any edit,
        // so the comparison is left out in this case.
        const bool defaultsProject = m_projectPath.isEmpty() && !IsControlStateSaved(ini, MemoTxtConst);
        if (!defaultsProject && stored.toPlainText() != MemoTxtConst->toPlainText())
            unchanged = false;
    }
    if (unchanged)
        return true;
    const int answer = DialogService::current().showMessage(
        {QStringLiteral("Nie zapisano zmian w projekcie. Czy chcesz zapisać zmiany?"),
         MsgDlgType::Warning, mbYesNoCancel});
    if (answer == mrNo)
        return true;
    // Whatever is neither yes nor no counts as Cancel, including a message closed without an
    // answer.
    if (answer != mrYes)
        return false;
    if (!m_projectPath.isEmpty())
        return SaveFile(m_projectPath);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filter = kProjectFilter;
    request.defaultExt = QStringLiteral("tvq");
    request.overwritePrompt = true;
    beginInteraction();
    const FileDialogResult result = DialogService::current().chooseFile(request);
    endInteraction();
    if (!result.accepted || result.files.isEmpty())
        return false;
    if (!SaveFile(result.files.first()))
        return false;
    // The path is taken over after the save has worked, so a failed save leaves the project
    // untitled.
    Setactivefilepath(result.files.first());
    return true;
}

void TTolvMainFrm::Setactivefilepath(const QString& fileName)
{
    m_projectPath = fileName;
    setWindowTitle(fileName.isEmpty() ? kFrameToolTitle
                                      : kFrameToolTitle + QStringLiteral(" [") + ExtractFileName(fileName) + u']');
}

// The path is cleared even when there is no file of the new project to load. From then on Save
// asks for a name, so the previous project's file is not overwritten.
void TTolvMainFrm::Nowy1Click()
{
    if (!SaveProject())
        return;
    if (QFileInfo::exists(LocalPath(NewProjectPath())))
        ReadFile(NewProjectPath());
    Setactivefilepath(QString());
}

void TTolvMainFrm::Otwrz1Click()
{
    // The question about changes comes before the choice of a file. Giving up that choice
    // afterwards leaves the window and the current project as they were.
    if (!SaveProject())
        return;
    FileDialogRequest request;
    request.filter = kProjectFilter;
    request.fileMustExist = true;
    request.initialDir = ExtractFilePath(m_projectPath);
    beginInteraction();
    const FileDialogResult result = DialogService::current().chooseFile(request);
    endInteraction();
    if (!result.accepted || result.files.isEmpty())
        return;
    ReadFile(result.files.first());
    Setactivefilepath(result.files.first());
}

// An untitled project has no file to write to, so saving it becomes Save as.
void TTolvMainFrm::Zapisz1Click()
{
    if (m_projectPath.isEmpty()) {
        Zapiszjako1Click();
        return;
    }
    SaveFile(m_projectPath);
}

void TTolvMainFrm::Zapiszjako1Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filter = kProjectFilter;
    request.defaultExt = QStringLiteral("tvq");
    request.overwritePrompt = true;
    request.fileName = m_projectPath;
    beginInteraction();
    const FileDialogResult result = DialogService::current().chooseFile(request);
    endInteraction();
    if (!result.accepted || result.files.isEmpty())
        return;
    // The project moves to the new name once it has been written there; after a failure the window
    // still belongs to the old file.
    if (SaveFile(result.files.first()))
        Setactivefilepath(result.files.first());
}

// Loads a frame's look from a stored project or from a form, told apart by the extension in
// capitals, so "a.frm" and "A.FRM" are the same. Neither way changes the current project's path: a
// later Save writes the new look into the open project.
void TTolvMainFrm::Wczytajszablon1Click()
{
    FileDialogRequest request;
    request.filter = kProjectFilter + QStringLiteral("|Formularz C-GEO (*.frm)|*.frm");
    request.initialDir = RamkiFolder();
    request.fileMustExist = true;
    beginInteraction();
    const FileDialogResult result = DialogService::current().chooseFile(request);
    endInteraction();
    if (!result.accepted || result.files.isEmpty())
        return;
    const QString file = result.files.first();
    AppIniWriteString(QStringLiteral("Setup"), QStringLiteral("LastTemplatePath"), ExtractFilePath(file));
    const QString extension = ExtractFileExt(file).toUpper();
    if (extension == QLatin1String(".TVQ")) {
        ReadTemplate(file);
        return;
    }
    if (extension != QLatin1String(".FRM"))
        return;
    // The form is read before a control is touched, so a file that cannot be opened leaves the
    // window unchanged.
    QFile form(LocalPath(file));
    if (!form.open(QIODevice::ReadOnly)) {
        DialogService::current().showMessage(
            {QStringLiteral("Nie mogę odczytać pliku ") + file, MsgDlgType::Error, mbOK});
        return;
    }
    const QString text = platform::decodeText(form.readAll());
    // A form covers just part of the settings, so the rest is first reset from the new project's
    // file. This must come before ReadFrmForm is called, because the margins passed to it are read
    // from the fields that are reset here.
    ReadTemplate(NewProjectPath());
    // The sheet frame and the sketch are switched off after the reset, which could have switched
    // them on again.
    CheckBoxSheetRect->setChecked(false);
    CheckBoxSzUS->setChecked(false);
    const FrmForm read = ReadFrmForm(text, double(ValEditXBOfs->value()), double(ValEditYLOfs->value()));
    // A form without a working field leaves the size and margins of the reset in place; its lines
    // and texts were then placed from those same margins.
    if (read.area) {
        ValEditXBOfs->setValue(read.area->bottom);
        ValEditYLOfs->setValue(read.area->left);
        ValEditWAH->setValue(read.area->height);
        ValEditWAW->setValue(read.area->width);
        // The form's area carries just the bottom and left margins, so the top repeats the bottom
        // one and the right the left one. With 65 and 20 the sheet gets 65 at both ends and 20 at
        // both sides.
        ValEditXTOfs->setValue(read.area->bottom);
        ValEditYROfs->setValue(read.area->left);
    }
    // The rows are added to the tables and do not replace them, so lines and texts that came with
    // the reset stay.
    const auto append = [](TOvGrid* grid, const std::vector<QStringList>& rows) {
        TOvGridModel& model = grid->gridModel();
        for (const QStringList& cells : rows) {
            model.GoTo1stEmptyRow(true);
            model.setRowCells(model.row(), cells);
        }
    };
    append(OvGridLines, read.lines);
    append(OvGridFixTxt, read.texts);
}

// Selects a denominator and adds it to the list when it is new: "250" is not among the five at the
// start, so it becomes the sixth entry, with index 5. The texts are compared as they stand, after
// trimming, and a blank one changes nothing.
void TTolvMainFrm::SetScale(const QString& denominator)
{
    const QString text = denominator.trimmed();
    if (text.isEmpty())
        return;
    int index = ComboBoxScale->findText(text);
    if (index < 0) {
        ComboBoxScale->addItem(text);
        index = ComboBoxScale->count() - 1;
    }
    ComboBoxScale->setCurrentIndex(index);
}

// Gives the default scale as a whole number, or 0 when the text is no positive number or exceeds
// ten million; the limit keeps the rounding within an int. Callers must test for 0, since they
// divide by the result: "1000" gives 1000, and 0.4 rounds to 0 and is refused too.
int TTolvMainFrm::scale() const
{
    const double value = StrToFloatTolerant(ComboBoxScale->currentText());
    return value > 0 && value <= 1e7 ? int(std::lround(value)) : 0;
}

namespace {

// A new row of the sheet list (its first empty one) with the cells given by column.
void frameSheetRow(TOvGrid* grid, const QList<QPair<int, QString>>& cells)
{
    TOvGridModel& model = grid->gridModel();
    model.GoTo1stEmptyRow(true);
    for (const auto& [column, text] : cells)
        model.setCell(column, model.row(), text);
}

void frameScaleWarning()
{
    DialogService::current().showMessage(
        {QStringLiteral("Domyślna skala mapy musi być liczbą dodatnią."), MsgDlgType::Warning, mbOK});
}

} // namespace

// Adds the sheet that covers a clicked point. The row gets just the designation in column 1, since
// a designation row takes its position, size and scale from there.
void TTolvMainFrm::AddSheetAtPoint()
{
    const int S = scale();
    // Tested before the pick, so the user is not sent to click in the drawing for a row that
    // cannot be made.
    if (S <= 0)
        return frameScaleWarning();
    double X = 0, Y = 0, Z = 0;
    beginInteraction();
    const int picked = vkGetPoint(QStringLiteral("Wskaż punkt"), X, Y, Z);
    endInteraction();
    if (picked < 1)
        return;
    frameSheetRow(MLG, {{1, SheetNameAt(S, X, Y).name}});
}

void TTolvMainFrm::AddSheetsInArea()
{
    const int S = scale();
    if (S <= 0)
        return frameScaleWarning();
    PickedRectangle area;
    beginInteraction();
    const int picked = vkPickRectangle(QStringLiteral("Wskaż obszar"), area);
    endInteraction();
    if (picked < 1)
        return;
    // The sheets are counted before their names are made. A detailed scale over a large area would
    // otherwise build a huge list and table before it could be refused.
    if (SheetCountInArea(S, area.X1, area.Y1, area.X2, area.Y2) > kMostSheetsInArea) {
        DialogService::current().showMessage(
            {QStringLiteral("Obszar obejmuje zbyt wiele sekcji (najwięcej %1).").arg(kMostSheetsInArea),
             MsgDlgType::Warning, mbOK});
        return;
    }
    AppendSheetNames(SheetNamesInArea(S, area.X1, area.Y1, area.X2, area.Y2));
}

// Writes the designations into column 1 from the first empty row down. With that row at 3, a table
// of 4 rows and 10 names, the table grows to 13 rows and rows 3 to 12 are filled. The update scope
// lasts to the end of the method and so covers both the growth and the cells.
void TTolvMainFrm::AppendSheetNames(const QStringList& names)
{
    TOvGridModel& model = MLG->gridModel();
    const TOvGridModel::UpdateScope update(&model);
    model.GoTo1stEmptyRow(true);
    int row = model.row();
    // Rows made in one step: a row at a time would copy the table each time it grows.
    if (row + int(names.size()) > model.rowCount())
        model.setRowCount(row + int(names.size()));
    for (const QString& name : names)
        model.setCell(1, row++, name);
}

// Gives the row just its lower-left corner in columns 2 and 3. Size, margins and scale stay empty
// and are taken from the window's defaults when the frames are drawn, which is why no scale is
// needed here.
void TTolvMainFrm::AddStandardSheetAtPoint()
{
    double X = 0, Y = 0, Z = 0;
    beginInteraction();
    const int picked = vkGetPoint(QStringLiteral("Wskaż punkt"), X, Y, Z);
    endInteraction();
    if (picked < 1)
        return;
    frameSheetRow(MLG, {{2, frameNumber(X, 2)}, {3, frameNumber(Y, 2)}});
}

void TTolvMainFrm::SetXYFromPoint()
{
    double X = 0, Y = 0, Z = 0;
    beginInteraction();
    const int picked = vkGetPoint(QStringLiteral("Wskaż punkt"), X, Y, Z);
    endInteraction();
    // Row 0 holds the titles, so without a current data row the picked point is dropped. The same
    // test guards the other methods that change the current row.
    if (picked < 1 || MLG->gridModel().row() < 1)
        return;
    MLG->gridModel().setCell(2, MLG->gridModel().row(), frameNumber(X, 2));
    MLG->gridModel().setCell(3, MLG->gridModel().row(), frameNumber(Y, 2));
}

namespace {

// Turns a rectangle in metres into the cells for corner and size, X1 and Y1 being taken as the
// lower-left corner. At 1:500 a millimetre of paper is 0.5 m, so 100 m along X give a height of
// 200 mm and 200 m along Y a width of 400 mm. A height that is given replaces the one measured.
// The scale cell is not filled, so the sizes belong to the default scale of this moment.
QList<QPair<int, QString>> frameAreaCells(const PickedRectangle& area, int S, const QString& height)
{
    const double perMm = S / 1000.0;
    return {{2, FloatToStrDot(area.X1)},
            {3, FloatToStrDot(area.Y1)},
            {5, FloatToStrDot((area.Y2 - area.Y1) / perMm)},
            {4, height.isEmpty() ? FloatToStrDot((area.X2 - area.X1) / perMm) : height}};
}

} // namespace

// Mode 0 takes the height from the rectangle; another mode takes it from the default height field,
// and the rectangle then decides just the corner and the width.
void TTolvMainFrm::AddSheetOfArea(int heightMode)
{
    const int S = scale();
    if (S <= 0)
        return frameScaleWarning();
    PickedRectangle area;
    beginInteraction();
    const int picked = vkPickRectangle(QStringLiteral("Wskaż obszar"), area);
    endInteraction();
    if (picked < 1)
        return;
    frameSheetRow(MLG, frameAreaCells(area, S, heightMode == 0 ? QString() : ValEditWAH->text()));
}

// Changes the current row instead of adding one, and touches just the corner and size cells: its
// name, margins, scale and file stay.
void TTolvMainFrm::SetAreaFromRectangle()
{
    const int S = scale();
    if (S <= 0)
        return frameScaleWarning();
    PickedRectangle area;
    beginInteraction();
    const int picked = vkPickRectangle(QStringLiteral("Wskaż obszar"), area);
    endInteraction();
    TOvGridModel& model = MLG->gridModel();
    if (picked < 1 || model.row() < 1)
        return;
    for (const auto& [column, text] : frameAreaCells(area, S, ValEditWAH->text()))
        model.setCell(column, model.row(), text);
}

void TTolvMainFrm::DescribePointCoordinates()
{
    double X = 0, Y = 0, Z = 0;
    beginInteraction();
    const CadOperation link;
    if (vkGetPoint(QStringLiteral("Wskaż punkt do opisania"), X, Y, Z) >= 1) {
        // Angle and justification are active settings that the next text takes over, so they are
        // set before each of the two calls. X is written level and Y turned by 90 degrees, both at
        // the clicked point.
        vkSetActiveAngle(0);
        vkSetTextJustification(0);
        vkDrawText(frameNumber(X, 2), X, Y, Z);
        vkSetActiveAngle(90);
        vkSetTextJustification(2);
        vkDrawText(frameNumber(Y, 2), X, Y, Z);
    }
    endInteraction();
}

// Copies a text of the drawing into the texts table as an offset from a base point. The row is
// marked "LD", the corner from which ReadFrmForm also measures, so the base point to click is the
// lower-left corner of the map area.
void TTolvMainFrm::AddTextByPick()
{
    const int S = scale();
    if (S <= 0)
        return frameScaleWarning();
    PickedText text;
    double X = 0, Y = 0, Z = 0;
    beginInteraction();
    // The second pick is not started when the first is given up, and the row is made after both
    // have worked, so no half-filled row is left.
    const bool picked = vkPickText(QStringLiteral("Wskaż tekst"), text) >= 1 &&
                        vkGetPoint(QStringLiteral("Wskaż punkt bazowy"), X, Y, Z) >= 1;
    endInteraction();
    if (!picked)
        return;
    // Here the factor is millimetres of paper for a metre of terrain, the inverse of the one in
    // frameAreaCells. At 1:500 it is 2, so a text 10 m north of the base point gets x = 20 mm.
    const double perMm = 1000.0 / S;
    TOvGridModel& model = OvGridFixTxt->gridModel();
    model.GoTo1stEmptyRow(true);
    // Eight cells are given, up to the rotation, which is turned from radians into degrees. Layer,
    // weight, colour and font are not taken from the picked text.
    model.setRowCells(model.row(),
                      {text.text, frameNumber((text.X - X) * perMm, 4), frameNumber((text.Y - Y) * perMm, 4),
                       QStringLiteral("LD"), frameNumber(text.height * perMm, 4),
                       frameNumber(text.charWidth * perMm, 4), QStringLiteral("LD"),
                       frameNumber(text.rotation * 180 / M_PI, 4)});
}

// Measures the offset between two clicks and writes it into columns 1 and 2 of the current text.
// The insertion point comes first and the base point is subtracted from it, so a text above and to
// the right of the base gets positive values.
void TTolvMainFrm::SetTextXYFromTwoPoints()
{
    const int S = scale();
    if (S <= 0)
        return frameScaleWarning();
    double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    beginInteraction();
    const bool picked = vkGetPoint(QStringLiteral("Wskaż punkt wstawienia tekstu"), X1, Y1, Z1) >= 1 &&
                        vkGetPoint(QStringLiteral("Wskaż punkt bazowy"), X2, Y2, Z2) >= 1;
    endInteraction();
    TOvGridModel& model = OvGridFixTxt->gridModel();
    if (!picked || model.row() < 1)
        return;
    const double perMm = 1000.0 / S;
    model.setCell(1, model.row(), frameNumber((X1 - X2) * perMm, 4));
    model.setCell(2, model.row(), frameNumber((Y1 - Y2) * perMm, 4));
}

void TTolvMainFrm::AddReferenceFiles()
{
    FileDialogRequest request;
    request.allowMultiSelect = true;
    request.fileMustExist = true;
    // The CAD program decides which files are offered; with none of the known programs both
    // families appear together.
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        request.filter = QStringLiteral("Pliki MicroStation (DGN, RDL)|*.dgn;*.rdl|DGN|*.dgn|RDL|*.rdl|Wszystkie pliki|*.*");
        break;
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad:
        request.filter = QStringLiteral("Pliki AutoCAD (DWG, DXF)|*.dwg;*.dxf|DWG|*.dwg|DXF|*.dxf|Wszystkie pliki|*.*");
        break;
    default:
        request.filter = QStringLiteral("Pliki projektowe (DGN, RDL, DWG, DXF)|*.dgn;*.rdl;*.dwg;*.dxf|Wszystkie pliki|*.*");
    }
    beginInteraction();
    const FileDialogResult result = DialogService::current().chooseFile(request);
    endInteraction();
    if (!result.accepted)
        return;
    TOvGridModel& model = OvGridDwgIns->gridModel();
    // One row for each file. The name goes into column 0, as this table has no row numbers, and
    // "T" switches on clipping in column 4; scale, shift and joining stay as the row has them.
    for (const QString& file : result.files) {
        model.GoTo1stEmptyRow(true);
        model.setCell(0, model.row(), file);
        model.setCell(4, model.row(), QStringLiteral("T"));
    }
}

void TTolvMainFrm::AddActiveDrawing()
{
    const QString file = vkGetActiveFileName();
    // The drawing must have a name and exist on disk; one that has not been saved yet adds no row.
    if (file.isEmpty() || !QFileInfo::exists(LocalPath(file)))
        return;
    TOvGridModel& model = OvGridDwgIns->gridModel();
    model.GoTo1stEmptyRow(true);
    model.setCell(0, model.row(), file);
    model.setCell(4, model.row(), QStringLiteral("T"));
}

// Keeps just the file name, so "D:\a\b.dgn" becomes "b.dgn". The folder is not remembered, and the
// way back goes through the work folder and not to the old place.
void TTolvMainFrm::ReferencesToRelativePaths()
{
    TOvGridModel& model = OvGridDwgIns->gridModel();
    for (int row = 1; row < model.rowCount(); ++row)
        if (!model.cell(0, row).isEmpty())
            model.setCell(0, row, ExtractFileName(model.cell(0, row)));
}

// Puts the work folder before the bare file name: with "C:\work" both "b.dgn" and "D:\a\b.dgn"
// become "C:\work\b.dgn". Empty cells are passed over, or a blank row would turn into the folder
// itself and no longer count as blank.
void TTolvMainFrm::ReferencesToAbsolutePaths()
{
    TOvGridModel& model = OvGridDwgIns->gridModel();
    for (int row = 1; row < model.rowCount(); ++row)
        if (!model.cell(0, row).isEmpty())
            model.setCell(0, row, EditWorkDir->text() + u'\\' + ExtractFileName(model.cell(0, row)));
}

// Stores the memo where applyDefaultConstants looks first, so these constants appear in new
// projects and in projects that hold none. The project itself is not saved by this.
void TTolvMainFrm::Button1Click()
{
    const bool opened = OpenAppIni();
    if (AppIni())
        SaveControlState(*AppIni(), MemoTxtConst);
    if (opened)
        CloseAppIni();
}

void TTolvMainFrm::Button2Click()
{
    // Without this the next call would find text in the memo and do nothing.
    MemoTxtConst->clear();
    applyDefaultConstants();
}

// Copies the whole input into plain values, so DrawFrames works without the window's controls. The
// lists leave out the title row, so index 0 is row 1 of the table, and blank rows are passed on as
// they are.
FrameProject TTolvMainFrm::Project() const
{
    FrameProject project;
    project.sheets = frameRows(MLG);
    project.texts = frameRows(OvGridFixTxt);
    project.lines = frameRows(OvGridLines);
    project.references = frameRows(OvGridDwgIns);
    // The scale goes over as text and not through scale(), so a faulty one reaches
    // FrameSheetFromRow, which can name the fault for the row that depends on it.
    project.defaults.scaleText = ComboBoxScale->currentText();
    project.defaults.heightMm = double(ValEditWAH->value());
    project.defaults.widthMm = double(ValEditWAW->value());
    project.defaults.leftMm = double(ValEditYLOfs->value());
    project.defaults.topMm = double(ValEditXTOfs->value());
    project.defaults.rightMm = double(ValEditYROfs->value());
    project.defaults.bottomMm = double(ValEditXBOfs->value());
    const auto group = [](const QCheckBox* box, const QLineEdit* layer, const QLineEdit* weight,
                          const QLineEdit* color, const QLineEdit* style) {
        return FrameGroup{box->isChecked(), layer->text(), weight->text(), color->text(), style->text()};
    };
    project.mapArea = group(CheckBoxMapRect, EditLayerMapRect, EditWeightMapRect, EditColorMapRect, EditStyleMapRect);
    project.sheetFrame =
        group(CheckBoxSheetRect, EditLayerSheetRect, EditWeightSheetRect, EditColorSheetRect, EditStyleSheetRect);
    project.crosses = group(CheckBoxPlaceGrid, EditLayerGrid, EditWeightGrid, EditColorGrid, EditStyleGrid);
    project.sketch = group(CheckBoxSzUS, EditSzUSLayer, EditSzUSWeight, EditSzUSColor, EditSzUSStyle);
    project.sketchXMm = double(ValEditXSzUS->value());
    project.sketchYMm = double(ValEditYSzUS->value());
    project.multiFiles = RadioButtonMultiFiles->isChecked();
    project.draw = CheckBoxDraw->isChecked();
    project.attachReferences = CheckBoxAttachRef->isChecked();
    project.createNewFiles = CheckBoxCeateNewFiles->isChecked();
    project.seedFile = EditSeedFile->text();
    project.workDir = EditWorkDir->text();
    // Blank lines go along too; without a "=" they are no constant for FrameTextConstants.
    project.constants = MemoTxtConst->toPlainText().split(u'\n');
    return project;
}

// Draws the frames from the present state of the window, saved or not, and returns the report; the
// Start button drops it.
FrameRunReport TTolvMainFrm::BitBtn1Click()
{
    // Quotes are removed in the field itself and before Project is called, so a path pasted with
    // quotes is cleaned both for this run and for what a later save stores.
    EditSeedFile->setText(EditSeedFile->text().remove(u'"'));
    beginInteraction();
    const FrameRunReport report = DrawFrames(Project(), {RamkiFolder(), TemplateFolder});
    endInteraction();
    return report;
}
