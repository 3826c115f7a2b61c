/*
 * Settings window and command loop for marking contour heights between two points picked in the
 * CAD. Interpolate reads the widgets directly, takes both points from the chosen source (a height
 * text, the model or the tables), passes the pair to ContourMarks and draws the marks whose kind
 * is ticked. The pick methods share one convention: an empty result means the pick was given up
 * and ends the command. As the table source is usable only while tables exist, applyTableChoice
 * runs both when the window is shown and when the command starts.
 */
#include "tools/interpolation/interpolatsetupfrm.h"

#include "cadbridge/input/pointinput.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/readback/picktext.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/textsettings.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/valedit.h"
#include "common/windowutils.h"
#include "definitions/pointlabels.h"
#include "tools/shared/savedsymbology.h"
#include "tools/shared/toolwarning.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Hands back the pointer it was given, with its own type, so a widget can be created, named and
// assigned in one expression.
template <class T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A table point is the clicked one within a centimetre.
constexpr double kTableRadius = 0.01;

} // namespace

TInterpolatSetupFrm::TInterpolatSetupFrm(QWidget* mainWindow, const PointTables& tables,
                                         std::function<bool()> tablesExist)
    : TPointerform(mainWindow)
    , m_tables(tables)
    , m_tablesExist(std::move(tablesExist))
{
    setObjectName(QStringLiteral("InterpolatSetupFrm"));
    setWindowTitle(QStringLiteral("Ustawienia pomocnika interpolacji ręcznej"));

    GroupBox1 = named(new QGroupBox(QStringLiteral("Pobieraj wartość rzędnej z")), "GroupBox1");
    RadioButtonInterpolatM1 = named(new QRadioButton(QStringLiteral("tekstu będącego rzędną")), "RadioButtonInterpolatM1");
    RadioButtonInterpolatM2 = named(new QRadioButton(QStringLiteral("modelu")), "RadioButtonInterpolatM2");
    RadioButtonInterpolatM3 = named(new QRadioButton(QStringLiteral("tabel współrzędnych")), "RadioButtonInterpolatM3");
    RadioButtonInterpolatM1->setChecked(true);
    auto* sources = new QVBoxLayout(GroupBox1);
    // Under the common parent GroupBox1 the radio buttons exclude one another, so checking one
    // clears the others; applyTableChoice relies on this.
    for (QRadioButton* source : {RadioButtonInterpolatM1, RadioButtonInterpolatM2, RadioButtonInterpolatM3})
        sources->addWidget(source);

    CheckBoxW1 = named(new QCheckBox(QStringLiteral("Warstwica pogrubiona")), "CheckBoxW1");
    EditW1 = named(new QLineEdit(QStringLiteral("3")), "EditW1");
    CheckBoxW2 = named(new QCheckBox(QStringLiteral("Warstwica ciągła")), "CheckBoxW2");
    EditW2 = named(new QLineEdit(QStringLiteral("4")), "EditW2");
    CheckBoxW3 = named(new QCheckBox(QStringLiteral("Warstwica pomocnicza")), "CheckBoxW3");
    EditW3 = named(new QLineEdit(QStringLiteral("5")), "EditW3");
    CheckBoxW4 = named(new QCheckBox(QStringLiteral("Warstwica uzupełniająca")), "CheckBoxW4");
    EditW4 = named(new QLineEdit(QStringLiteral("6")), "EditW4");
    // The fourth kind stays unticked, so heights such as 10.25 are not drawn until the person asks
    // for them.
    for (QCheckBox* kind : {CheckBoxW1, CheckBoxW2, CheckBoxW3})
        kind->setChecked(true);
    Label1 = named(new QLabel(QStringLiteral("Wysokość tekstu: ")), "Label1");
    EditInterpolatTH = named(new TValEdit, "EditInterpolatTH");
    EditInterpolatTH->setPrecision(2);
    EditInterpolatTH->setValue(0.5L);
    Label2 = named(new QLabel(QStringLiteral("Warstwa: ")), "Label2");
    EditInterpolatLayer = named(new QLineEdit(QStringLiteral("_interpolacja")), "EditInterpolatLayer");
    CheckBoxInterpolat3D = named(new QCheckBox(QStringLiteral("Tryb 3D")), "CheckBoxInterpolat3D");
    CheckBoxInterpolat3D->setToolTip(
        QStringLiteral("Jeśli włączone, teksty są umieszczane na wysokości odpowiadającej wyinterpolowanej rzędnej.") +
        u'\n' + QStringLiteral("Jeśli wyłączone, teksty są umieszczane na płaszczyźnie 0."));
    CheckBoxInterpolatRepeat = named(new QCheckBox(QStringLiteral("Powtarzaj")), "CheckBoxInterpolatRepeat");
    CheckBoxInterpolatRepeat->setChecked(true);
    BitBtn1 = named(new QPushButton(QStringLiteral("OK")), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("Anuluj")), "BitBtn2");
    BitBtn1->setDefault(true);

    auto* kinds = new QGridLayout;
    int row = 0;
    // The row moves on only after the second widget, which keeps a box and its colour side by
    // side; the count then carries on for the text height and the layer.
    for (const auto& [box, colour] : {std::pair{CheckBoxW1, EditW1}, std::pair{CheckBoxW2, EditW2},
                                      std::pair{CheckBoxW3, EditW3}, std::pair{CheckBoxW4, EditW4}}) {
        colour->setMaximumWidth(60);
        colour->setToolTip(QStringLiteral("Kolor"));
        kinds->addWidget(box, row, 0);
        kinds->addWidget(colour, row++, 1);
    }
    kinds->addWidget(Label1, row, 0);
    kinds->addWidget(EditInterpolatTH, row++, 1);
    kinds->addWidget(Label2, row, 0);
    kinds->addWidget(EditInterpolatLayer, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    // The widgets were created without a parent. Installing this layout on the window, with the
    // others nested in it, makes the window their owner, which deletes them; a widget left out of
    // the layouts would have no owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(kinds);
    layout->addWidget(CheckBoxInterpolat3D);
    layout->addWidget(CheckBoxInterpolatRepeat);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    SetVistaFonts(this);
}

// An unset m_tablesExist counts as no tables. A chosen table source then falls back to the height
// texts, and it is not chosen again by itself when tables come back.
void TInterpolatSetupFrm::applyTableChoice()
{
    const bool tables = m_tablesExist && m_tablesExist();
    RadioButtonInterpolatM3->setEnabled(tables);
    if (!tables && RadioButtonInterpolatM3->isChecked())
        RadioButtonInterpolatM1->setChecked(true);
}

// Refreshed at every showing, since the tables can come or go while the window is hidden.
void TInterpolatSetupFrm::showEvent(QShowEvent* event)
{
    applyTableChoice();
    TPointerform::showEvent(event);
}

// Repeats until the picked text is a number or the pick is given up. The height is read from the
// wording of the text, and only the position comes from where it lies.
std::optional<HeightPoint> TInterpolatSetupFrm::pickHeightText(const QString& prompt, const QString& again)
{
    QString asked = prompt;
    while (true) {
        PickedText picked;
        if (vkPickText(asked, picked) != 1)
            return std::nullopt;
        // A text that is no height would give a height of 0: the person picks again.
        if (IsNumber(picked.text))
            return HeightPoint{picked.X, picked.Y, StrToFloatTolerant(picked.text)};
        // From the second try on, the prompt also says why the last pick was not taken.
        asked = again;
    }
}

// Takes position and height straight from the picked point, so there is nothing to look up and no
// second try.
std::optional<HeightPoint> TInterpolatSetupFrm::pickModelPoint(const QString& prompt)
{
    HeightPoint p;
    if (vkGetPoint(prompt, p.X, p.Y, p.z) != 1)
        return std::nullopt;
    return p;
}

// The click only serves the search: its z is dropped, and the returned position and height are
// those of the table point found. A click with no such point within kTableRadius asks again.
std::optional<HeightPoint> TInterpolatSetupFrm::pickTablePoint(const QString& prompt, const QString& again)
{
    QString asked = prompt;
    while (true) {
        double x = 0, y = 0, z = 0;
        if (vkGetPoint(asked, x, y, z) != 1)
            return std::nullopt;
        QString number;
        HeightPoint p;
        if (m_tables.FindNearestTablePoint(true, number, x, y, kTableRadius, p.X, p.Y, p.z))
            return p;
        asked = again;
    }
}

void TInterpolatSetupFrm::drawMark(const ContourMark& mark)
{
    const std::pair<QCheckBox*, QLineEdit*> kinds[] = {
        {CheckBoxW1, EditW1}, {CheckBoxW2, EditW2}, {CheckBoxW3, EditW3}, {CheckBoxW4, EditW4}};
    // The kind is used as an index, so the rows above must keep the order of ContourKind: Index is
    // 0 and takes CheckBoxW1, Supplementary is 3 and takes CheckBoxW4. A new kind needs a row
    // here, or the index runs past the end.
    const auto& [box, colour] = kinds[int(mark.kind)];
    if (!box->isChecked())
        return;
    vkSetActiveColor(vkColorIndexFromText(colour->text()));
    // An empty layer name leaves the active level as it is, and below, a text height of zero or
    // less does the same for the text size.
    if (!EditInterpolatLayer->text().isEmpty())
        vkSetActiveLevel(EditInterpolatLayer->text());
    const double height = double(EditInterpolatTH->value());
    if (height > 0)
        vkSetTextSize(height, height, 0);
    vkSetTextJustification(25);
    // The number written is the contour's height in both modes; the 3D box decides only whether
    // the text lies at that height or at 0.
    vkDrawText(FloatToStrComma(-1, mark.h), mark.X, mark.Y, CheckBoxInterpolat3D->isChecked() ? mark.h : 0.0);
}

void TInterpolatSetupFrm::Interpolate()
{
    // Tables detached since the window was last shown leave no table to look in.
    applyTableChoice();
    // Both objects live through all repeats and are destroyed on every way out, `saved` before
    // `link`.
    const CadOperation link;
    const SavedTextSymbology saved;
    // The keys are plain ASCII, while the Polish wordings hold letters that must be decoded as
    // UTF-8.
    const auto text = [](const char* key, const char* polish) {
        return LangMsg(QString::fromLatin1(key), QString::fromUtf8(polish));
    };
    // The body runs at least once, and the repeat box is read after each pair, so clearing it
    // meanwhile ends the command after the current pair.
    do {
        std::optional<HeightPoint> first, second;
        // The source is looked up anew for each pair. In each branch the second point is asked for
        // only when the first was given, so giving up once is enough.
        if (RadioButtonInterpolatM2->isChecked()) {
            first = pickModelPoint(text("InterpolatMsg4", "Wskaż punkt początkowy:"));
            if (first)
                second = pickModelPoint(text("InterpolatMsg5", "Wskaż punkt końcowy:"));
        } else if (RadioButtonInterpolatM3->isChecked()) {
            first = pickTablePoint(text("InterpolatMsg4", "Wskaż punkt początkowy:"),
                                   text("InterpolatMsg6", "Nie znaleziono punktu w bazie. Wskaż ponownie punkt początkowy:"));
            if (first)
                second = pickTablePoint(text("InterpolatMsg5", "Wskaż punkt końcowy:"),
                                        text("InterpolatMsg7", "Nie znaleziono punktu w bazie. Wskaż ponownie punkt końcowy:"));
        } else {
            first = pickHeightText(text("InterpolatMsg1", "Wskaż tekst rzędnej początkowej:"),
                                   text("InterpolatMsg8", "Tekst nie jest rzędną. Wskaż ponownie tekst rzędnej początkowej:"));
            if (first)
                second = pickHeightText(text("InterpolatMsg2", "Wskaż tekst rzędnej końcowej:"),
                                        text("InterpolatMsg9", "Tekst nie jest rzędną. Wskaż ponownie tekst rzędnej końcowej:"));
        }
        // Giving up either pick ends the command even with the repeat box ticked.
        if (!first || !second)
            return;
        // A refused pair comes with no marks, so the drawing loop below does nothing after the
        // warning. Points of equal height give neither marks nor a refusal, and the command goes
        // on silently.
        const ContourMarkList list = ContourMarks(*first, *second);
        if (!list.refusal.isEmpty())
            ToolWarning(list.refusal);
        for (const ContourMark& mark : list.marks)
            drawMark(mark);
    } while (CheckBoxInterpolatRepeat->isChecked());
}
