/*
 * Builds the export dialog in code: four check boxes above a right-aligned row with OK and Anuluj.
 * The buttons only end the dialog as accepted or rejected, and no box is acted on here, so the
 * choices are there to be read from the public members.
 */
#include "mainwindow/coordsexportfrm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box is made without a parent; the layout, already set on the dialog, hands it over to the
// dialog, which then deletes it.
QCheckBox* box(QVBoxLayout* layout, const char* name, const QString& caption)
{
    auto* check = new QCheckBox(caption);
    check->setObjectName(QString::fromLatin1(name));
    layout->addWidget(check);
    return check;
}

} // namespace

TCoordsExportFrm::TCoordsExportFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CoordsExportFrm"));
    setWindowTitle(QStringLiteral("Eksport współrzędnych"));
    auto* layout = new QVBoxLayout(this);
    CheckBoxTmp = box(layout, "CheckBoxTmp", QStringLiteral("Zapisz współrzędne do pliku tymczasowego"));
    CheckBoxPV = box(layout, "CheckBoxPV", QStringLiteral("Otwórz plik w Pelvane"));
    CheckBoxDefaultApp = box(layout, "CheckBoxDefaultApp", QStringLiteral("Otwórz plik w domyślnej aplikacji systemowej"));
    CheckBoxShowFolder = box(layout, "CheckBoxShowFolder", QStringLiteral("Otwórz folder zawierający plik"));
    BitBtnOK = new QPushButton(QStringLiteral("OK"));
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Anuluj"));
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    auto* buttons = new QHBoxLayout;
    // The stretch comes first and pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    layout->addSpacing(6);
    // Only here do the two buttons get the dialog as their parent.
    layout->addLayout(buttons);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
