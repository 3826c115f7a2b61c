/*
 * Runs the dialog that composes a conduit description from kind, type, source, sizes and count.
 * Choosing a kind sets the codes, which decide the boxes shown. Changes in the boxes lead to
 * TworzOpis, which rebuilds the description from what they hold. NetworkKind is a blank while the
 * user may choose the kind, and a letter once one is set. The recent values live as lines in the
 * hidden MemoRecent: LoadRecent spreads them over the lists and BitBtn1Click adds the new ones.
 */
#include "tools/descriptions/opisprzewfrm.h"

#include "common/windowutils.h"
#include "tools/descriptions/networkkinds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template <class W>
W* przewNamed(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox* editableCombo(const char* name)
{
    auto* box = przewNamed(new QComboBox, name);
    box->setEditable(true);
    // Enter must not add typed text to the list by itself; the lists are filled from MemoRecent
    // alone.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// The list of an editable box filled anew; what stands in its edit stays.
void refill(QComboBox* box, const QStringList& items)
{
    // Clearing the box and setting its text would emit editTextChanged and rebuild the description
    // in the middle of the refill.
    const QSignalBlocker quiet(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

} // namespace

TOpisPrzewFrm::TOpisPrzewFrm(QWidget* owner)
    : TPointerform(owner)
{
    setObjectName(QStringLiteral("OpisPrzewFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Opis przewodu"));

    LabelRodzaj = przewNamed(new QLabel(QStringLiteral("Rodzaj:")), "LabelRodzaj");
    ComboBoxRodzaj = przewNamed(new QComboBox, "ComboBoxRodzaj");
    ComboBoxRodzaj->setToolTip(QStringLiteral("Rodzaj sieci"));
    // The leading :: is needed because the form has a member of the same name that hides the type.
    for (const ::NetworkKind& kind : NetworkKinds())
        ComboBoxRodzaj->addItem(kind.item);
    // Index -1 marks a box not set up yet; showEvent looks for it and makes the first choice.
    ComboBoxRodzaj->setCurrentIndex(-1);
    LabelTyp = przewNamed(new QLabel, "LabelTyp");
    ComboBoxTyp = przewNamed(new QComboBox, "ComboBoxTyp");
    ComboBoxTyp->setToolTip(QStringLiteral("Typ sieci"));
    LabelZRD = przewNamed(new QLabel(QStringLiteral("ZRD:")), "LabelZRD");
    ComboBoxZRD = przewNamed(new QComboBox, "ComboBoxZRD");
    ComboBoxZRD->setToolTip(QStringLiteral("Źródło danych o położeniu"));
    ComboBoxZRD->addItems(DataSourceItems());
    ComboBoxZRD->setCurrentIndex(-1);
    LabelSzer = przewNamed(new QLabel(QStringLiteral("Szer:")), "LabelSzer");
    ComboBoxSzer = editableCombo("ComboBoxSzer");
    LabelWys = przewNamed(new QLabel(QStringLiteral("Wys:")), "LabelWys");
    ComboBoxWys = editableCombo("ComboBoxWys");
    LabelLi = przewNamed(new QLabel(QStringLiteral("Liczba:")), "LabelLi");
    EditLi = przewNamed(new QSpinBox, "EditLi");
    EditLi->setRange(0, 99999);
    LabelOpis = przewNamed(new QLabel(QStringLiteral("Opis przewodu:")), "LabelOpis");
    ComboBoxOpis = editableCombo("ComboBoxOpis");
    ComboBoxOpis->setMinimumContentsLength(16);

    GroupBoxPozycja = przewNamed(new QGroupBox(QStringLiteral("Pozycja")), "GroupBoxPozycja");
    RadioButton1 = przewNamed(new QRadioButton(QStringLiteral("nad linią")), "RadioButton1");
    RadioButton2 = przewNamed(new QRadioButton(QStringLiteral("pod linią")), "RadioButton2");
    RadioButton3 = przewNamed(new QRadioButton(QStringLiteral("na linii (przecinanie/zasłanianie)")),
                         "RadioButton3");
    RadioButton1->setChecked(true);
    auto* positions = new QButtonGroup(this);
    auto* positionLayout = new QVBoxLayout(GroupBoxPozycja);
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) {
        positions->addButton(button);
        positionLayout->addWidget(button);
    }
    // Never shown: it only stores the recent entries, one a line, in the form RecentLine gives
    // them.
    MemoRecent = przewNamed(new QPlainTextEdit(this), "MemoRecent");
    MemoRecent->hide();

    BitBtn1 = przewNamed(new QPushButton(QStringLiteral("OK")), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = przewNamed(new QPushButton(QStringLiteral("Anuluj")), "BitBtn2");

    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [label, field] :
         {std::pair<QWidget*, QWidget*>{LabelRodzaj, ComboBoxRodzaj}, {LabelTyp, ComboBoxTyp},
          {LabelZRD, ComboBoxZRD}, {LabelSzer, ComboBoxSzer}, {LabelWys, ComboBoxWys},
          {LabelLi, EditLi}, {LabelOpis, ComboBoxOpis}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(GroupBoxPozycja);
    layout->addLayout(buttons);
    // The data sources are long; the box shows its choice, the list shows them whole.
    ComboBoxZRD->setMinimumContentsLength(36);
    ComboBoxZRD->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    // `activated` reports choices of the user only. Code that sets an index must therefore call
    // the matching handler itself, as SelectNetworkKind and showEvent do.
    connect(ComboBoxRodzaj, &QComboBox::activated, this, &TOpisPrzewFrm::ComboBoxRodzajChange);
    connect(ComboBoxTyp, &QComboBox::activated, this, &TOpisPrzewFrm::ComboBoxTypChange);
    connect(ComboBoxZRD, &QComboBox::activated, this, &TOpisPrzewFrm::TworzOpis);
    connect(ComboBoxSzer, &QComboBox::editTextChanged, this, &TOpisPrzewFrm::TworzOpis);
    connect(ComboBoxWys, &QComboBox::editTextChanged, this, &TOpisPrzewFrm::TworzOpis);
    connect(EditLi, &QSpinBox::valueChanged, this, &TOpisPrzewFrm::TworzOpis);
    connect(BitBtn1, &QPushButton::clicked, this, &TOpisPrzewFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    SetVistaFonts(this);
}

// Presets the kind before the dialog is shown. A letter from the table fixes it and showEvent then
// locks the box; a letter not found, such as a blank, leaves the choice to the user and does not
// touch the boxes.
void TOpisPrzewFrm::SelectNetworkKind(QChar kind)
{
    const int index = NetworkKindIndex(kind);
    if (index < 0) {
        NetworkKind = u' ';
        return;
    }
    NetworkKind = kind;
    NetworkKindName = NetworkKinds()[std::size_t(index)].item.mid(3);
    // The codes and boxes already fit this kind, so only the recent lists are read again, and the
    // type and sizes entered are kept.
    if (ComboBoxRodzaj->currentIndex() == index) {
        LoadRecent();
        return;
    }
    ComboBoxRodzaj->setCurrentIndex(index);
    ComboBoxRodzajChange();
}

void TOpisPrzewFrm::ComboBoxRodzajChange()
{
    // Cleared before the index is checked, so without a kind no code of the previous one remains.
    TypeCode.clear();
    WidthCode.clear();
    HeightCode.clear();
    CountCode.clear();
    const int index = ComboBoxRodzaj->currentIndex();
    if (index < 0)
        return;
    const ::NetworkKind& kind = NetworkKinds()[std::size_t(index)];
    NetworkKind = kind.letter();
    TypeCode = kind.typeCode;
    WidthCode = kind.widthCode;
    HeightCode = kind.heightCode;
    CountCode = kind.countCode;

    const bool typed = !TypeCode.isEmpty();
    ComboBoxTyp->clear();
    if (typed) {
        ComboBoxTyp->addItem(QStringLiteral("Pusty"));
        ComboBoxTyp->addItems(kind.types);
        LabelTyp->setText(TypeCode + u':');
    } else {
        // The hidden box still gets one entry, so that index 0 exists and stands for "no type".
        ComboBoxTyp->addItem(QStringLiteral("pusty"));
    }
    ComboBoxTyp->setCurrentIndex(0);
    ComboBoxTyp->setVisible(typed);
    LabelTyp->setVisible(typed);

    // An empty code means the kind lacks this attribute, so label and field disappear together.
    // Otherwise the code itself becomes the label, such as "UBW:".
    const auto show = [](QLabel* label, QWidget* field, const QString& code) {
        label->setVisible(!code.isEmpty());
        field->setVisible(!code.isEmpty());
        if (!code.isEmpty())
            label->setText(code + u':');
    };
    show(LabelSzer, ComboBoxSzer, WidthCode);
    show(LabelWys, ComboBoxWys, HeightCode);
    show(LabelLi, EditLi, CountCode);
    // Only a kind with both codes has a rectangular section, such as k with UBK and UPK. With a
    // width alone the value is a diameter.
    ComboBoxSzer->setToolTip(!WidthCode.isEmpty() && !HeightCode.isEmpty()
                                 ? QStringLiteral("Wymiar poziomy")
                                 : QStringLiteral("Średnica"));
    ComboBoxWys->setToolTip(QStringLiteral("Wymiar pionowy"));
    EditLi->setToolTip(CountCode == u"UKT"
                           ? QStringLiteral("liczba użytych kanałów kanalizacji telekomunikacyjnej")
                           : QStringLiteral("liczba przewodów"));
    // The lists are changed first, with signals blocked, and the description is then built once
    // from the final state of the boxes.
    LoadRecent();
    TworzOpis();
}

void TOpisPrzewFrm::ComboBoxTypChange()
{
    const QString item = ComboBoxTyp->currentText();
    NetworkType = item.isEmpty() ? QChar() : item.at(0);
    TworzOpis();
}

// Replaces whatever stands in the description box, including text typed by hand, so a manual
// change lasts only until another box changes.
void TOpisPrzewFrm::TworzOpis()
{
    const int kind = ComboBoxRodzaj->currentIndex();
    if (kind < 0)
        return;
    ConduitDescriptionParts parts;
    parts.kind = NetworkKinds()[std::size_t(kind)].letter();
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // dialog is not yet on screen, and the parts would be lost when the kind is preset.
    if (!ComboBoxTyp->isHidden() && ComboBoxTyp->currentIndex() > 0)
        parts.type = ComboBoxTyp->currentText().at(0);
    if (ComboBoxZRD->currentIndex() > 0)
        parts.source = ComboBoxZRD->currentText().at(0);
    // For a hidden count box the code stays empty, which makes ConduitDescriptionText ignore the
    // count set below.
    if (!EditLi->isHidden())
        parts.countCode = CountCode;
    parts.count = EditLi->value();
    parts.widthShown = !ComboBoxSzer->isHidden();
    parts.width = ComboBoxSzer->currentText();
    parts.heightShown = !ComboBoxWys->isHidden();
    parts.height = ComboBoxWys->currentText();
    ComboBoxOpis->setEditText(ConduitDescriptionText(parts));
}

void TOpisPrzewFrm::LoadRecent()
{
    const int kind = ComboBoxRodzaj->currentIndex();
    // Without a kind the null letter matches no stored line, so the three lists come out empty.
    const QChar letter = kind < 0 ? QChar() : NetworkKinds()[std::size_t(kind)].letter();
    const QStringList lines = MemoRecent->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    refill(ComboBoxSzer, RecentValues(lines, letter, u's'));
    refill(ComboBoxWys, RecentValues(lines, letter, u'w'));
    refill(ComboBoxOpis, RecentValues(lines, letter, u'o'));
}

// Stores a value under the current kind and tag, as "ks300" for a width of 300. Empty values are
// skipped, and one already present keeps its place, so the oldest entries stay at the top.
void TOpisPrzewFrm::addRecent(QChar tag, const QString& value)
{
    if (value.isEmpty())
        return;
    const QString line = RecentLine(NetworkKind, tag, value);
    QStringList lines = MemoRecent->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    if (lines.contains(line))
        return;
    lines.append(line);
    MemoRecent->setPlainText(lines.join(u'\n'));
}

void TOpisPrzewFrm::BitBtn1Click()
{
    // Replaces the 2 set in showEvent; leaving the dialog in another way keeps that 2.
    DialogAnswer = 1;
    if (NetworkKind != u' ') {
        // Sizes are remembered only if their box belongs to the kind, since a hidden one may still
        // hold a value entered for another.
        if (!ComboBoxSzer->isHidden())
            addRecent(u's', ComboBoxSzer->currentText());
        if (!ComboBoxWys->isHidden())
            addRecent(u'w', ComboBoxWys->currentText());
        addRecent(u'o', ComboBoxOpis->currentText());
    }
    accept();
}

void TOpisPrzewFrm::showEvent(QShowEvent* event)
{
    if (ComboBoxRodzaj->currentIndex() < 0) {
        // Setting up the first kind writes its letter into NetworkKind. The blank has to be
        // restored afterwards, or the kind box would be locked below before the user had chosen
        // anything.
        const QChar chosen = NetworkKind;
        ComboBoxRodzaj->setCurrentIndex(0);
        ComboBoxRodzajChange();
        if (chosen == u' ')
            SelectNetworkKind(u' ');
    }
    if (ComboBoxZRD->currentIndex() < 0) {
        ComboBoxZRD->setCurrentIndex(0);
        TworzOpis();
    }
    // Evaluated after the set-up above, when NetworkKind again tells whether the kind was preset.
    ComboBoxRodzaj->setEnabled(NetworkKind == u' ');
    // Set at each showing, so an OK from an earlier use is not mistaken for the present answer.
    DialogAnswer = 2;
    TPointerform::showEvent(event);
}
