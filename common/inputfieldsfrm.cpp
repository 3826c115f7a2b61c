/*
 * Builds an input dialog with one label and edit for each prompt, then an OK and a cancel button
 * that end it through accept and reject. The edits are kept in prompt order, and values() reads
 * them back in that order.
 */
#include "common/inputfieldsfrm.h"

#include "common/screenplacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInputFieldsFrm::TInputFieldsFrm(const QString& caption, const QStringList& prompts,
                                 const QStringList& values, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , BitBtn1(new QPushButton(QStringLiteral("OK")))
    , BitBtn2(new QPushButton(QStringLiteral("Anuluj")))
{
    setObjectName(QStringLiteral("InputFieldsFrm"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < prompts.size(); ++i) {
        auto* label = new QLabel(prompts[i]);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        // value(i) gives an empty text when there are fewer values than prompts, where indexing
        // would go out of range.
        auto* edit = new QLineEdit(values.value(i));
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setMinimumWidth(260);
        label->setBuddy(edit);
        // The label and edit were made without a parent; the layout gives them to the dialog,
        // which then owns them.
        layout->addWidget(label);
        layout->addWidget(edit);
        Labels.append(label);
        Edits.append(edit);
    }
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // front() needs a non-empty list, and without prompts there are no edits. The first text is
    // selected so that typing replaces it.
    if (!Edits.isEmpty()) {
        Edits.front()->selectAll();
        Edits.front()->setFocus();
    }
    CentreOnScreen(this);
}

QStringList TInputFieldsFrm::values() const
{
    QStringList texts;
    for (const QLineEdit* edit : Edits)
        texts << edit->text();
    return texts;
}
