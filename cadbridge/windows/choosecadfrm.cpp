/*
 * Offers the allowed CAD kinds in a modal list and leaves the answer in the bridge's globals:
 * accepting writes vkCadKind, derives vkCadName from it and loads that kind's settings before the
 * dialog closes, while cancelling writes none of them.
 */
#include "cadbridge/windows/choosecadfrm.h"

#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/language.h"
#include "common/screenplacement.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TVektoselectFrm::TVektoselectFrm(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , ListBox1(new QListWidget(this))
    , BitBtn1(new QPushButton(QStringLiteral("OK"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setObjectName(QStringLiteral("VektoselectFrm"));
    setWindowTitle(QStringLiteral("Wybierz platformę CAD"));

    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setEnabled(false);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // A selection, not the current row: focus alone makes a row current.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { BitBtn1->setEnabled(!ListBox1->selectedItems().isEmpty()); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TVektoselectFrm::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TVektoselectFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    resize(300, 240);
    CentreOnScreen(this);
}

void TVektoselectFrm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; refilling the list then would lose the user's selection.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TVektoselectFrm::FormShow()
{
    GlobalLanguage().Translate();
    BitBtn2->setText(LangMsg(QStringLiteral("Cancel"), QStringLiteral("Anuluj")));
    ListBox1->clear();
    for (const int kind : vkPlatform) {
        if (!vkIsCadKindAllowed(kind))
            continue;
        // The item carries the kind itself, because skipped kinds make the row number differ from
        // the index in vkPlatform.
        auto* item = new QListWidgetItem(vkCadKindTitle(kind), ListBox1);
        item->setData(Qt::UserRole, kind);
    }
    // The refilled list has no selection, so OK waits for one at each showing.
    BitBtn1->setEnabled(false);
}

void TVektoselectFrm::BitBtn1Click()
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // A double click comes here without passing the OK button, so its enabled state is not enough
    // of a guard.
    if (selected.isEmpty())
        return;
    const QListWidgetItem* item = selected.front();
    // The kind must be set first: the name is computed from it and the settings are loaded for the
    // current kind.
    vkCadKind = item->data(Qt::UserRole).toInt();
    vkCadName = vkCadKindName(vkCadKind);
    vkLoadBridgeSettings();
    accept();
}
