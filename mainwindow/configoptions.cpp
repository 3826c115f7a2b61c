/*
 * Builds the option controls in code and hands them out in lists for restoring, saving and
 * comparing. The constructor uses one SheetBuilder per sheet: three sheets become tabs of the page
 * control, the other two stay hidden children until the main window takes them. The list of stored
 * controls is put together last, when the controls exist, and the compared ones are derived from
 * it. The starting values of the work coordinates stand both in the constructor and in
 * WorkCoordinatesAtDefaults, and the two must agree.
 */
#include "mainwindow/configoptions.h"

#include "common/valedit.h"

#include <QCheckBox>
#include <QFrame>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

void FitWidthOfSheet(QScrollArea* sheet)
{
    // Long captions are never cut off: the sheet scrolls only up and down.
    sheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured at the moment of the call, so the sheet needs its widget and its rows before; later
    // rows do not widen it. The bar's thickness is added because a vertical scroll bar takes its
    // room from the rows: a hint of 300 and a bar of 16 give at least 316.
    sheet->setMinimumWidth(sheet->widget()->sizeHint().width() +
                           sheet->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

namespace {

// Builds one sheet of group boxes; every control gets its component name.
class SheetBuilder
{
public:
    explicit SheetBuilder(QTabWidget* tabs, const QString& caption)
        : SheetBuilder()
    {
        // The tab widget becomes the owner of the sheet, which is still empty here; the rows
        // follow and the destructor finishes it.
        tabs->addTab(m_scroll, caption);
    }
    // A sheet that the main window places on a tab of its own.
    explicit SheetBuilder(QWidget*& sheet)
        : SheetBuilder()
    {
        // The sheet has neither parent nor tab at this point; the ConfigOptions constructor gives
        // it a parent once the sheets are built.
        sheet = m_scroll;
    }
    // Finishes the sheet when the builder goes out of scope. The stretch comes after the last
    // group and keeps the groups together at the top, and the width is taken only now because it
    // depends on the finished rows.
    ~SheetBuilder()
    {
        m_layout->addStretch();
        FitWidthOfSheet(m_scroll);
    }

    // Opens a group; the rows added from here on go into its form. A group must be opened before
    // the first control, since m_form is null until then.
    void group(const QString& caption)
    {
        auto* box = new QGroupBox(caption);
        m_form = new QFormLayout(box);
        m_layout->addWidget(box);
    }
    // With an empty label the form makes no caption, and the field stands alone in the field
    // column, below the check box it belongs to.
    QLineEdit* edit(const char* name, const QString& label, const QString& text = QString())
    {
        auto* e = named(new QLineEdit(text), name);
        m_form->addRow(label, e);
        return e;
    }
    TValEdit* value(const char* name, const QString& label, double v, int decimals = 6)
    {
        auto* e = named(new TValEdit, name);
        // Set before the value, so that the number of decimals is already in force when the value
        // is put in.
        e->setPrecision(decimals);
        e->setValue(v);
        m_form->addRow(label, e);
        return e;
    }
    QCheckBox* check(const char* name, const QString& caption, bool on = false)
    {
        auto* c = named(new QCheckBox(caption), name);
        c->setChecked(on);
        // A row without a label spans both columns, as the check box carries its own caption.
        m_form->addRow(c);
        return c;
    }
    // Radio buttons with the same parent exclude one another. The form gives them the group box as
    // parent, so each group is a set of its own: a choice for the symbols leaves the choice for
    // the texts alone.
    QRadioButton* radio(const char* name, const QString& caption, bool on = false)
    {
        auto* r = named(new QRadioButton(caption), name);
        r->setChecked(on);
        m_form->addRow(r);
        return r;
    }
    QSpinBox* spin(const char* name, const QString& label, int minimum, int maximum, int step)
    {
        auto* s = named(new QSpinBox, name);
        s->setRange(minimum, maximum);
        s->setSingleStep(step);
        m_form->addRow(label, s);
        return s;
    }
    QPushButton* button(const char* name, const QString& caption)
    {
        auto* b = named(new QPushButton(caption), name);
        // The empty label puts the button under the fields instead of across the whole row.
        m_form->addRow(QString(), b);
        return b;
    }
    QPlainTextEdit* memo(const char* name)
    {
        auto* m = named(new QPlainTextEdit, name);
        m_form->addRow(m);
        return m;
    }

private:
    SheetBuilder()
        : m_scroll(new QScrollArea)
        , m_page(new QWidget)
        , m_layout(new QVBoxLayout(m_page))
    {
        // Makes the page follow the width of the sheet; without it the page would keep its own
        // size and the fields would not stretch with the window.
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The scroll area owns the page from here on, so the builder deletes nothing.
        m_scroll->setWidget(m_page);
    }

    // Gives the widget back with its own type, so the methods above can go on setting it up
    // without a cast. The name is read as Latin-1 and should stay plain ASCII.
    template <class W>
    W* named(W* widget, const char* name)
    {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    QScrollArea* m_scroll;
    // Must be declared before m_layout, whose initialiser uses it: members are initialised in the
    // order of their declaration.
    QWidget* m_page;
    QVBoxLayout* m_layout;
    QFormLayout* m_form = nullptr;
};

} // namespace

ConfigOptions::ConfigOptions(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigOptions"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControlOpcje"));
    m_sheets = tabs;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);

    {
        // Each sheet has a block of its own, so that the builder's destructor completes the sheet
        // before the next one is begun.
        SheetBuilder s(tabs, QStringLiteral("Konfiguracja"));
        s.group(QStringLiteral("Skala i pliki"));
        ValEditDefScale = s.value("ValEditDefScale", QStringLiteral("Domyślna skala mapy 1:"), 1000, -1);
        EditObjDefFile = s.edit("EditObjDefFile", QStringLiteral("Plik definicji:"));
        EditResFolder = s.edit("EditResFolder", QStringLiteral("Folder zasobów:"));
        s.group(QStringLiteral("Katalog i warstwy"));
        CheckBoxAutoFirstElm = s.check("CheckBoxAutoFirstElm", QStringLiteral("Automatycznie uaktywniaj pierwszy element"));
        CheckBoxCreateLayers = s.check("CheckBoxCreateLayers", QStringLiteral("Twórz warstwy wg schematu:"));
        // Has no caption of its own; the check box above it ends in a colon and introduces it. The
        // scale fields below without a label work the same way.
        EditLayerNameScheme = s.edit("EditLayerNameScheme", QString(), QStringLiteral("$KTG - $ELM"));
        s.group(QStringLiteral("Skale i przeskalowanie"));
        CheckBoxSetLScale = s.check("CheckBoxSetLScale", QStringLiteral("Ustaw skalę stylu linii elementu:"));
        ValEditLScale = s.value("ValEditLScale", QString(), 1);
        CheckBoxSetGlobalLScale = s.check("CheckBoxSetGlobalLScale", QStringLiteral("Ustaw globalną skalę stylu linii:"));
        ValEditGlobalLScale = s.value("ValEditGlobalLScale", QString(), 1);
        ValEditTextRescale = s.value("ValEditTextRescale", QStringLiteral("Przeskalowanie tekstów:"), 1);
        ValEditSymbRescale = s.value("ValEditSymbRescale", QStringLiteral("Przeskalowanie symboli:"), 1);
        CheckBoxGlobalRescale = s.check("CheckBoxGlobalRescale", QStringLiteral("Globalne przeskalowanie:"));
        ValEditGlobalRescale = s.value("ValEditGlobalRescale", QString(), 1);
        s.group(QStringLiteral("Kreślenie"));
        CheckBoxGroup = s.check("CheckBoxGroup", QStringLiteral("Grupuj wypełnienia"));
        CheckBoxInteliGroup = s.check("CheckBoxInteliGroup", QStringLiteral("Inteligentne wypełnienia"));
        CheckBoxAttrib = s.check("CheckBoxAttrib", QStringLiteral("Edycja atrybutów (mapa obiektowa)"));
        CheckBoxBTver1 = s.check("CheckBoxBTver1", QStringLiteral("Wer. 1"));
        CheckBoxRot90 = s.check("CheckBoxRot90", QStringLiteral("Rot. 90"));
        CheckBoxDecimalSeparatorDot = s.check("CheckBoxDecimalSeparatorDot", QStringLiteral("Kropka jako separator dziesiętny"));
        s.group(QStringLiteral("Kreślenie wielu symboli"));
        RadioButtonMultiSymbDefault = s.radio("RadioButtonMultiSymbDefault", QStringLiteral("Według definicji"), true);
        RadioButtonMultiSymbOn = s.radio("RadioButtonMultiSymbOn", QStringLiteral("Zawsze"));
        RadioButtonMultiSymbOff = s.radio("RadioButtonMultiSymbOff", QStringLiteral("Nigdy"));
        s.group(QStringLiteral("Kreślenie wielu tekstów"));
        RadioButtonMultiTextDefault = s.radio("RadioButtonMultiTextDefault", QStringLiteral("Według definicji"), true);
        RadioButtonMultiTextOn = s.radio("RadioButtonMultiTextOn", QStringLiteral("Zawsze"));
        RadioButtonMultiTextOff = s.radio("RadioButtonMultiTextOff", QStringLiteral("Nigdy"));
        s.group(QStringLiteral("Ustawiane cechy elementu"));
        // These four start checked, so a feature is left out only when a restored state or the
        // user clears its box.
        CheckBoxSetLayer = s.check("CheckBoxSetLayer", QStringLiteral("Warstwa"), true);
        CheckBoxSetColor = s.check("CheckBoxSetColor", QStringLiteral("Kolor"), true);
        CheckBoxSetWeight = s.check("CheckBoxSetWeight", QStringLiteral("Grubość"), true);
        CheckBoxSetLStyle = s.check("CheckBoxSetLStyle", QStringLiteral("Styl linii"), true);
        s.group(QStringLiteral("Wygląd"));
        CheckBoxSaveViewInCfg = s.check("CheckBoxSaveViewInCfg", QStringLiteral("Zapisz ustawienia wyglądu w konfiguracji"));
    }
    {
        // Passing the member picks the constructor that fills it with the sheet and adds no tab.
        SheetBuilder s(m_referenceFilesSheet);
        s.group(QStringLiteral("Pliki odniesienia"));
        CheckBoxAllowMultiFiles = s.check("CheckBoxAllowMultiFiles", QStringLiteral("Praca na wielu plikach"));
        CheckBoxCreateNewFile = s.check("CheckBoxCreateNewFile", QStringLiteral("Twórz nowy plik jeśli brak"));
        CheckBoxAttachFiles = s.check("CheckBoxAttachFiles", QStringLiteral("Podłącz wymagane pliki odniesienia podczas przechodzenia"));
        CheckBoxAFDef = s.check("CheckBoxAFDef", QStringLiteral("Podłącz pliki według definicji"), true);
        CheckBoxAFAll = s.check("CheckBoxAFAll", QStringLiteral("Podłącz wszystkie pliki z bieżącego folderu"));
        CheckBoxAFSpec = s.check("CheckBoxAFSpec", QStringLiteral("Podłącz pliki wyszczególnione poniżej"));
        // Must follow CheckBoxAFSpec directly, whose caption speaks of the files listed below.
        MemoRefFiles = s.memo("MemoRefFiles");
    }
    {
        SheetBuilder s(tabs, QStringLiteral("MicroStation"));
        s.group(QStringLiteral("MicroStation"));
        EditCellLib = s.edit("EditCellLib", QStringLiteral("Komórki (Cells):"));
        // Has no state to store, so it is missing from m_stored on purpose of the list: only
        // controls with a state belong there.
        BitBtn1 = s.button("BitBtn1", QStringLiteral("Podłącz"));
        EditLineLib = s.edit("EditLineLib", QStringLiteral("Wymagane zasoby:"));
        EditSeed = s.edit("EditSeed", QStringLiteral("Plik prototypowy:"));
        CheckBoxSetCellScaleAuto = s.check("CheckBoxSetCellScaleAuto", QStringLiteral("Dopasuj skalę symboli do rozdzielczości proj."), true);
        // UpdateCellScale divides by this number, and only when it is above zero and the check box
        // above is on.
        ValEditCellResolution = s.value("ValEditCellResolution", QStringLiteral("Rozdzielczość biblioteki symboli:"), 10000);
        CheckBoxSetClassPrimary = s.check("CheckBoxSetClassPrimary", QStringLiteral("Ustaw klasę podstawową"), true);
        CheckBoxUstnEmbedLineStyles = s.check("CheckBoxUstnEmbedLineStyles", QStringLiteral("Osadź style linii w rysunku"));
        CheckBoxLevelDelSpaces = s.check("CheckBoxLevelDelSpaces", QStringLiteral("Usuń spacje z nazwy tworzonej warstwy"));
        CheckBoxLevelDelDia = s.check("CheckBoxLevelDelDia", QStringLiteral("Usuń polskie znaki z nazwy tworzonej warstwy"));
    }
    {
        SheetBuilder s(tabs, QStringLiteral("AutoCAD"));
        s.group(QStringLiteral("AutoCAD i IntelliCAD"));
        EditAcBlkFolder = s.edit("EditAcBlkFolder", QStringLiteral("Bloki:"));
        EditAcSHX = s.edit("EditAcSHX", QStringLiteral("Wymagane SHX,LIN:"));
        EditAcTemplate = s.edit("EditAcTemplate", QStringLiteral("Plik prototypowy:"));
        CheckBoxAcUse3Dpoly = s.check("CheckBoxAcUse3Dpoly", QStringLiteral("Kreśl linie używając polilinii 3D"));
        CheckBoxAcLevelDelSpaces = s.check("CheckBoxAcLevelDelSpaces", QStringLiteral("Usuń spacje z nazwy tworzonej warstwy"));
        CheckBoxAcLevelDelDia = s.check("CheckBoxAcLevelDelDia", QStringLiteral("Usuń polskie znaki z nazwy tworzonej warstwy"));
        CheckBoxAcadNoUseBlockAttr = s.check("CheckBoxAcadNoUseBlockAttr", QStringLiteral("Nie używaj atrybutów bloków"));
        CheckBoxAcadGroupAsBlock = s.check("CheckBoxAcadGroupAsBlock", QStringLiteral("Grupuj wypełnienia jako blok"));
        // Starts at 0, since spin sets no value. The arrows go through 0, 90, 180, 270 and 360;
        // whole numbers between them can be typed.
        EditAcBlkRotBase = s.spin("EditAcBlkRotBase", QStringLiteral("Kąt bazowy dla obracanych bloków:"), 0, 360, 90);
        s.group(QStringLiteral("Przypisz do warstwy:"));
        CheckBoxAcColorByLayer = s.check("CheckBoxAcColorByLayer", QStringLiteral("Kolor"), true);
        CheckBoxAcWeightByLayer = s.check("CheckBoxAcWeightByLayer", QStringLiteral("Grubość"), true);
        CheckBoxAcLStyleByLayer = s.check("CheckBoxAcLStyleByLayer", QStringLiteral("Styl linii"), true);
    }
    {
        SheetBuilder s(m_workCoordinatesSheet);
        s.group(QStringLiteral("Współrzędne robocze"));
        // The starting texts of this sheet, the height of 1.0 and the unchecked boxes are what
        // WorkCoordinatesAtDefaults tests for. Change both places together.
        EditNrLayer = s.edit("EditNrLayer", QStringLiteral("Warstwa numerów:"), QStringLiteral("_numery_pkt"));
        EditNrColor = s.edit("EditNrColor", QStringLiteral("Kolor numerów:"), QStringLiteral("5"));
        EditHLayer = s.edit("EditHLayer", QStringLiteral("Warstwa rzędnych:"), QStringLiteral("_rzedne_pkt"));
        EditHColor = s.edit("EditHColor", QStringLiteral("Kolor rzędnych:"), QStringLiteral("4"));
        ValEditPtTH = s.value("ValEditPtTH", QStringLiteral("Wysokość tekstu (mm):"), 1.0, 1);
        CheckBoxSetPtFont = s.check("CheckBoxSetPtFont", QStringLiteral("Ustaw font:"));
        EditPtFont = s.edit("EditPtFont", QString());
        ChB3D = s.check("ChB3D", QStringLiteral("Tryb 3D"));
    }

    // Owned here until the main window puts them on its tabs.
    for (QWidget* sheet : {m_referenceFilesSheet, m_workCoordinatesSheet}) {
        sheet->setParent(this);
        // The sheets are in no layout here, so without the explicit hide they would appear on top
        // of the tabs as soon as this widget is shown.
        sheet->hide();
    }

    // Filled only after the sheets are built, because it copies the pointers. A new control has to
    // be added here to be restored and saved; it then also counts in the comparison, unless
    // ComparedControls leaves it out.
    m_stored = {ValEditDefScale, EditObjDefFile, EditResFolder, CheckBoxAutoFirstElm,
                CheckBoxAllowMultiFiles, CheckBoxCreateLayers, EditLayerNameScheme,
                CheckBoxLevelDelSpaces, CheckBoxSetLScale, ValEditLScale, CheckBoxSetGlobalLScale,
                ValEditGlobalLScale, ValEditTextRescale, ValEditSymbRescale, CheckBoxGlobalRescale,
                ValEditGlobalRescale, CheckBoxGroup, CheckBoxInteliGroup, CheckBoxAttrib,
                CheckBoxBTver1, CheckBoxRot90, RadioButtonMultiSymbDefault, RadioButtonMultiSymbOn,
                RadioButtonMultiSymbOff, RadioButtonMultiTextDefault, RadioButtonMultiTextOn,
                RadioButtonMultiTextOff, CheckBoxSetLayer, CheckBoxSetWeight, CheckBoxSetColor,
                CheckBoxSetLStyle, CheckBoxAllowMultiFiles, CheckBoxCreateNewFile,
                CheckBoxAttachFiles, CheckBoxAFDef, CheckBoxAFAll, CheckBoxAFSpec, MemoRefFiles,
                EditCellLib, EditLineLib, EditSeed, CheckBoxSetCellScaleAuto,
                ValEditCellResolution, CheckBoxSetClassPrimary, CheckBoxUstnEmbedLineStyles,
                CheckBoxSaveViewInCfg, CheckBoxLevelDelDia, EditAcBlkFolder, EditAcSHX,
                EditAcTemplate, CheckBoxAcUse3Dpoly, CheckBoxAcLevelDelSpaces,
                CheckBoxAcLevelDelDia, CheckBoxAcadNoUseBlockAttr, CheckBoxAcadGroupAsBlock,
                CheckBoxAcColorByLayer, CheckBoxAcWeightByLayer, CheckBoxAcLStyleByLayer,
                EditAcBlkRotBase, CheckBoxDecimalSeparatorDot, EditNrLayer, EditNrColor,
                EditHLayer, EditHColor, ValEditPtTH, CheckBoxSetPtFont, EditPtFont, ChB3D};
}

QList<QObject*> ConfigOptions::WorkCoordinateControls() const
{
    // ConfigurationFiles looks for the saved state of EditNrLayer alone to tell whether a
    // configuration holds this group at all.
    return {EditNrLayer, EditNrColor, EditHLayer, EditHColor,
            ValEditPtTH, CheckBoxSetPtFont, EditPtFont, ChB3D};
}

QList<QObject*> ConfigOptions::ComparedControls() const
{
    // Of the 68 stored entries these nine are taken out, which leaves 59. CheckBoxAllowMultiFiles
    // still stands among them twice and is simply compared twice.
    const QList<QObject*> apart = WorkCoordinateControls() << CheckBoxDecimalSeparatorDot;
    QList<QObject*> compared;
    for (QObject* control : m_stored) {
        if (!apart.contains(control))
            compared << control;
    }
    return compared;
}

// Serves for configurations that hold no work coordinates, where no stored state can be compared.
// One differing control is enough for false. The height can be tested with == because 1.0 is exact
// in binary.
bool ConfigOptions::WorkCoordinatesAtDefaults() const
{
    return EditNrLayer->text() == QLatin1String("_numery_pkt") &&
           EditNrColor->text() == QLatin1String("5") &&
           EditHLayer->text() == QLatin1String("_rzedne_pkt") &&
           EditHColor->text() == QLatin1String("4") && ValEditPtTH->value() == 1.0L &&
           !ChB3D->isChecked() && !CheckBoxSetPtFont->isChecked() && EditPtFont->text().isEmpty();
}
