/*
 * Builds the grid generator's window and turns its controls into a GridRequest for RunGrid. The
 * constructor creates the widgets with their defaults, and showEvent fits the choices to the
 * connected CAD before the window appears. The range commands fill the four coordinate edits
 * through setRange and leave them alone when no range is obtained. Both run buttons read the
 * controls afresh through Request, so what stands in the window at the click is what gets drawn or
 * exported.
 */
#include "tools/grids/gensiatkif.h"

#include "cadbridge/input/drawingrange.h"
#include "cadbridge/selection/pickrectangle.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/tables/namelists.h"
#include "common/inputquery.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/valedit.h"
#include "common/windowutils.h"
#include "tools/grids/gridrun.h"
#include "tools/sheets/mapsheet.h"
#include "tools/shared/toolwarning.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Returns the pointer it was given, so that a widget can be created, named and stored in its
// member in one expression.
template <class T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// An edit with three decimals, as the coordinates have in the BASIC programs and the text export.
// It is created without a parent; the layout it is added to supplies one.
TValEdit* coordinateEdit(const char* name)
{
    auto* edit = named(new TValEdit, name);
    edit->setPrecision(3);
    edit->setValue(0.0);
    edit->setMinimumWidth(110);
    return edit;
}

// Kept apart because fitToCad replaces this caption with the one for blocks and has to put it back
// for the other CADs.
const QString kCellsCaption = QStringLiteral("Aktywne komórki (celki)");

} // namespace

TGenSiatkiF::TGenSiatkiF(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GenSiatkiF"));
    setWindowTitle(QStringLiteral("Generator siatki "));
    MakeModalToOwner(this);

    exmin = coordinateEdit("exmin");
    exmax = coordinateEdit("exmax");
    eymin = coordinateEdit("eymin");
    eymax = coordinateEdit("eymax");
    auto* range = new QGroupBox(QStringLiteral("Zakres"));
    auto* rangeLayout = new QGridLayout(range);
    rangeLayout->addWidget(new QLabel(QStringLiteral("x min")), 0, 0);
    rangeLayout->addWidget(exmin, 0, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("x max")), 0, 2);
    rangeLayout->addWidget(exmax, 0, 3);
    rangeLayout->addWidget(new QLabel(QStringLiteral("y min")), 1, 0);
    rangeLayout->addWidget(eymin, 1, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("y max")), 1, 2);
    rangeLayout->addWidget(eymax, 1, 3);
    BitBtnSize = named(new QPushButton(QStringLiteral("Określ rozmiar...")), "BitBtnSize");
    BitBtnSize->setAutoDefault(false);
    rangeLayout->addWidget(BitBtnSize, 2, 0, 1, 4);

    MenuSize = named(new QMenu(this), "MenuSize");
    MenuDrawingRange = MenuSize->addAction(QStringLiteral("Wszystkie elementy na rysunku"));
    MenuSelectedRange = MenuSize->addAction(QStringLiteral("Użyj zaznaczonego elementu lub ostatniego prostokąta"));
    MenuSheetRange = MenuSize->addAction(QStringLiteral("Na podstawie godła mapy"));
    MenuPickedRange = MenuSize->addAction(QStringLiteral("Wskaż na rysunku"));
    connect(MenuDrawingRange, &QAction::triggered, this, &TGenSiatkiF::DrawingRangeClick);
    connect(MenuSelectedRange, &QAction::triggered, this, &TGenSiatkiF::SelectedRangeClick);
    connect(MenuSheetRange, &QAction::triggered, this, &TGenSiatkiF::SheetRangeClick);
    connect(MenuPickedRange, &QAction::triggered, this, &TGenSiatkiF::PickedRangeClick);
    // The menu opens at the button's lower left corner. popup() returns at once, so the chosen
    // range command runs later through its own connection.
    connect(BitBtnSize, &QPushButton::clicked, this,
            [this] { MenuSize->popup(BitBtnSize->mapToGlobal(QPoint(0, BitBtnSize->height()))); });

    RGstep = named(new QGroupBox(QStringLiteral("Odstępy")), "RGstep");
    RGstepStandard = named(new QRadioButton(QStringLiteral("standardowe dla skali mapy 1 : ")), "RGstepStandard");
    RGstepExact = named(new QRadioButton(QStringLiteral("dokładnie co")), "RGstepExact");
    RGstepStandard->setChecked(true);
    CBsc = named(new QComboBox, "CBsc");
    // Editable so that a scale outside the list can be typed, and so that setCurrentText in
    // SheetRangeClick can set one: on a list that is not editable it would ignore a text without a
    // matching item.
    CBsc->setEditable(true);
    CBsc->addItems({QStringLiteral("100"), QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1000"),
                    QStringLiteral("2000"), QStringLiteral("5000"), QStringLiteral("10000"), QStringLiteral("20000")});
    CBsc->setCurrentText(QStringLiteral("1000"));
    estep = named(new TValEdit, "estep");
    estep->setPrecision(-1);
    estep->setValue(100.0);
    auto* stepLayout = new QGridLayout(RGstep);
    stepLayout->addWidget(RGstepStandard, 0, 0);
    stepLayout->addWidget(CBsc, 0, 1);
    stepLayout->addWidget(RGstepExact, 1, 0);
    stepLayout->addWidget(estep, 1, 1);

    RGout = named(new QGroupBox(QStringLiteral("Rodzaj siatki")), "RGout");
    RGoutCells = named(new QRadioButton(kCellsCaption), "RGoutCells");
    RGoutCrosses = named(new QRadioButton(QStringLiteral("Krzyże")), "RGoutCrosses");
    RGoutNumbers = named(new QRadioButton(QStringLiteral("Numery")), "RGoutNumbers");
    RGoutSheets = named(new QRadioButton(QStringLiteral("Podział sekcyjny")), "RGoutSheets");
    RGoutCrosses->setChecked(true);
    AcBlk = named(new QComboBox, "AcBlk");
    AcBlk->setEditable(true);
    AcBlk->setMinimumWidth(140);
    // Hidden until fitToCad shows it for the AutoCAD family. Request reads this hidden state as
    // the sign that no block is to be chosen, so it must not be hidden or shown for looks alone.
    AcBlk->hide();
    auto* outLayout = new QGridLayout(RGout);
    outLayout->addWidget(RGoutCells, 0, 0);
    outLayout->addWidget(AcBlk, 0, 1);
    outLayout->addWidget(RGoutCrosses, 1, 0);
    outLayout->addWidget(RGoutNumbers, 2, 0);
    outLayout->addWidget(RGoutSheets, 3, 0);
    // Must stay after the addWidget calls above: the layouts make the radio buttons children of
    // their boxes, and before that findChildren would find none. The box owns its group.
    for (QGroupBox* box : {RGstep, RGout}) {
        auto* group = new QButtonGroup(box);
        for (QRadioButton* radio : box->findChildren<QRadioButton*>())
            group->addButton(radio);
    }

    ChBround = named(new QCheckBox(QStringLiteral("Zaokrągl współrzędne według wybranej skali")), "ChBround");
    ChBround->setChecked(true);
    Edtprzedr = named(new QLineEdit, "Edtprzedr");
    auto* prefix = new QHBoxLayout;
    prefix->addWidget(new QLabel(QStringLiteral("Przedrostek numeru")));
    prefix->addWidget(Edtprzedr);

    BtnDraw = named(new QPushButton(QStringLiteral("&Rysuj siatkę")), "BtnDraw");
    BtnTxt = named(new QPushButton(QStringLiteral("Eksport TXT")), "BtnTxt");
    BtnClose = named(new QPushButton(QStringLiteral("Zamknij")), "BtnClose");
    // Push buttons of a dialog are auto-default unless told otherwise. With it off here and for
    // the range button, Enter cannot start an export, close the window or open the menu by way of
    // the default button; BtnDraw keeps it.
    BtnTxt->setAutoDefault(false);
    BtnClose->setAutoDefault(false);
    connect(BtnDraw, &QPushButton::clicked, this, &TGenSiatkiF::BtnDrawClick);
    connect(BtnTxt, &QPushButton::clicked, this, &TGenSiatkiF::BtnTxtClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnDraw);
    buttons->addWidget(BtnTxt);
    buttons->addStretch();
    buttons->addWidget(BtnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(RGstep);
    layout->addWidget(RGout);
    layout->addWidget(ChBround);
    layout->addLayout(prefix);
    layout->addLayout(buttons);
}

// Only Export is taken from the argument. With another kind the radio buttons decide, and Crosses
// is the answer when none of the other three is checked.
GridRequest TGenSiatkiF::Request(GridKind kind) const
{
    GridRequest request;
    if (kind != GridKind::Export)
        kind = RGoutCells->isChecked()     ? GridKind::Cells
               : RGoutNumbers->isChecked() ? GridKind::Numbers
               : RGoutSheets->isChecked()  ? GridKind::Sheets
                                           : GridKind::Crosses;
    request.kind = kind;
    // The range goes on as typed, in the member order xmin, ymin, xmax, ymax. Rounding and the
    // checks belong to RunGrid, so a reversed or huge range can be in the request.
    request.range = {double(exmin->value()), double(eymin->value()), double(exmax->value()),
                     double(eymax->value())};
    request.spacing = GridSpacing(RGstepStandard->isChecked(), CBsc->currentText(), double(estep->value()));
    request.round = ChBround->isChecked();
    request.prefix = Edtprzedr->text();
    // isHidden and not isVisible: the latter is also false while the window itself is not shown,
    // and a request made then would lose the block choice.
    request.blockChoice = !AcBlk->isHidden();
    request.blockName = AcBlk->currentText().trimmed();
    // Filled in with the exact spacing too, because the sheet division takes its scale from here
    // whichever spacing is chosen.
    request.scaleText = CBsc->currentText();
    return request;
}

void TGenSiatkiF::BtnDrawClick()
{
    // Crosses stands for "not Export" here; Request replaces it with the checked kind.
    RunGrid(Request(GridKind::Crosses));
}

void TGenSiatkiF::BtnTxtClick()
{
    RunGrid(Request(GridKind::Export));
}

// The minima come first, then the maxima, as in GridRange. With four doubles the compiler cannot
// notice a swapped pair.
void TGenSiatkiF::setRange(double xmin, double ymin, double xmax, double ymax)
{
    exmin->setValue(xmin);
    eymin->setValue(ymin);
    exmax->setValue(xmax);
    eymax->setValue(ymax);
}

void TGenSiatkiF::DrawingRangeClick()
{
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // On failure the edits keep the range they had; the zeros above are never shown.
    if (vkGetDrawingRange(xmin, ymin, xmax, ymax))
        setRange(xmin, ymin, xmax, ymax);
}

// Works like DrawingRangeClick, but fitToCad disables its menu entry for the AutoCAD family.
void TGenSiatkiF::SelectedRangeClick()
{
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (vkGetSelectedElementPoints(xmin, ymin, xmax, ymax))
        setRange(xmin, ymin, xmax, ymax);
}

void TGenSiatkiF::SheetRangeClick()
{
    const QString name = OvInputBox(LangMsg(QStringLiteral("GenSiatkiFmsg3"), QStringLiteral("Obliczanie rozmiaru sekcji")),
                                    LangMsg(QStringLiteral("GenSiatkiFmsg4"), QStringLiteral("Wpisz godło mapy")),
                                    QString());
    // A cancelled box and a blank answer both end here quietly, without the warning below.
    if (name.trimmed().isEmpty())
        return;
    const MapSheet sheet = SheetFromName(name);
    // A scale of 0 marks a designation that was not recognised; its other fields must not reach
    // the edits.
    if (sheet.Scale == 0) {
        ToolWarning(LangMsg(QStringLiteral("GenSiatkiFmsg5"), QStringLiteral("Nie rozpoznano numeru sekcji")));
        return;
    }
    setRange(sheet.X, sheet.Y, sheet.X + sheet.dX, sheet.Y + sheet.dY);
    const QString scale = QString::number(sheet.Scale);
    // A sheet of another scale brings its standard spacing along: with 1000 in the box, a 1:2000
    // sheet sets 2000 and so a spacing of 200. When the scale already agrees, the choice between
    // standard and exact spacing is left as it is.
    if (CBsc->currentText().trimmed() != scale) {
        RGstepStandard->setChecked(true);
        CBsc->setCurrentText(scale);
    }
}

void TGenSiatkiF::PickedRangeClick()
{
    // The window gives up its topmost place so that it does not cover the drawing during the pick.
    // The lines after the pick restore it whether or not a rectangle came back.
    SetTopMost(this, false);
    PickedRectangle picked;
    // The two points may be picked in either order, so each axis is sorted: (300, 50) and (100,
    // 80) give the minima 100, 50 and the maxima 300, 80.
    if (vkPickRectangle(LangMsg(QStringLiteral("msg44"), QStringLiteral("Wskaż dwa punkty prostokąta:")), picked) == 1)
        setRange(std::min(picked.X1, picked.X2), std::min(picked.Y1, picked.Y2),
                 std::max(picked.X1, picked.X2), std::max(picked.Y1, picked.Y2));
    SetTopMost(this, true);
    raise();
    activateWindow();
}

// Called for each showing and not once in the constructor, since the kind of CAD and its blocks
// are read from the bridge at that moment.
void TGenSiatkiF::fitToCad()
{
    const bool acad = vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
    const bool ustn = vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn;
    MenuSelectedRange->setEnabled(!acad);
    if (acad) {
        RGoutCells->setText(LangMsg(QStringLiteral("GenSiatkiFmsg2"), QStringLiteral("Bloki:")));
        // Refilled from the drawing, so an earlier choice is dropped and the first block becomes
        // the current one. With no blocks the text stays empty, and RunGrid then ends without
        // drawing.
        AcBlk->clear();
        AcBlk->addItems(vkGetBlockNames().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        AcBlk->show();
    } else {
        RGoutCells->setText(kCellsCaption);
        AcBlk->hide();
        // A CAD without cells or blocks has no first choice.
        RGoutCells->setVisible(ustn);
        // A hidden radio button can stay checked, and Request would go on answering Cells. The
        // check is therefore moved to a choice the person can see.
        if (!ustn && RGoutCells->isChecked())
            RGoutCrosses->setChecked(true);
    }
}

void TGenSiatkiF::showEvent(QShowEvent* event)
{
    // Before the base call, so that the window comes up with the right captions and choices.
    fitToCad();
    QDialog::showEvent(event);
    SetTopMost(this, true);
}
