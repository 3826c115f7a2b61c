/*
 * Lets the person pick one value from a list and hands it back as text. A click copies the item's
 * value to the edit line; OK or a double click stores the result and accepts. The list, the panel
 * and the edit line are public, so the code using the dialog can fill the list and, by showing the
 * panel, make the typed text count. Each showing clears the result, so it has to be read before
 * the next one.
 */
#include "mainwindow/seltextfrm.h"

#include "common/textvalues.h"
#include "common/windowutils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelTextFrm::TSelTextFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SelTextFrm"));
    setWindowTitle(QStringLiteral("Wstawianie tekstu"));
    // CustomizeWindowHint drops the default title bar buttons, so only the title is left.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Lista zalecanych wartości:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    PanelEd = new QWidget;
    PanelEd->setObjectName(QStringLiteral("PanelEd"));
    auto* panel = new QHBoxLayout(PanelEd);
    panel->setContentsMargins(0, 0, 0, 0);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    panel->addWidget(Edit1);
    PanelEd->hide();
    BitBtn1 = new QPushButton(QStringLiteral("OK"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(PanelEd);
    layout->addLayout(buttons);

    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Edit1->setText(ItemValue(item->text())); });
    // A double click anywhere in the list closes the window, also where no item lies.
    ListBox1->viewport()->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TSelTextFrm::BitBtn1Click);
    // Escape rejects without coming here; the result is empty then too, since only the accepting
    // paths fill it.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });
}

QString TSelTextFrm::ItemValue(const QString& item)
{
    return TextBeforeNote(item);
}

void TSelTextFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_result.clear();
    Edit1->clear();
    SetTopMost(this, true);
}

bool TSelTextFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double click from the list's own handling.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListBox1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSelTextFrm::ListBox1DblClick()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    // The current item counts only while it is selected; otherwise the dialog is still accepted,
    // with an empty result.
    m_result = item && item->isSelected() ? ItemValue(item->text()) : QString();
    accept();
}

void TSelTextFrm::BitBtn1Click()
{
    // isVisibleTo asks whether the panel itself was hidden. When it is shown, the typed line wins
    // over the list and is taken as it stands, without ItemValue.
    if (PanelEd->isVisibleTo(this)) {
        m_result = Edit1->text();
    } else if (ListBox1->currentItem() && ListBox1->currentItem()->isSelected()) {
        m_result = ItemValue(ListBox1->currentItem()->text());
    } else if (ListBox1->count() > 0) {
        // With nothing selected, OK takes the first value of the list.
        m_result = ItemValue(ListBox1->item(0)->text());
    } else {
        m_result.clear();
    }
    accept();
}
