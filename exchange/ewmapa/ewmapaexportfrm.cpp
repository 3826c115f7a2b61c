/*
 * Builds the window that asks for an operat's kind and number and turns the two into one field of
 * the export's records. OK closes it with whatever was typed, and OperatText reads the fields at
 * the moment it is called, so the choices can still be read after closing for as long as the
 * window lives.
 */
#include "exchange/ewmapa/ewmapaexportfrm.h"

#include "common/windowutils.h"
#include "exchange/ewmapa/ewmapawriter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEwMapa_ExportFrm::TEwMapa_ExportFrm(QWidget* mainWindow)
    : TPointerform(mainWindow)
{
    setObjectName(QStringLiteral("EwMapa_ExportFrm"));
    setWindowTitle(QStringLiteral("Eksport do EWMAPA"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetVistaFonts(this);

    ComboOperat = new QComboBox;
    ComboOperat->setObjectName(QStringLiteral("ComboOperat"));
    // The position in this list, counted from 1, is the kind written to the file, so reordering or
    // inserting entries changes the exported operats.
    ComboOperat->addItems({QStringLiteral("Operat ewidencyjny"), QStringLiteral("Operat przejściowy"),
                           QStringLiteral("Operat bazowy"), QStringLiteral("Szkic polowy"),
                           QStringLiteral("Inny dokument"), QStringLiteral("ZUD"), QStringLiteral("KERG")});
    ComboOperat->setCurrentIndex(6);
    EditOperat = new QLineEdit;
    EditOperat->setObjectName(QStringLiteral("EditOperat"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Rodzaj operatu:"), ComboOperat);
    form->addRow(QStringLiteral("Numer operatu:"), EditOperat);

    BtnOK = new QPushButton(QStringLiteral("OK"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Anuluj"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

QString TEwMapa_ExportFrm::OperatText() const
{
    // With the preset KERG at index 6 and 123 typed this gives 7#123; with no number it gives _
    // whatever the kind.
    return EwMapaOperat(ComboOperat->currentIndex() + 1, EditOperat->text());
}
