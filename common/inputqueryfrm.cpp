/*
 * Lays out a small fixed-size dialog that serves both as a one-line input query and, after
 * showAsInfoBox, as a message box. Both OK buttons lead to BitBtn1Click, which records the
 * confirmation in rslt; the cancel button only rejects.
 */
#include "common/inputqueryfrm.h"

#include "common/screenplacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TOvInputQueryFrm::TOvInputQueryFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , Label1(new QLabel(this))
    , Edit1(new QLineEdit(this))
    , BitBtn1(new QPushButton(QStringLiteral("OK"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Anuluj"), this))
    , BitBtn3(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("OvInputQueryFrm"));
    setFixedSize(358, 94);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 6, 329, 49);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 62, 180, 22);

    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(196, 60, 75, 26);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TOvInputQueryFrm::BitBtn1Click);

    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(276, 60, 75, 26);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    // Shares the button row with the other two and is centred: 141 plus half of 75 is 178.5, the
    // middle of a width of 358. It stays hidden until showAsInfoBox.
    BitBtn3->setGeometry(141, 60, 75, 26);
    BitBtn3->hide();
    connect(BitBtn3, &QPushButton::clicked, this, &TOvInputQueryFrm::BitBtn1Click);

    CentreOnScreen(this);
}

void TOvInputQueryFrm::showAsInfoBox()
{
    Edit1->hide();
    BitBtn1->hide();
    BitBtn2->hide();
    // The default role moves to the visible button, so that Enter works in this form too.
    BitBtn1->setDefault(false);
    BitBtn3->show();
    BitBtn3->setDefault(true);
}

void TOvInputQueryFrm::BitBtn1Click()
{
    // Set before accept(), which closes the dialog and emits its signals, so that code run by them
    // already sees the result.
    rslt = true;
    accept();
}
