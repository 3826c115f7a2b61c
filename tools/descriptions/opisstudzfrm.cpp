/*
 * Lets the user type elevations and turns them into the two texts that the caller places in the
 * drawing. The constructor builds one set of widgets, and SetConduitLayout relabels or hides some
 * of them to switch between the two layouts. EditGChange is the one place where input becomes
 * output: it runs on typing, on a click of the check box, on showing and on OK, and it leaves the
 * result in TopText and BottomText. DialogAnswer goes back to 2 whenever the dialog is shown and
 * becomes 1 only through OK, so it has to be read after the dialog closes.
 */
#include "tools/descriptions/opisstudzfrm.h"

#include "common/windowutils.h"
#include "tools/descriptions/elevationtexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so that a widget can be created, named and assigned
// in one expression.
template <class W>
W* studzNamed(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TOpisStudzFrm::TOpisStudzFrm(QWidget* owner)
    : TPointerform(owner)
{
    setObjectName(QStringLiteral("OpisStudzFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Opis piętrowy"));

    Label2 = studzNamed(new QLabel(QStringLiteral("Góra:")), "Label2");
    EditG = studzNamed(new QLineEdit, "EditG");
    Label3 = studzNamed(new QLabel(QStringLiteral("Dół:")), "Label3");
    EditD = studzNamed(new QLineEdit, "EditD");
    EditD->setToolTip(
        QStringLiteral("Jeśli chcesz umieścić więcej rzędnych - wpisz je rozdzielając spacjami"));
    CheckBox1 = studzNamed(new QCheckBox(QStringLiteral("Rzędna dolna jako różnica")), "CheckBox1");
    Label4 = studzNamed(new QLabel(QStringLiteral("Precyzja:")), "Label4");
    SpinEditPrec = studzNamed(new QSpinBox, "SpinEditPrec");
    // Keeps the precision passed to ComputeElevationTexts at 1, 2 or 3.
    SpinEditPrec->setRange(1, 3);
    SpinEditPrec->setValue(2);
    Label1 = studzNamed(new QLabel, "Label1");
    Label1->setMinimumWidth(180);

    GroupBox1 = studzNamed(new QGroupBox(QStringLiteral("Odnośnik/podkreślenie")), "GroupBox1");
    RadioButtonUnderline = studzNamed(new QRadioButton(QStringLiteral("Podkreślenie")), "RadioButtonUnderline");
    RadioButtonLeft = studzNamed(new QRadioButton(QStringLiteral("Odnośnik lewy")), "RadioButtonLeft");
    RadioButtonRight = studzNamed(new QRadioButton(QStringLiteral("Odnośnik prawy")), "RadioButtonRight");
    RadioButtonNone = studzNamed(new QRadioButton(QStringLiteral("Brak")), "RadioButtonNone");
    RadioButtonRotate = studzNamed(new QRadioButton(QStringLiteral("Tekst z obrotem")), "RadioButtonRotate");
    RadioButtonUnderline->setChecked(true);
    // The group makes the five choices exclude each other. It belongs to the dialog but does not
    // own the buttons, which get GroupBox1 as their parent through its layout.
    auto* lines = new QButtonGroup(this);
    auto* choices = new QVBoxLayout(GroupBox1);
    for (QRadioButton* button : {RadioButtonUnderline, RadioButtonLeft, RadioButtonRight,
                                 RadioButtonNone, RadioButtonRotate}) {
        lines->addButton(button);
        choices->addWidget(button);
    }

    BitBtn1 = studzNamed(new QPushButton(QStringLiteral("OK")), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = studzNamed(new QPushButton(QStringLiteral("Anuluj")), "BitBtn2");

    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(EditG, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(EditD, 1, 1);
    fields->addWidget(CheckBox1, 2, 0, 1, 2);
    auto* precision = new QHBoxLayout;
    precision->addWidget(Label4);
    precision->addWidget(SpinEditPrec);
    precision->addStretch();
    fields->addLayout(precision, 3, 0, 1, 2);
    fields->addWidget(Label1, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* columns = new QHBoxLayout;
    columns->addLayout(fields, 1);
    columns->addWidget(GroupBox1);
    // The widgets were created without a parent. Joining the dialog's layout gives them one, so Qt
    // deletes them together with the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    connect(EditG, &QLineEdit::textChanged, this, &TOpisStudzFrm::EditGChange);
    connect(EditD, &QLineEdit::textChanged, this, &TOpisStudzFrm::EditGChange);
    // clicked comes from the user only; a setChecked call from code does not recompute the texts.
    connect(CheckBox1, &QCheckBox::clicked, this, &TOpisStudzFrm::EditGChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TOpisStudzFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    SetVistaFonts(this);
    // Must follow the creation of the widgets, since it writes to them. It also hides
    // RadioButtonRotate, which belongs to the conduit layout.
    SetConduitLayout(false);
    EditGChange();
}

// Hiding changes visibility only: EditD and CheckBox1 keep their contents, and EditGChange reads
// them in both layouts.
void TOpisStudzFrm::SetConduitLayout(bool conduit)
{
    m_conduit = conduit;
    setWindowTitle(conduit ? QStringLiteral("Rzędna przewodu") : QStringLiteral("Opis piętrowy"));
    GroupBox1->setTitle(conduit ? QStringLiteral("Opcje") : QStringLiteral("Odnośnik/podkreślenie"));
    Label2->setText(conduit ? QStringLiteral("Rzędna:") : QStringLiteral("Góra:"));
    for (QWidget* w : {static_cast<QWidget*>(EditD), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(CheckBox1)})
        w->setVisible(!conduit);
    RadioButtonUnderline->setText(conduit ? QStringLiteral("Na przewodzie")
                                          : QStringLiteral("Podkreślenie"));
    RadioButtonNone->setText(conduit ? QStringLiteral("Zwykły tekst") : QStringLiteral("Brak"));
    RadioButtonRotate->setVisible(conduit);
    adjustSize();
}

// Label3 is set from the result too, so its caption follows the computation and not
// SetConduitLayout.
void TOpisStudzFrm::EditGChange()
{
    const ElevationTexts texts =
        ComputeElevationTexts(EditG->text(), EditD->text(), CheckBox1->isChecked(),
                              SpinEditPrec->value(), DecimalSeparatorDot);
    Label3->setText(texts.lowerLabel);
    Label1->setText(texts.resultLine);
    // palette() gives a read-only reference, so a copy is changed and set back.
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, texts.resultRed ? Qt::red : Qt::black);
    Label1->setPalette(palette);
    TopText = texts.topText;
    BottomText = texts.bottomText;
}

void TOpisStudzFrm::BitBtn1Click()
{
    // A change of the precision does not call EditGChange by itself, so the texts are computed
    // again here with the value that stands at OK.
    EditGChange();
    DialogAnswer = 1;
    accept();
}

void TOpisStudzFrm::showEvent(QShowEvent* event)
{
    // The form is reused, so the 1 of an earlier OK must not survive; Anuluj then leaves 2.
    DialogAnswer = 2;
    // The separator may have changed since the last run.
    EditGChange();
    TPointerform::showEvent(event);
}
