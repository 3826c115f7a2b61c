/*
 * Lists the handles of a "|" separated string and hands the selected one to the callback given to
 * the constructor. The dialog changes nothing in the list and gives no value back; its close
 * button simply accepts.
 */
#include "exchange/attributes/objlinkeditorfrm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TObjLinkEditorFrm::TObjLinkEditorFrm(std::function<void(const QString&)> zoom, QWidget* parent)
    : QDialog(parent)
    , m_zoom(std::move(zoom))
{
    setObjectName(QStringLiteral("ObjLinkEditorFrm"));
    setWindowTitle(QStringLiteral("Lista obiektów"));
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ButtonZoom = new QPushButton(QStringLiteral("Zoom do obiektu"));
    ButtonZoom->setObjectName(QStringLiteral("ButtonZoom"));
    ButtonZoom->setEnabled(false);
    ButtonClose = new QPushButton(QStringLiteral("Zamknij"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonZoom);
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);
    resize(260, 280);
    // The button starts disabled and follows the selection from here on, as filling the list does
    // not by itself select a row.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { ButtonZoom->setEnabled(!ListBox1->selectedItems().isEmpty()); });
    connect(ButtonZoom, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
        // Calling an empty std::function throws, so a dialog made without a callback ignores the
        // button.
        if (!selected.isEmpty() && m_zoom)
            m_zoom(selected.first()->text());
    });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TObjLinkEditorFrm::Load(const QString& handles)
{
    ListBox1->clear();
    // Empty parts are skipped, so a closing "|" adds no blank row: "1A|2B|" gives two rows.
    for (const QString& handle : handles.split(u'|', Qt::SkipEmptyParts))
        ListBox1->addItem(handle);
}
