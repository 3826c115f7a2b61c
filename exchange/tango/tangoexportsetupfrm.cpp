/*
 * Builds the form that collects an output file, a table name, an attribute name and the numbering
 * of new points, and runs the file choice behind its "..." button. The constructor creates the
 * widgets with their starting values and wires the buttons. FilenameEdit1Dialog takes the file
 * field's text, asks through DialogService and puts the chosen name back into the same field. The
 * widgets hold all the state, so the values last as long as the form object does.
 */
#include "exchange/tango/tangoexportsetupfrm.h"

#include "common/dialogservice.h"
#include "common/valedit.h"
#include "common/windowutils.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The box is made without a parent; the layout it is added to hands it over to the form. The first
// item is preselected, but as the box is editable its text may differ from every item.
QComboBox* comboBox(const char* name, const QStringList& items)
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

} // namespace

TTangoExportSetupFrm::TTangoExportSetupFrm(QWidget* mainWindow)
    : TPointerform(mainWindow)
{
    setObjectName(QStringLiteral("TangoExportSetupFrm"));
    setWindowTitle(QStringLiteral("Ustawienia eksportu do TANGO"));
    SetVistaFonts(this);

    FilenameEdit1 = new QLineEdit;
    FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
    FilenameEdit1->setMinimumWidth(320);
    FilenameButton1 = new QToolButton;
    FilenameButton1->setObjectName(QStringLiteral("FilenameButton1"));
    FilenameButton1->setText(QStringLiteral("..."));
    connect(FilenameButton1, &QToolButton::clicked, this, &TTangoExportSetupFrm::FilenameEdit1Dialog);
    auto* file = new QHBoxLayout;
    // The stretch of 1 gives the spare width to the name field, so the button keeps its size.
    file->addWidget(FilenameEdit1, 1);
    file->addWidget(FilenameButton1);

    ComboBox1 = comboBox("ComboBox1", {QStringLiteral("DZIALKI"), QStringLiteral("UZYTKI"), QStringLiteral("BUDYNKI")});
    ComboBox2 = comboBox("ComboBox2", {QStringLiteral("numer_dzialki"), QStringLiteral("numer_uzytku"),
                                       QStringLiteral("numer_budynku")});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Plik:"), file);
    form->addRow(QStringLiteral("Nazwa tabeli:"), ComboBox1);
    form->addRow(QStringLiteral("Nazwa atrybutu:"), ComboBox2);

    auto* numbering = new QGroupBox(QStringLiteral("Numeracja nowych punktów:"));
    numbering->setObjectName(QStringLiteral("GroupBoxNumbering"));
    Edit1 = new QLineEdit(QStringLiteral("n"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ValEdit1 = new TValEdit;
    ValEdit1->setObjectName(QStringLiteral("ValEdit1"));
    ValEdit1->setPrecision(0);
    ValEdit1->setValue(1);
    auto* numbers = new QFormLayout(numbering);
    numbers->addRow(QStringLiteral("Przedrostek:"), Edit1);
    numbers->addRow(QStringLiteral("Pierwszy numer:"), ValEdit1);

    BitBtn1 = new QPushButton(QStringLiteral("OK"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(numbering);
    layout->addLayout(buttons);
}

// Only fills in the name field; no file is opened or created here.
void TTangoExportSetupFrm::FilenameEdit1Dialog()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filter = QStringLiteral("Tango (*.tng)|*.tng|Tango TXT (*.txt)|*.txt");
    request.defaultExt = QStringLiteral("tng");
    // The present text goes in as the starting name, so a second choice begins from the first.
    request.fileName = FilenameEdit1->text();
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    // An accepted answer without a file counts as a cancel: the field keeps its text, and first()
    // is not called on an empty list.
    if (!chosen.accepted || chosen.files.isEmpty())
        return;
    QString name = chosen.files.first();
    // Filter indexes count from 1 in the order of request.filter, so 2 is "Tango TXT". "plan"
    // becomes "plan.txt" with that filter and "plan.tng" with another one. Whatever follows the
    // last dot counts as an extension, so "plan.12" stays as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += chosen.filterIndex == 2 ? QStringLiteral(".txt") : QStringLiteral(".tng");
    FilenameEdit1->setText(name);
}
