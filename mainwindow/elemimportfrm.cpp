/*
 * Lets the user edit an ElementImportForm in a modal dialog. The order is load, exec, store: load
 * copies the form into the controls, the user changes them, and store copies them back, with the
 * form untouched in between. The dialog stays on top, so each message or file dialog it opens is
 * enclosed by a SetTopMost pair that drops this and restores it. File names come in through
 * chooseFile, which completes the extension with WithExtension.
 */
#include "mainwindow/elemimportfrm.h"

#include "common/dialogservice.h"
#include "common/windowutils.h"
#include "definitions/elementimport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The box has no parent yet; it gets one when its layout becomes part of a widget. The same holds
// for the edits and buttons made below.
QCheckBox* checkBox(const char* name, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// A file name chosen with its button only: the edit takes no typing.
QLineEdit* fileEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(300);
    return edit;
}

QToolButton* fileButton(const char* name)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    return button;
}

// The left margin of 20 sets the file name in under the check box it belongs to, and the stretch
// of 1 gives the edit all spare width.
QHBoxLayout* row(QWidget* edit, QWidget* button)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return layout;
}

} // namespace

// The ticks and values given here last only until the first load, which overwrites them from the
// form.
TElemImportFrm::TElemImportFrm(QWidget* mainWindow)
    : TPointerform(mainWindow)
{
    setObjectName(QStringLiteral("ElemImportFrm"));
    setWindowTitle(QStringLiteral("Import elementów"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetVistaFonts(this);

    LabelInfo = new QLabel(QStringLiteral(
        "Zostaną zaimportowane wszystkie elementy o takich samych cechach, jak kliknięty element."));
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LabelInfo->setWordWrap(true);

    auto* properties = new QGroupBox(QStringLiteral("Cechy uwzględnione podczas przeszukiwania:"));
    properties->setObjectName(QStringLiteral("GroupBoxProperties"));
    auto* grid = new QGridLayout(properties);
    CheckBoxLA = checkBox("CheckBoxLA", QStringLiteral("Warstwa"), true);
    CheckBoxCO = checkBox("CheckBoxCO", QStringLiteral("Kolor"), true);
    CheckBoxLS = checkBox("CheckBoxLS", QStringLiteral("Styl linii"), true);
    CheckBoxWT = checkBox("CheckBoxWT", QStringLiteral("Grubość"), true);
    CheckBoxTH = checkBox("CheckBoxTH", QStringLiteral("Wysokość tekstu"), true);
    CheckBoxTW = checkBox("CheckBoxTW", QStringLiteral("Współczynnik szer. tekstu"), true);
    CheckBoxFT = checkBox("CheckBoxFT", QStringLiteral("Czcionka"), true);
    CheckBoxSN = checkBox("CheckBoxSN", QStringLiteral("Nazwa symbolu (bloku)"), true);
    // The left column holds the four properties of which BitBtn1Click demands at least one; ticks
    // in the right column do not count there.
    grid->addWidget(CheckBoxLA, 0, 0);
    grid->addWidget(CheckBoxCO, 1, 0);
    grid->addWidget(CheckBoxLS, 2, 0);
    grid->addWidget(CheckBoxWT, 3, 0);
    grid->addWidget(CheckBoxTH, 0, 1);
    grid->addWidget(CheckBoxTW, 1, 1);
    grid->addWidget(CheckBoxFT, 2, 1);
    grid->addWidget(CheckBoxSN, 3, 1);

    ComboBoxType = new QComboBox;
    ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    CheckBoxRT = checkBox("CheckBoxRT", QStringLiteral("Obróć symbole:"), false);
    EditRT = new QSpinBox;
    EditRT->setObjectName(QStringLiteral("EditRT"));
    // The box clamps what it is given: 360 becomes 359 and -90 becomes 0.
    EditRT->setRange(0, 359);
    // The arrows step through 0, 90, 180 and 270, while any whole degree in the range can be
    // typed.
    EditRT->setSingleStep(90);
    EditRT->setValue(90);
    auto* kind = new QFormLayout;
    kind->addRow(QStringLiteral("Typ elementu:"), ComboBoxType);
    auto* rotation = new QHBoxLayout;
    rotation->addWidget(CheckBoxRT);
    rotation->addWidget(EditRT);
    rotation->addStretch();
    kind->addRow(rotation);

    CheckBoxSim = checkBox("CheckBoxSim", QStringLiteral("Dopisz operację do pliku schematu importu:"), false);
    FilenameEditSim = fileEdit("FilenameEditSim");
    FilenameButtonSim = fileButton("FilenameButtonSim");
    CheckBoxScr = checkBox("CheckBoxScr", QStringLiteral("Dopisz operację do skryptu dla AutoCAD/IntelliCAD:"), false);
    FilenameEditScr = fileEdit("FilenameEditScr");
    FilenameButtonScr = fileButton("FilenameButtonScr");
    CheckBoxConfirmImport = checkBox(
        "CheckBoxConfirmImport", QStringLiteral("Po wykonaniu wyświetl pytanie o potwierdzenie zmian."), true);
    CheckBoxDisableDstLayer =
        checkBox("CheckBoxDisableDstLayer", QStringLiteral("Wygaś warstwę docelową"), false);

    BitBtn1 = new QPushButton(QStringLiteral("Importuj"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelInfo);
    layout->addWidget(properties);
    layout->addLayout(kind);
    layout->addWidget(CheckBoxSim);
    layout->addLayout(row(FilenameEditSim, FilenameButtonSim));
    layout->addWidget(CheckBoxScr);
    layout->addLayout(row(FilenameEditScr, FilenameButtonScr));
    layout->addWidget(CheckBoxConfirmImport);
    layout->addWidget(CheckBoxDisableDstLayer);
    layout->addLayout(buttons);

    // "Importuj" goes through a check that may keep the dialog open; "Anuluj" closes it at once.
    connect(BitBtn1, &QPushButton::clicked, this, &TElemImportFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(FilenameButtonSim, &QToolButton::clicked, this, &TElemImportFrm::FilenameEditSimDialog);
    connect(FilenameButtonScr, &QToolButton::clicked, this, &TElemImportFrm::FilenameEditScrDialog);
}

void TElemImportFrm::BitBtn1Click()
{
    // Text height, width factor, font and symbol name are left out on purpose of the test: with
    // only "Czcionka" ticked the warning still appears.
    if (!CheckBoxLA->isChecked() && !CheckBoxWT->isChecked() && !CheckBoxLS->isChecked() &&
        !CheckBoxCO->isChecked()) {
        // Without this the message could open behind the dialog and seem to block it.
        SetTopMost(this, false);
        DialogService::current().showMessage(MessageRequest(
            QStringLiteral("Nie zaznaczono żadnych cech, które mają być uwzględnione podczas "
                           "przeszukiwania rysunku."),
            MsgDlgType::Warning, mbOK));
        SetTopMost(this, true);
        // Leaves without accept, so the dialog stays open with its ticks unchanged.
        return;
    }
    accept();
}

// The extension must come with its dot, because the dot is put before the file's suffix for the
// comparison. With ".sim", "a.SIM" stays as it is, "plan" becomes "plan.sim" and "a.txt" becomes
// "a.txt.sim": another extension is kept, not replaced. An empty name stays empty, so no file is
// called just ".sim".
QString TElemImportFrm::WithExtension(const QString& fileName, const QString& extension)
{
    if (fileName.isEmpty() ||
        (u'.' + QFileInfo(fileName).suffix()).toUpper() == extension.toUpper())
        return fileName;
    return fileName + extension;
}

// Serves both file buttons. It only puts a name into the edit; no file is created or opened here.
void TElemImportFrm::chooseFile(QLineEdit* edit, const QString& filter, const QString& title,
                                const QString& extension)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = title;
    request.filter = filter;
    // The dialog starts from the name chosen before.
    request.fileName = edit->text();
    SetTopMost(this, false);
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    // A cancelled dialog leaves the earlier name in the edit, and of several files only the first
    // counts.
    if (chosen.accepted && !chosen.files.isEmpty())
        edit->setText(WithExtension(chosen.files.first(), extension));
    SetTopMost(this, true);
}

void TElemImportFrm::FilenameEditSimDialog()
{
    chooseFile(FilenameEditSim, QStringLiteral("Schemat importu (*.sim)|*.sim"),
               QStringLiteral("Wskaż plik schematu importu"), QStringLiteral(".sim"));
}

void TElemImportFrm::FilenameEditScrDialog()
{
    chooseFile(FilenameEditScr, QStringLiteral("Skrypt AutoCAD (*.scr)|*.scr"),
               QStringLiteral("Wskaż plik skryptu"), QStringLiteral(".scr"));
}

// Overwrites every choice from the form, so what the user left in the dialog returns only if the
// caller passes a form that holds it.
void TElemImportFrm::load(const ElementImportForm& form)
{
    // The dialog is used again for later imports; without clearing, the types of each would pile
    // up in the list.
    ComboBoxType->clear();
    ComboBoxType->addItems(form.types);
    // Must follow addItems, since the index refers to the new entries; -1 selects none.
    ComboBoxType->setCurrentIndex(form.typeIndex);
    ComboBoxType->setEnabled(form.typeEnabled);
    CheckBoxTW->setText(form.widthCaption);
    // Enabling and ticking are independent: a disabled box still takes its tick from the form
    // below, and store reads it back like the others.
    CheckBoxTH->setEnabled(form.textEnabled);
    CheckBoxFT->setEnabled(form.textEnabled);
    CheckBoxTW->setEnabled(form.widthEnabled);
    CheckBoxSN->setEnabled(form.symbolEnabled);
    CheckBoxRT->setEnabled(form.symbolEnabled);
    EditRT->setEnabled(form.symbolEnabled);
    CheckBoxScr->setEnabled(form.scriptEnabled);
    FilenameEditScr->setEnabled(form.scriptEnabled);
    FilenameButtonScr->setEnabled(form.scriptEnabled);

    CheckBoxLA->setChecked(form.layer);
    CheckBoxCO->setChecked(form.color);
    CheckBoxLS->setChecked(form.lineStyle);
    CheckBoxWT->setChecked(form.weight);
    CheckBoxTH->setChecked(form.textHeight);
    CheckBoxTW->setChecked(form.textWidth);
    CheckBoxFT->setChecked(form.font);
    CheckBoxSN->setChecked(form.symbolName);
    CheckBoxRT->setChecked(form.rotate);
    // Text that is no whole number, such as "" or "12.5", gives 0, and the range of the spin box
    // then limits the result.
    EditRT->setValue(form.rotation.toInt());
    CheckBoxSim->setChecked(form.appendSchema);
    FilenameEditSim->setText(form.schemaFile);
    CheckBoxScr->setChecked(form.appendScript);
    FilenameEditScr->setText(form.scriptFile);
    CheckBoxConfirmImport->setChecked(form.confirm);
    CheckBoxDisableDstLayer->setChecked(form.disableTargetLayer);
}

// Writes back only what the user can change; the type list, the caption and the enabled flags keep
// the caller's values.
void TElemImportFrm::store(ElementImportForm& form) const
{
    // Is -1 when nothing is selected, as with an empty type list.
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
    // The angle returns as plain digits, so a form loaded with "090" comes back with "90".
    form.rotation = QString::number(EditRT->value());
    form.appendSchema = CheckBoxSim->isChecked();
    form.schemaFile = FilenameEditSim->text();
    form.appendScript = CheckBoxScr->isChecked();
    form.scriptFile = FilenameEditScr->text();
    form.confirm = CheckBoxConfirmImport->isChecked();
    form.disableTargetLayer = CheckBoxDisableDstLayer->isChecked();
}
