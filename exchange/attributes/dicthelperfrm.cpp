/*
 * Lets the user pick one code from the dictionary of an attribute, in a filtered two-column list.
 * DictionaryChoices builds the entries without touching any widget, and the dialog's fill shows
 * them. Setup stores the attribute and its present value, then fills the list; every change of the
 * filter text fills it again from the same two members. The caller runs Setup before showing the
 * dialog and reads result after it is accepted.
 */
#include "exchange/attributes/dicthelperfrm.h"

#include "common/textchars.h"
#include "definitions/dictionaries.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Empty for a code not listed here, in which case DictionaryChoices falls back to the dictionary's
// own value text.
QString nilReasonDescription(const QString& code)
{
    if (code == u"inapplicable")
        return QStringLiteral("nie stosuje się (nie ma zastosowania w danym kontekście)");
    if (code == u"missing")
        return QStringLiteral("brak danych (wartość atrybutu nie jest obecnie znana, ale wartość ta może też nie istnieć)");
    if (code == u"template")
        return QStringLiteral("tymczasowy brak danych (wartość atrybutu będzie znana w późniejszym terminie)");
    if (code == u"unknown")
        return QStringLiteral("nieznany (wartość atrybutu nie jest znana, ale prawdopodobnie istnieje)");
    if (code == u"withheld")
        return QStringLiteral("zastrzeżony (wartość atrybutu jest zastrzeżona)");
    return {};
}

} // namespace

// The choices keep the dictionary's order; an attribute without a dictionary gives an empty list.
QList<DictChoice> DictionaryChoices(const QString& attributeName, const QString& filter)
{
    QList<DictChoice> choices;
    const Dictionary* dictionary = FindDictionary(attributeName);
    if (!dictionary)
        return choices;
    // Both sides of the comparison go through UpperCasePL, so case does not matter; an empty
    // filter keeps everything.
    const QString wanted = UpperCasePL(filter);
    for (qsizetype i = 0; i < dictionary->Codes.size(); ++i) {
        const QString& code = dictionary->Codes[i];
        // Not offered as a choice: on saving, attributestring.cpp puts "other: " before a value
        // that is not among the codes.
        if (code == u"other")
            continue;
        DictChoice choice{code, IsNilReason(code) ? nilReasonDescription(code) : dictionary->Descriptions.value(i)};
        // The value text stands in for a missing description unless it would only repeat the code.
        // value(i) gives an empty string past the end, so a shorter list does no harm.
        if (choice.description.isEmpty() && dictionary->Values.value(i) != code)
            choice.description = dictionary->Values.value(i);
        // Tested after the description is settled, so the filter searches what the list shows:
        // "brak" keeps "missing", described as "brak danych".
        if (!wanted.isEmpty() && !UpperCasePL(choice.code).contains(wanted) &&
            !UpperCasePL(choice.description).contains(wanted))
            continue;
        choices.append(choice);
    }
    return choices;
}

TDictHelperFrm::TDictHelperFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DictHelperFrm"));
    setWindowTitle(QStringLiteral("Wybór wartości atrybutu"));
    auto* layout = new QVBoxLayout(this);
    auto* filterRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Filtr:"));
    EditFilter = new QLineEdit;
    EditFilter->setObjectName(QStringLiteral("EditFilter"));
    label->setBuddy(EditFilter);
    filterRow->addWidget(label);
    filterRow->addWidget(EditFilter, 1);
    ListView1 = new QTreeWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Wartość"), QStringLiteral("Opis")});
    ListView1->header()->resizeSection(0, 130);
    ButtonOK = new QPushButton(QStringLiteral("Wybierz"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    // Enter in the filter field therefore accepts the selected row.
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Anuluj"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    // The widgets were created without a parent; adding their rows to the dialog's layout makes
    // the dialog own them.
    layout->addLayout(filterRow);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);
    resize(520, 360);

    connect(EditFilter, &QLineEdit::textChanged, this, [this] { fill(); });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this,
            [this] { ButtonOK->setEnabled(!ListView1->selectedItems().isEmpty()); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDictHelperFrm::Setup(const QString& attributeName, const QString& value)
{
    m_name = attributeName;
    m_value = value;
    setWindowTitle(QStringLiteral("Wybór wartości atrybutu - ") + attributeName);
    // Must come after both members are set, since fill reads them; the filter text still in the
    // field applies here too.
    fill();
}

void TDictHelperFrm::fill()
{
    ListView1->clear();
    for (const DictChoice& choice : DictionaryChoices(m_name, EditFilter->text())) {
        auto* item = new QTreeWidgetItem(ListView1, {choice.code, choice.description});
        // A refill drops the user's selection and selects the value given to Setup again, if the
        // filter lets it through. A value that is no listed code selects nothing.
        if (choice.code == m_value) {
            item->setSelected(true);
            ListView1->setCurrentItem(item);
            ListView1->scrollToItem(item);
        }
    }
    // Set here as well because a refill that selects nothing need not raise the selection signal.
    ButtonOK->setEnabled(!ListView1->selectedItems().isEmpty());
}

// Column 0 holds the code. The selection is returned even after a cancel, so the caller has to
// check how the dialog ended.
QString TDictHelperFrm::result() const
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}
