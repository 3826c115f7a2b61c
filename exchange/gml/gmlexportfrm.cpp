/*
 * Builds the export dialog in code and turns the user's choices into an output path, an optional
 * earlier file and a filter of bases. FormShow clears these three results at each showing and
 * fills the list of bases only while it is empty, so check marks survive. Both buttons end in
 * done(): on OK, FormCloseQuery can refuse to close, then FormClose asks for the output path and
 * reads the list; otherwise the output path is cleared. Callers therefore read the results after
 * the window has closed.
 */
#include "exchange/gml/gmlexportfrm.h"

#include "common/filedialogs.h"
#include "common/language.h"
#include "definitions/dictionaries.h"
#include "exchange/shared/startfolder.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Commas at both ends let the first and last code be searched like the rest: ",PRG," is found,
// while ",PR," is not, although PRPOG begins with it.
const QString kOfferedBases = QStringLiteral(",EGiB,GESUT,BDOT500,BDSOG,PRPOG,PRG,PKP,USR,");
const QString kBaseDictionary = QStringLiteral("odniesienieDoBazy");

// The box has no parent yet; the dialog's layout adopts it in addWidget.
QCheckBox* checkBox(const char* name, const QString& caption, const QString& hint = QString())
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    return box;
}

} // namespace

bool TGML_ExportFrm::IsKnownBase(const QString& code)
{
    // A code with a comma is refused because "EGiB,GESUT" would otherwise match two neighbours at
    // once.
    return !code.isEmpty() && !code.contains(u',') && kOfferedBases.contains(u',' + code + u',');
}

TGML_ExportFrm::TGML_ExportFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("GML_ExportFrm"));
    setWindowTitle(LangMsg(QStringLiteral("GML_ExportFrm.Caption"), QStringLiteral("Eksport do GML")));

    Label1 = new QLabel(QStringLiteral("Zawartość:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    CheckListBoxBaseSelect = new QListWidget;
    CheckListBoxBaseSelect->setObjectName(QStringLiteral("CheckListBoxBaseSelect"));
    CheckListBoxBaseSelect->setMinimumWidth(360);
    CheckListBoxBaseSelect->setMinimumHeight(150);

    GroupBox2 = new QGroupBox(QStringLiteral("Kolejność współrzędnych XY w GML"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    RadioButtonGeoCS = new QRadioButton(QStringLiteral("Geodezyjna"));
    RadioButtonGeoCS->setObjectName(QStringLiteral("RadioButtonGeoCS"));
    RadioButtonGeoCS->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Matematyczna"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Giving the layout GroupBox2 as parent puts both radio buttons in the group, and Qt makes
    // sibling radio buttons exclusive: checking one clears the other.
    auto* order = new QHBoxLayout(GroupBox2);
    order->addWidget(RadioButtonGeoCS);
    order->addWidget(RadioButton2);
    order->addStretch();

    CheckBoxRedakcyjne = checkBox(
        "CheckBoxRedakcyjne", QStringLiteral("Elementy redakcyjne"),
        QStringLiteral("Zostaną wyeksportowane elementy redakcji mapy (etykiety, obroty symboli i inne)."));
    CheckBoxRedakcyjne->setChecked(true);
    CheckBoxCoverProc = checkBox(
        "CheckBoxCoverProc", QStringLiteral("Wykrywanie powierzchni pokrycia terenu"),
        QStringLiteral("Wykrywanie powierzchni terenu należy włączyć, gdy w rysunku umieszczono symbole "
                       "(INFO) zawierające atrybuty powierzchni."));
    CheckBoxEksportBezAtrybutow = checkBox(
        "CheckBoxEksportBezAtrybutow", QStringLiteral("Elementy bez zapisanych atrybutów"),
        QStringLiteral("Zezwala na eksport elementów, które nie mają zapisanych atrybutów (np. elementy "
                       "pochodzące z niekompatybilnych rysunków, doprowadone do zgodności z aktualną "
                       "konfiguracją na poziomie cech). Elementy te zostaną wyeksportowane z domyślnymi "
                       "atrybutami."));
    CheckBoxDiff = checkBox("CheckBoxDiff", QStringLiteral("Twórz plik różnicowy"));
    LabelDiff = new QLabel(QStringLiteral("Ścieżka do pliku źródłowego:"));
    LabelDiff->setObjectName(QStringLiteral("LabelDiff"));
    // The path row starts disabled to match the unchecked CheckBoxDiff, since toggled comes only
    // on a change.
    LabelDiff->setEnabled(false);
    EditOldPath = new QLineEdit;
    EditOldPath->setObjectName(QStringLiteral("EditOldPath"));
    EditOldPath->setEnabled(false);
    ButtonOldPath = new QToolButton;
    ButtonOldPath->setObjectName(QStringLiteral("ButtonOldPath"));
    ButtonOldPath->setText(QStringLiteral("..."));
    ButtonOldPath->setToolTip(QStringLiteral("Wybierz plik GML"));
    ButtonOldPath->setEnabled(false);
    auto* oldPath = new QHBoxLayout;
    oldPath->addWidget(EditOldPath, 1);
    oldPath->addWidget(ButtonOldPath);

    BtnOK = new QPushButton(QStringLiteral("OK"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Anuluj"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    SaveDialogEx1 = new TSaveDialogEx(this);
    SaveDialogEx1->setObjectName(QStringLiteral("SaveDialogEx1"));
    SaveDialogEx1->setDefaultExt(QStringLiteral("gml"));
    SaveDialogEx1->setFilter(QStringLiteral("GML|*.gml|XML|*.xml"));
    SaveDialogEx1->setOptions(TFileDialog::ofOverwritePrompt);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CheckListBoxBaseSelect);
    layout->addWidget(GroupBox2);
    layout->addWidget(CheckBoxRedakcyjne);
    layout->addWidget(CheckBoxCoverProc);
    layout->addWidget(CheckBoxEksportBezAtrybutow);
    layout->addWidget(CheckBoxDiff);
    layout->addWidget(LabelDiff);
    layout->addLayout(oldPath);
    layout->addLayout(buttons);

    connect(CheckBoxDiff, &QCheckBox::toggled, this, &TGML_ExportFrm::CheckBoxDiffClick);
    connect(ButtonOldPath, &QToolButton::clicked, this, &TGML_ExportFrm::chooseOldFile);
    // accept and reject both call the virtual done(), where the checks are made and the file is
    // asked for.
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TGML_ExportFrm::showEvent(QShowEvent* event)
{
    // A show event also comes when the window system restores a minimised window; the results are
    // filled only in done(), so clearing them here loses no choice.
    FormShow();
    QDialog::showEvent(event);
}

void TGML_ExportFrm::FormShow()
{
    m_outputFile.clear();
    m_oldFile.clear();
    m_baseFilter.clear();
    // A filled list is kept with its check marks; if the dictionary was not found, the list is
    // still empty and the next showing tries again.
    if (CheckListBoxBaseSelect->count() > 0)
        return;
    const Dictionary* bases = FindDictionary(kBaseDictionary);
    if (!bases)
        return;
    for (qsizetype i = 0; i < bases->Codes.size(); ++i) {
        if (!IsKnownBase(bases->Codes[i]))
            continue;
        // The list owns the item. Its text begins with the code, by which FormClose finds the row
        // again; value(i) gives an empty string if Values is shorter than Codes.
        auto* item = new QListWidgetItem(bases->Codes[i] + QStringLiteral(" - ") + bases->Values.value(i),
                                         CheckListBoxBaseSelect);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TGML_ExportFrm::CheckBoxDiffClick()
{
    // Switching off keeps the typed path in EditOldPath; FormClose ignores it then.
    const bool on = CheckBoxDiff->isChecked();
    EditOldPath->setEnabled(on);
    LabelDiff->setEnabled(on);
    ButtonOldPath->setEnabled(on);
}

void TGML_ExportFrm::chooseOldFile()
{
    TOpenDialogEx dialog;
    dialog.setFilter(QStringLiteral("Pliki GML|*.gml;*.xml"));
    dialog.setOptions(TFileDialog::ofFileMustExist);
    dialog.setFileName(EditOldPath->text());
    dialog.setInitialDir(ExchangeStartFolder());
    if (dialog.Execute())
        EditOldPath->setText(dialog.fileName());
}

bool TGML_ExportFrm::FormCloseQuery()
{
    // isFile is false for an empty path, a missing file and a folder, and the window then stays
    // open. The path can be typed by hand, so the file dialog's own check is not enough.
    if (CheckBoxDiff->isChecked() && !QFileInfo(EditOldPath->text()).isFile()) {
        const QString text = LangMsg(QStringLiteral("GmlExpMsgBadSource"),
                                     QStringLiteral("Nieprawidłowo określony plik źródłowy."));
        // Calling an empty std::function throws, so this test is what makes the handler optional.
        if (m_message)
            m_message(text);
        return false;
    }
    return true;
}

void TGML_ExportFrm::FormClose()
{
    // Cancelling the save dialog leaves the path empty, yet done() still closes with Accepted;
    // callers must test OutputFileName, not the dialog's result.
    m_outputFile.clear();
    SaveDialogEx1->setInitialDir(ExchangeStartFolder());
    if (!SaveDialogEx1->Execute())
        return;
    m_outputFile = SaveDialogEx1->fileName();
    m_oldFile = CheckBoxDiff->isChecked() ? EditOldPath->text() : QString();
    // With EGiB and GESUT checked this grows to ",EGiB,GESUT,"; with nothing checked it stays ",".
    // A search for a code between commas then works at either end.
    m_baseFilter = QStringLiteral(",");
    const Dictionary* bases = FindDictionary(kBaseDictionary);
    if (!bases)
        return;
    for (const QString& code : bases->Codes) {
        if (!IsKnownBase(code))
            continue;
        for (int i = 0; i < CheckListBoxBaseSelect->count(); ++i) {
            const QListWidgetItem* item = CheckListBoxBaseSelect->item(i);
            if (!item->text().contains(code))
                continue;
            if (item->checkState() == Qt::Checked)
                m_baseFilter += code + u',';
            break;
        }
    }
}

void TGML_ExportFrm::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!FormCloseQuery())
            return;
        // Runs before QDialog::done, which hides the window and emits finished, so handlers of
        // that signal find the results ready.
        FormClose();
    } else {
        m_outputFile.clear();
    }
    QDialog::done(result);
}
