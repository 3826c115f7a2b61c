#include "mainwindow/elemimportfrm.h"

#include "definitions/elementimport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QCheckBox* checkBox(const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit* fileEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(260);
    return edit;
}

} // namespace

TElemImportFrm::TElemImportFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ElemImportFrm"));
    setWindowTitle(QStringLiteral("Import elementów"));

    ComboBoxType = new QComboBox;
    ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    auto* typeRow = new QFormLayout;
    typeRow->addRow(QStringLiteral("Typ elementów:"), ComboBoxType);

    auto* properties = new QGroupBox(QStringLiteral("Importuj elementy o cechach wskazanego:"));
    auto* grid = new QGridLayout(properties);
    CheckBoxLA = checkBox("CheckBoxLA", QStringLiteral("Warstwa"));
    CheckBoxCO = checkBox("CheckBoxCO", QStringLiteral("Kolor"));
    CheckBoxLS = checkBox("CheckBoxLS", QStringLiteral("Styl linii"));
    CheckBoxWT = checkBox("CheckBoxWT", QStringLiteral("Grubość"));
    CheckBoxTH = checkBox("CheckBoxTH", QStringLiteral("Wysokość tekstu"));
    CheckBoxTW = checkBox("CheckBoxTW", QStringLiteral("Współczynnik szer. tekstu"));
    CheckBoxFT = checkBox("CheckBoxFT", QStringLiteral("Czcionka"));
    CheckBoxSN = checkBox("CheckBoxSN", QStringLiteral("Nazwa symbolu (bloku)"));
    CheckBoxRT = checkBox("CheckBoxRT", QStringLiteral("Obróć symbole:"));
    EditRT = new QSpinBox;
    EditRT->setObjectName(QStringLiteral("EditRT"));
    EditRT->setRange(0, 359);
    EditRT->setSingleStep(90);
    grid->addWidget(CheckBoxLA, 0, 0);
    grid->addWidget(CheckBoxCO, 1, 0);
    grid->addWidget(CheckBoxLS, 2, 0);
    grid->addWidget(CheckBoxWT, 3, 0);
    grid->addWidget(CheckBoxTH, 0, 1);
    grid->addWidget(CheckBoxTW, 1, 1);
    grid->addWidget(CheckBoxFT, 2, 1);
    grid->addWidget(CheckBoxSN, 3, 1);
    auto* rotation = new QHBoxLayout;
    rotation->addWidget(CheckBoxRT);
    rotation->addWidget(EditRT);
    rotation->addStretch();
    grid->addLayout(rotation, 4, 1);

    CheckBoxSim = checkBox("CheckBoxSim", QStringLiteral("Dopisz operację do pliku schematu importu:"));
    FilenameEditSim = fileEdit("FilenameEditSim");
    CheckBoxScr = checkBox("CheckBoxScr",
                           QStringLiteral("Dopisz operację do skryptu dla AutoCAD/IntelliCAD:"));
    FilenameEditScr = fileEdit("FilenameEditScr");
    CheckBoxConfirmImport = checkBox(
        "CheckBoxConfirmImport", QStringLiteral("Po wykonaniu wyświetl pytanie o potwierdzenie zmian."));
    CheckBoxConfirmImport->setChecked(true);
    CheckBoxDisableDstLayer =
        checkBox("CheckBoxDisableDstLayer", QStringLiteral("Wygaś warstwę docelową"));

    BitBtnOK = new QPushButton(QStringLiteral("OK"));
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Anuluj"));
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(typeRow);
    layout->addWidget(properties);
    layout->addWidget(CheckBoxSim);
    layout->addWidget(FilenameEditSim);
    layout->addWidget(CheckBoxScr);
    layout->addWidget(FilenameEditScr);
    layout->addWidget(CheckBoxConfirmImport);
    layout->addWidget(CheckBoxDisableDstLayer);
    layout->addLayout(buttons);

    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TElemImportFrm::load(const ElementImportForm& form)
{
    ComboBoxType->clear();
    ComboBoxType->addItems(form.types);
    ComboBoxType->setCurrentIndex(form.typeIndex);
    ComboBoxType->setEnabled(form.typeEnabled);
    CheckBoxTW->setText(form.widthCaption);
    for (QWidget* w : {static_cast<QWidget*>(CheckBoxTH), static_cast<QWidget*>(CheckBoxFT)})
        w->setEnabled(form.textEnabled);
    CheckBoxTW->setEnabled(form.widthEnabled);
    CheckBoxSN->setEnabled(form.symbolEnabled);
    CheckBoxRT->setEnabled(form.symbolEnabled);
    EditRT->setEnabled(form.symbolEnabled);
    CheckBoxScr->setEnabled(form.scriptEnabled);
    FilenameEditScr->setEnabled(form.scriptEnabled);

    CheckBoxLA->setChecked(form.layer);
    CheckBoxCO->setChecked(form.color);
    CheckBoxLS->setChecked(form.lineStyle);
    CheckBoxWT->setChecked(form.weight);
    CheckBoxTH->setChecked(form.textHeight);
    CheckBoxTW->setChecked(form.textWidth);
    CheckBoxFT->setChecked(form.font);
    CheckBoxSN->setChecked(form.symbolName);
    CheckBoxRT->setChecked(form.rotate);
    EditRT->setValue(form.rotation.toInt());
    CheckBoxSim->setChecked(form.appendSchema);
    FilenameEditSim->setText(form.schemaFile);
    CheckBoxScr->setChecked(form.appendScript);
    FilenameEditScr->setText(form.scriptFile);
    CheckBoxConfirmImport->setChecked(form.confirm);
    CheckBoxDisableDstLayer->setChecked(form.disableTargetLayer);
}

void TElemImportFrm::store(ElementImportForm& form) const
{
    form.typeIndex = ComboBoxType->currentIndex();
    form.layer = CheckBoxLA->isChecked();
    form.color = CheckBoxCO->isChecked();
    form.lineStyle = CheckBoxLS->isChecked();
    form.weight = CheckBoxWT->isChecked();
    form.textHeight = CheckBoxTH->isChecked();
    form.textWidth = CheckBoxTW->isChecked();
    form.font = CheckBoxFT->isChecked();
    form.symbolName = CheckBoxSN->isChecked();
    form.rotate = CheckBoxRT->isChecked();
    form.rotation = QString::number(EditRT->value());
    form.appendSchema = CheckBoxSim->isChecked();
    form.schemaFile = FilenameEditSim->text();
    form.appendScript = CheckBoxScr->isChecked();
    form.scriptFile = FilenameEditScr->text();
    form.confirm = CheckBoxConfirmImport->isChecked();
    form.disableTargetLayer = CheckBoxDisableDstLayer->isChecked();
}
