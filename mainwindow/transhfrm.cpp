/*
 * Builds the dialog's controls in code, keeps dependent inputs enabled only while the choice they
 * belong to is on, and turns the controls into a HeightTextOptions value. The constructor creates,
 * lays out and connects the controls, then runs the three toggle handlers once so that the first
 * display agrees with the initial choices. A caller runs Execute, which clears the accepted flag
 * and blocks until the window closes, and asks for Options when it returned true. Options reads
 * the live controls and not a copy taken at "Start", so the entered values also stay for the next
 * run of the same window.
 */
#include "mainwindow/transhfrm.h"

#include "common/dialogservice.h"
#include "common/language.h"
#include "common/valedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so that creating, naming and assigning it fit into one
// expression.
template <class W>
W* transHNamed(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The edit is made without a parent; it gets one when the constructor puts it into the layout of a
// group box.
TValEdit* transHValueEdit(const char* name, int precision, double value)
{
    auto* edit = transHNamed(new TValEdit, name);
    edit->setPrecision(precision);
    edit->setValue(value);
    return edit;
}

} // namespace

// The window stays on top of the others while it is open. The controls are created without
// parents: each group box takes over what its layout holds, and the window's own layout takes over
// the boxes, so a control left out of the layouts would have no owner.
TTransHfrm::TTransHfrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TransHfrm"));
    setWindowTitle(QStringLiteral("Translacja i zaokrąglanie rzędnych"));

    RadioButtonDH = transHNamed(new QRadioButton(QStringLiteral("Translacja rzędnych o stałą wartość: ")), "RadioButtonDH");
    ValEditDH = transHValueEdit("ValEditDH", -1, 0.0);
    RadioButtonUpd = transHNamed(new QRadioButton(QStringLiteral("Aktualizacja rzędnych na podstawie tabeli")), "RadioButtonUpd");
    RadioButtonDH->setChecked(true);
    // The group is exclusive: checking RadioButtonUpd clears RadioButtonDH. That is why a
    // connection to RadioButtonDH alone notices a change in either direction; the precision pair
    // below works the same way.
    auto* operation = new QButtonGroup(this);
    operation->addButton(RadioButtonDH);
    operation->addButton(RadioButtonUpd);

    CheckBoxHRange = transHNamed(new QCheckBox(QStringLiteral("Ograniczony zakres rzędnych")), "CheckBoxHRange");
    LabelHmin = transHNamed(new QLabel(QStringLiteral("H min:")), "LabelHmin");
    ValEditHmin = transHValueEdit("ValEditHmin", 2, 0.0);
    LabelHmax = transHNamed(new QLabel(QStringLiteral("H max:")), "LabelHmax");
    ValEditHmax = transHValueEdit("ValEditHmax", 2, 1000.0);

    RadioButtonOrg = transHNamed(new QRadioButton(QStringLiteral("Taka jak oryginalny tekst")), "RadioButtonOrg");
    RadioButtonPrec = transHNamed(new QRadioButton(QStringLiteral("Ustalona liczba miejsc po przecinku (kropce):")),
                            "RadioButtonPrec");
    RadioButtonOrg->setChecked(true);
    auto* precision = new QButtonGroup(this);
    precision->addButton(RadioButtonOrg);
    precision->addButton(RadioButtonPrec);
    SpinEditPrec = transHNamed(new QSpinBox, "SpinEditPrec");
    // The lowest choice is 1 because Options gives 0 for "as in the original text"; a 0 chosen
    // here could not be told from that.
    SpinEditPrec->setRange(1, 3);
    SpinEditPrec->setValue(2);

    CheckBox3D = transHNamed(new QCheckBox(QStringLiteral("Zaktualizuj H elementu (dla map 3D)")), "CheckBox3D");
    BitBtn1 = transHNamed(new QPushButton(QStringLiteral("Start")), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = transHNamed(new QPushButton(QStringLiteral("Anuluj")), "BitBtn2");

    auto* operationBox = new QGroupBox(QStringLiteral("Operacja"));
    auto* operationGrid = new QGridLayout(operationBox);
    operationGrid->addWidget(RadioButtonDH, 0, 0);
    operationGrid->addWidget(ValEditDH, 0, 1);
    operationGrid->addWidget(RadioButtonUpd, 1, 0, 1, 2);

    auto* rangeBox = new QGroupBox(QStringLiteral("Zakres"));
    auto* rangeGrid = new QGridLayout(rangeBox);
    rangeGrid->addWidget(CheckBoxHRange, 0, 0, 1, 4);
    rangeGrid->addWidget(LabelHmin, 1, 0);
    rangeGrid->addWidget(ValEditHmin, 1, 1);
    rangeGrid->addWidget(LabelHmax, 1, 2);
    rangeGrid->addWidget(ValEditHmax, 1, 3);

    auto* precisionBox = new QGroupBox(QStringLiteral("Dokładność zapisu"));
    auto* precisionGrid = new QGridLayout(precisionBox);
    precisionGrid->addWidget(RadioButtonOrg, 0, 0, 1, 2);
    precisionGrid->addWidget(RadioButtonPrec, 1, 0);
    precisionGrid->addWidget(SpinEditPrec, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(operationBox);
    layout->addWidget(rangeBox);
    layout->addWidget(precisionBox);
    layout->addWidget(CheckBox3D);
    layout->addLayout(buttons);

    // Connected to toggled and not to clicked, so the dependent inputs also follow a change made
    // by code.
    connect(RadioButtonDH, &QRadioButton::toggled, this, &TTransHfrm::RadioButtonDHClick);
    connect(CheckBoxHRange, &QCheckBox::toggled, this, &TTransHfrm::CheckBoxHRangeClick);
    connect(RadioButtonPrec, &QRadioButton::toggled, this, &TTransHfrm::RadioButtonPrecClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TTransHfrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The initial states were set before the connections existed, so no signal has reached the
    // handlers yet. Without these calls the range fields and the decimals would start enabled
    // although their choices are off.
    RadioButtonDHClick();
    CheckBoxHRangeClick();
    RadioButtonPrecClick();
}

// The result code of exec is not used: the answer is the flag, which only BitBtn1Click sets.
// Closing by "Anuluj", Escape or the title bar leaves it false.
bool TTransHfrm::Execute()
{
    FormShow();
    exec();
    return m_accepted;
}

// Needed for a window that is run more than once: without it a cancelled second run would still
// report the acceptance of the first.
void TTransHfrm::FormShow()
{
    m_accepted = false;
}

// The limits are compared only while the range is switched on, so values left in the disabled
// fields cannot block "Start". Equal limits pass: 100 to 100 is accepted, 120 to 100 brings the
// warning and leaves the window open for correction.
void TTransHfrm::BitBtn1Click()
{
    // A range whose minimum lies above its maximum would pass no text at all.
    if (CheckBoxHRange->isChecked() && ValEditHmin->value() > ValEditHmax->value()) {
        DialogService::current().showMessage(MessageRequest(
            LangMsg(QStringLiteral("TransHMsgRange"),
                    QStringLiteral("Wartość „H min” nie może być większa od wartości „H max”.")),
            MsgDlgType::Warning, mbOK));
        return;
    }
    m_accepted = true;
    accept();
}

void TTransHfrm::RadioButtonDHClick()
{
    ValEditDH->setEnabled(RadioButtonDH->isChecked());
}

void TTransHfrm::CheckBoxHRangeClick()
{
    const bool on = CheckBoxHRange->isChecked();
    // The casts give the list one element type, which the compiler cannot deduce from labels and
    // edits together.
    for (QWidget* w : {static_cast<QWidget*>(LabelHmin), static_cast<QWidget*>(LabelHmax),
                       static_cast<QWidget*>(ValEditHmin), static_cast<QWidget*>(ValEditHmax)})
        w->setEnabled(on);
}

void TTransHfrm::RadioButtonPrecClick()
{
    SpinEditPrec->setEnabled(RadioButtonPrec->isChecked());
}

// Disabled fields are passed on as well: the shift is filled in when updating from tables, and the
// limits when the range is off. The mode and limitRange tell which of them matter. CheckBox3D is
// not part of the result.
HeightTextOptions TTransHfrm::Options(double searchRadius) const
{
    HeightTextOptions o;
    o.mode = RadioButtonUpd->isChecked() ? HeightTextOptions::Mode::UpdateFromTables
                                         : HeightTextOptions::Mode::Translate;
    o.shift = double(ValEditDH->value());
    o.limitRange = CheckBoxHRange->isChecked();
    o.minHeight = double(ValEditHmin->value());
    o.maxHeight = double(ValEditHmax->value());
    // With the spin box at 2, this gives 2 while RadioButtonPrec is checked and 0 while
    // RadioButtonOrg is, whatever number the disabled box still shows.
    o.fixedDecimals = RadioButtonPrec->isChecked() ? SpinEditPrec->value() : 0;
    o.searchRadius = searchRadius;
    return o;
}
