/*
 * Builds the find window in code and turns a click on the find button into the Find signal. It
 * does no searching itself: the receiver of the signal can read FindText() and Down() while the
 * dialog stays open. The button follows the text field and is disabled while that is empty.
 */
#include "mainwindow/finddialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget* parent)
    : QDialog(parent)
    , EditFindText(new QLineEdit)
    , RadioButtonUp(new QRadioButton(QStringLiteral("W górę")))
    , RadioButtonDown(new QRadioButton(QStringLiteral("W dół")))
    , ButtonFindNext(new QPushButton(QStringLiteral("Znajdź następny")))
    , ButtonCancel(new QPushButton(QStringLiteral("Anuluj")))
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Znajdowanie"));
    EditFindText->setObjectName(QStringLiteral("EditFindText"));
    RadioButtonUp->setObjectName(QStringLiteral("RadioButtonUp"));
    RadioButtonDown->setObjectName(QStringLiteral("RadioButtonDown"));
    ButtonFindNext->setObjectName(QStringLiteral("ButtonFindNext"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    RadioButtonDown->setChecked(true);
    ButtonFindNext->setDefault(true);

    // Radio buttons under one parent exclude each other; adding both to this box's layout gives
    // them that common parent.
    auto* direction = new QGroupBox(QStringLiteral("Kierunek"));
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(RadioButtonUp);
    directionLayout->addWidget(RadioButtonDown);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Znajdź:"), EditFindText);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(direction);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ButtonFindNext);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // The text is tested again here, so a click does not emit Find for an empty text.
    connect(ButtonFindNext, &QPushButton::clicked, this, [this] {
        if (!FindText().isEmpty())
            emit Find();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditFindText, &QLineEdit::textChanged, this,
            [this](const QString& text) { ButtonFindNext->setEnabled(!text.isEmpty()); });
    // The field starts empty without a textChanged, so the first state has to be set by hand.
    ButtonFindNext->setEnabled(false);
}

QString TFindDialog::FindText() const
{
    return EditFindText->text();
}

bool TFindDialog::Down() const
{
    // The two buttons exclude each other, so false means up.
    return RadioButtonDown->isChecked();
}
