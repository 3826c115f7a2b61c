/*
 * Shows one stored person or organisation value as rows of label and text, with a nil box and
 * reason for when there is no data, and builds the value again on OK. Load picks the layout from
 * the model version and attribute name, then fills the grid from LoadPersonData; data() collects
 * the widgets back into a PersonData, which PersonResult turns into text. The layout stays in
 * m_layout for the later calls, so Load has to come before result(). m_loading tells cellChanged
 * that the code, not the user, is writing a cell.
 */
#include "exchange/attributes/gesdaneosobyeditorfrm.h"

#include "cadbridge/readback/pickelement.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadbridge/xdata/xdata.h"
#include "common/dialogservice.h"
#include "common/windowutils.h"
#include "exchange/attributes/typedvalue.h"
#include "platform/automationerror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TGES_DaneOsobyEditorFrm::TGES_DaneOsobyEditorFrm(int baseModelVersion, QWidget* parent)
    : QDialog(parent)
    , m_version(baseModelVersion)
{
    setObjectName(QStringLiteral("GES_DaneOsobyEditorFrm"));
    setWindowTitle(QStringLiteral("GES_DaneOsoby - edycja"));
    // "Wskaż" picks in the CAD while the editor is open.
    MakeModalToOwner(this);
    auto* layout = new QVBoxLayout(this);
    StringGrid1 = new QTableWidget(0, 2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Atrybut"), QStringLiteral("Wartość")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->horizontalHeader()->resizeSection(0, 140);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto* nilRow = new QHBoxLayout;
    CheckBoxNil = new QCheckBox(QStringLiteral("Brak danych z powodu:"));
    CheckBoxNil->setObjectName(QStringLiteral("CheckBoxNil"));
    ComboBoxNil = new QComboBox;
    ComboBoxNil->setObjectName(QStringLiteral("ComboBoxNil"));
    ComboBoxNil->addItems(PersonNilReasons());
    nilRow->addWidget(CheckBoxNil);
    nilRow->addWidget(ComboBoxNil, 1);
    ButtonPick = new QToolButton;
    ButtonPick->setObjectName(QStringLiteral("ButtonPick"));
    ButtonPick->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    ButtonPick->setToolTip(QStringLiteral("Pobierz dane z elementu klikniętego na rysunku"));
    ButtonOK = new QPushButton(QStringLiteral("OK"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Anuluj"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonPick);
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(nilRow);
    layout->addLayout(buttons);
    resize(420, 330);

    connect(CheckBoxNil, &QCheckBox::toggled, this, [this] { updateOk(); });
    connect(StringGrid1, &QTableWidget::cellChanged, this, &TGES_DaneOsobyEditorFrm::cellChanged);
    // Pressing a cell counts as wanting to give data, so it clears the nil box. In a GES layout
    // that also disables OK through toggled and updateOk until one of the three names is filled
    // in.
    connect(StringGrid1, &QTableWidget::cellPressed, this, [this] { CheckBoxNil->setChecked(false); });
    connect(ButtonPick, &QToolButton::clicked, this, &TGES_DaneOsobyEditorFrm::ButtonPickClick);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TGES_DaneOsobyEditorFrm::Load(const QString& attributeName, const QString& value)
{
    m_name = attributeName;
    // The layout fixes both the rows shown here and the group written by result(), so it is set
    // before anything else is read from the value.
    m_layout = PersonLayoutFor(m_version, attributeName);
    const bool party = m_layout == PersonLayout::ResponsibleParty;
    setWindowTitle(party ? QStringLiteral("CI_ResponsibleParty - edycja") : QStringLiteral("GES_DaneOsoby - edycja"));
    CheckBoxNil->setText(party ? QStringLiteral("Brak danych") : QStringLiteral("Brak danych z powodu:"));
    ComboBoxNil->setVisible(!party);
    resize(width(), party ? 430 : 330); // every row of the party in view

    const PersonData loaded = LoadPersonData(m_layout, value);
    const QList<PersonField> fields = PersonFields(m_layout);
    // Putting items into the grid emits cellChanged. Without the flag each loaded text would be
    // cleaned as if typed, and a half-filled grid would be judged by updateOk.
    m_loading = true;
    StringGrid1->setRowCount(int(fields.size()));
    for (int row = 0; row < fields.size(); ++row) {
        auto* label = new QTableWidgetItem(fields[row].label);
        label->setFlags(Qt::ItemIsEnabled); // the labels cannot be selected
        StringGrid1->setItem(row, 0, label);
        StringGrid1->setItem(row, 1, new QTableWidgetItem(loaded.values.value(row)));
    }
    m_loading = false;
    // The hidden address has no row in the grid; it is carried here from Load to data() so that an
    // edit of other fields does not lose it.
    m_hiddenAddress = loaded.hiddenAddress;
    ComboBoxNil->setCurrentText(loaded.nilReason);
    CheckBoxNil->setChecked(loaded.nil);
    // Called outright because toggled fires only on a change: a box that was clear and stays clear
    // would leave OK in the state of the former value.
    updateOk();
}

PersonData TGES_DaneOsobyEditorFrm::data() const
{
    PersonData d;
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        const QTableWidgetItem* item = StringGrid1->item(row, 1);
        // A cell without an item still adds an empty string. PersonResult finds the fields by
        // position, so a skipped row would shift the ones after it.
        d.values << (item ? item->text() : QString());
    }
    d.hiddenAddress = m_hiddenAddress;
    d.nil = CheckBoxNil->isChecked();
    d.nilReason = ComboBoxNil->currentText();
    return d;
}

QString TGES_DaneOsobyEditorFrm::result() const
{
    return PersonResult(m_layout, data());
}

void TGES_DaneOsobyEditorFrm::updateOk()
{
    // A party may be given back with no field filled, so its OK button is left alone.
    if (m_layout != PersonLayout::ResponsibleParty)
        ButtonOK->setEnabled(PersonResultAllowed(m_layout, data()));
}

// A typed value goes into the group only as the group can hold it.
void TGES_DaneOsobyEditorFrm::cellChanged(int row, int column)
{
    if (m_loading || column != 1)
        return;
    QTableWidgetItem* item = StringGrid1->item(row, column);
    const std::optional<QString> clean = CleanTypedValue(item->text());
    // setText below emits cellChanged again; the flag makes that nested call return at once.
    m_loading = true;
    if (!clean) {
        DialogService::current().showMessage(MessageRequest(UnbalancedParenthesesMessage(), MsgDlgType::Warning, mbOK));
        item->setText(QString());
    } else if (*clean != item->text()) {
        // The cell takes the cleaned text so that the user sees what will be stored: "a;b" typed
        // becomes "a,b", since ";" separates the fields of a group.
        item->setText(*clean);
    }
    m_loading = false;
    // Typing can reach a cell without a mouse press, so the nil box is cleared here too. If it was
    // already clear no signal comes, hence the separate updateOk.
    CheckBoxNil->setChecked(false);
    updateOk();
}

void TGES_DaneOsobyEditorFrm::ButtonPickClick()
{
    if (!vkUseOle)
        return;
    const bool opened = vkConnect();
    QString value;
    // Set only once a value has been read. An empty handle, a vkGetXData result other than 1 or an
    // AutomationError leaves it false, and the dialog keeps what it shows.
    bool picked = false;
    try {
        double x = 0.0;
        double y = 0.0;
        QString handle;
        vkPickElement(QStringLiteral("Wskaż element:"), x, y, handle);
        if (!handle.isEmpty()) {
            QString attributes;
            if (vkGetXData(vkElementFromHandle(handle), vkXDataAppName, attributes) == 1) {
                value = PersonValueFromElement(m_name, attributes);
                picked = true;
            }
        }
    } catch (const platform::AutomationError&) {
    }
    // Reached after a caught AutomationError as well, so a true result of vkConnect is matched by
    // a disconnect.
    if (opened)
        vkDisconnect();
    // Load replaces the whole content, the hidden address included. An element with neither person
    // attribute gives an empty value, which ticks the nil box.
    if (picked)
        Load(m_name, value);
}
