#include "cadhost/window/savechanges.h"

#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"

#include "platform/specialfolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace cadhost {

namespace {

// A whole path typed in the name field is the file chosen. While it is typed, Qt's dialog
// selects in its list the folders the path passes through, and without the focus in the
// field it keeps them selected: Enter would then open the first of them instead of saving.
class SaveAsDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        if (const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            const QFileInfo typed(name->text().trimmed());
            if (typed.isAbsolute() && !typed.isDir() && typed.absoluteDir().exists()) {
                selectFile(typed.absoluteFilePath());
            }
        }
        QFileDialog::accept();
    }
};

QString chooseFileName(QWidget* parent, const Drawing& drawing)
{
    SaveAsDialog dialog(parent, QStringLiteral("Zapisz rysunek jako"),
                       QDir(platform::specialFolderPath(platform::SpecialFolder::Documents))
                           .filePath(drawing.name()),
                       QStringLiteral("Rysunek (*.dwg *.dxf)"));
    dialog.setObjectName(QStringLiteral("CadSaveAs"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("dwg"));
    // The file the person accepted: while the CAD's window closes, hiding the dialog rejects
    // it a second time, so exec() alone would forget the choice.
    QString chosen;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&chosen, &dialog](int result) {
        if (result == QDialog::Accepted && chosen.isEmpty())
            chosen = dialog.selectedFiles().value(0);
    });
    dialog.exec();
    return chosen;
}

} // namespace

bool askToSaveChanges(QWidget* parent, Documents& documents, Drawing& drawing)
{
    if (!drawing.isModified()) {
        return true;
    }
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Zamykanie rysunku"),
                         QStringLiteral("Zapisać zmiany w %1?").arg(drawing.name()),
                         QMessageBox::NoButton, parent);
    question.setObjectName(QStringLiteral("CadSaveChanges"));
    QPushButton* yes = question.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
    QPushButton* no = question.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    QPushButton* cancel = question.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    yes->setObjectName(QStringLiteral("Yes"));
    no->setObjectName(QStringLiteral("No"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    question.setDefaultButton(yes);
    question.setEscapeButton(cancel);
    question.exec();
    if (question.clickedButton() == no) {
        return true;
    }
    if (question.clickedButton() != yes) {
        return false;
    }
    QString fileName = drawing.fullName();
    if (fileName.isEmpty()) {
        fileName = chooseFileName(parent, drawing);
        if (fileName.isEmpty()) {
            return false;
        }
    }
    const DxfResult saved = fileName == drawing.fullName() ? documents.save(&drawing)
                                                           : documents.saveAs(&drawing, fileName);
    if (!saved.ok) {
        QMessageBox failure(QMessageBox::Critical, QStringLiteral("Zamykanie rysunku"),
                            QStringLiteral("Nie zapisano rysunku %1: %2").arg(drawing.name(), saved.message),
                            QMessageBox::Ok, parent);
        failure.setObjectName(QStringLiteral("CadSaveFailed"));
        failure.exec();
        return false;
    }
    return true;
}

bool askToSaveAllChanges(QWidget* parent, Documents& documents)
{
    for (int i = 0; i < documents.count(); ++i) {
        if (!askToSaveChanges(parent, documents, *documents.at(i))) {
            return false;
        }
    }
    return true;
}

} // namespace cadhost
