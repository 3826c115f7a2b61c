/*
 * Shows the program's message boxes, input forms and file, folder and colour choosers as modal
 * dialogs and turns the user's answer into plain results. Each method builds its dialog on the
 * stack from the request, runs it with exec and reads the answer before the dialog is destroyed.
 * Where a method returns an optional, an empty one means that the user did not accept. The file
 * and folder choosers use Qt's own dialog instead of the desktop's, and the file chooser alters
 * its widgets.
 */
#include "common/qtdialogservice.h"

#include "common/inputfieldsfrm.h"
#include "common/inputqueryfrm.h"
#include "common/language.h"
#include "common/paths.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Ties one flag of a request's button set to the code showMessage returns for it and to the
// caption and role of its push button. Captions hold Polish letters in UTF-8 and must be decoded
// as such.
struct ButtonKind
{
    MsgDlgButtons button;
    int result;
    const char* key;
    const char* caption;
    QMessageBox::ButtonRole role;
};

// In the order the buttons stand in a message.
constexpr ButtonKind kButtons[] = {
    {mbYes, mrYes, "MsgDlgYes", "&Tak", QMessageBox::YesRole},
    {mbNo, mrNo, "MsgDlgNo", "&Nie", QMessageBox::NoRole},
    {mbOK, mrOk, "MsgDlgOK", "OK", QMessageBox::AcceptRole},
    {mbCancel, mrCancel, "MsgDlgCancel", "Anuluj", QMessageBox::RejectRole},
    {mbAbort, mrAbort, "MsgDlgAbort", "&Przerwij", QMessageBox::RejectRole},
    {mbRetry, mrRetry, "MsgDlgRetry", "P&onów", QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, "MsgDlgIgnore", "&Ignoruj", QMessageBox::AcceptRole},
    {mbAll, mrAll, "MsgDlgAll", "&Wszystkie", QMessageBox::YesRole},
    {mbNoToAll, mrNoToAll, "MsgDlgNoToAll", "Ni&e dla wszystkich", QMessageBox::NoRole},
    {mbYesToAll, mrYesToAll, "MsgDlgYesToAll", "T&ak dla wszystkich", QMessageBox::YesRole},
};

// Gives the title for a message whose request has no caption of its own.
QString kindTitle(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning:
        return LangMsg(QStringLiteral("MsgDlgWarning"), QStringLiteral("Ostrzeżenie"));
    case MsgDlgType::Error: return LangMsg(QStringLiteral("MsgDlgError"), QStringLiteral("Błąd"));
    case MsgDlgType::Information:
        return LangMsg(QStringLiteral("MsgDlgInformation"), QStringLiteral("Informacja"));
    case MsgDlgType::Confirmation:
        return LangMsg(QStringLiteral("MsgDlgConfirm"), QStringLiteral("Potwierdź"));
    // Leaves the switch for the program's display name. With no default label, a compiler can warn
    // when a new message type is not handled here.
    case MsgDlgType::Custom: break;
    }
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon kindIcon(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QMessageBox::Warning;
    case MsgDlgType::Error: return QMessageBox::Critical;
    case MsgDlgType::Information: return QMessageBox::Information;
    case MsgDlgType::Confirmation: return QMessageBox::Question;
    case MsgDlgType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

// The folders for the file dialog's sidebar, in the order shown: desktop, home, documents and the
// root of the file system.
QList<QUrl> placesBar()
{
    QList<QUrl> places;
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::HomeLocation,
                                QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // Qt returns an empty path for a location it cannot determine; such an entry is dropped.
        if (!folder.isEmpty())
            places << QUrl::fromLocalFile(folder);
    }
    places << QUrl::fromLocalFile(QDir::rootPath());
    return places;
}

// The bottom panel of the button-and-edit dialogs; it keeps the edit's text for the result.
class ButtonEditPanel : public QWidget
{
public:
    ButtonEditPanel(const FileDialogRequest::ButtonEdit& spec, QWidget* parent)
        : QWidget(parent)
        , m_button(new QPushButton(spec.buttonCaption, this))
        , m_edit(new QLineEdit(spec.editText, this))
    {
        setObjectName(QStringLiteral("ButtonEditPanel"));
        setFixedHeight(30);
        setFont(QFont(QStringLiteral("Tahoma")));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 2, 24, 2);
        layout->setSpacing(4);
        m_button->setObjectName(QStringLiteral("ButtonEditButton"));
        m_button->setFixedWidth(spec.buttonWidth);
        m_button->setEnabled(spec.buttonEnabled);
        m_edit->setObjectName(QStringLiteral("ButtonEditEdit"));
        m_edit->setVisible(spec.editVisible);
        layout->addWidget(m_button);
        layout->addWidget(m_edit, 1);
        // A hidden edit takes no room in the layout, so the stretch fills it and keeps the
        // fixed-width button at the left.
        if (!spec.editVisible)
            layout->addStretch(1);
        // The panel is the connection's context, so the callback is disconnected when the panel is
        // destroyed.
        if (spec.onButtonClick)
            QObject::connect(m_button, &QPushButton::clicked, this, spec.onButtonClick);
    }

    QString editText() const { return m_edit->text(); }

private:
    // Both widgets are children of the panel, and Qt deletes them with it.
    QPushButton* m_button;
    QLineEdit* m_edit;
};

} // namespace

// Walks the text in pairs of description and masks. A last part without a partner is ignored:
// "All|*.*|x" gives one filter.
QStringList FileDialogNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        // Qt separates masks by blanks, so "*.jpg;*.png" becomes "*.jpg *.png".
        const QString masks =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // A pair without masks gives no filter, so positions in the returned list count only the
        // pairs that were kept.
        if (masks.trimmed().isEmpty())
            continue;
        // The dialog takes its masks from the parentheses that end the description, so they
        // are kept only when they are the filter's own masks.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // For "Images (*.jpg;*.png)" the bracket opens at 7 and the length is 20, so 11 characters
        // from position 8 are compared with the masks. They agree once the semicolon is a blank,
        // and the result is "Images (*.jpg *.png)".
        if (open >= 0 && description.endsWith(QLatin1Char(')'))) {
            QString own = description.mid(open + 1, description.size() - open - 2);
            own.replace(QLatin1Char(';'), QLatin1Char(' '));
            if (own.simplified() == masks.simplified()) {
                filters << description.left(open) + QLatin1Char('(') + own.simplified() +
                               QLatin1Char(')');
                continue;
            }
        }
        // Other text in brackets stays part of the description: "Drawing (old)" with the mask
        // "*.dwg" becomes "Drawing (old) (*.dwg)", and Qt reads the last pair of brackets.
        filters << QStringLiteral("%1 (%2)").arg(description, masks.simplified());
    }
    return filters;
}

int QtDialogService::showMessage(const MessageRequest& request)
{
    QMessageBox box(kindIcon(request.type),
                    request.caption.isEmpty() ? kindTitle(request.type) : request.caption,
                    request.text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    // QMessageBox reports the clicked button as a pointer, so each button is kept together with
    // the code it stands for.
    QList<std::pair<QAbstractButton*, int>> results;
    for (const ButtonKind& kind : kButtons)
        if (request.buttons & kind.button)
            results.append(
                {box.addButton(QString::fromUtf8(kind.caption), kind.role), kind.result});
    // Without this, Qt would add an OK button of its own to an empty box, and the search below
    // would not find it and would report mrCancel.
    if (results.isEmpty())
        results.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
    // The default is the first requested button in table order: with Yes and No it is Yes. The
    // list cannot be empty here.
    box.setDefaultButton(qobject_cast<QPushButton*>(results.front().first));
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    // Reached when the box ended without one of the listed buttons being reported as clicked.
    return mrCancel;
}

// Reuses the input form; showAsInfoBox has to switch it over before exec shows it.
void QtDialogService::showInfoBox(const InfoBoxRequest& request)
{
    TOvInputQueryFrm form(QApplication::activeWindow());
    form.setWindowTitle(request.caption);
    form.Label1->setText(request.text);
    form.showAsInfoBox();
    form.exec();
}

std::optional<QString> QtDialogService::inputQuery(const InputQueryRequest& request)
{
    TOvInputQueryFrm form(QApplication::activeWindow());
    form.setWindowTitle(request.caption);
    form.Label1->setText(request.prompt);
    form.Edit1->setText(request.value);
    // The proposed value is selected, so typing replaces it at once.
    form.Edit1->selectAll();
    form.Edit1->setFocus();
    form.exec();
    // The form's own flag decides here, not the value exec returns. An accepted empty text is
    // still a result, distinct from nullopt.
    if (!form.rslt)
        return std::nullopt;
    return form.Edit1->text();
}

std::optional<QStringList> QtDialogService::inputQueryFields(const InputQueryFieldsRequest& request)
{
    TInputFieldsFrm form(request.caption, request.prompts, request.values, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.values();
}

// Sets up the dialog in dependent steps: mode, filters, suffix, start folder and file name, then
// sidebar and extra panel. Filter numbers are 1-based in the request, the callback and the result,
// while the Qt list is 0-based.
FileDialogResult QtDialogService::chooseFile(const FileDialogRequest& request)
{
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    // The sidebar and the grid layout changed further down exist only in Qt's own dialog, so this
    // option must stay for them to work.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept names that do not exist yet. When opening, multiple selection takes
    // precedence over fileMustExist and asks for existing files in either case.
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.allowMultiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);

    const QStringList filters = FileDialogNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index is forced into range first: with three filters, 0 selects the first and 7 the
        // third.
        dialog.selectNameFilter(
            filters.value(qBound(1, request.filterIndex, int(filters.size())) - 1));
    }
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    // The lambda holds request and filters by reference, which is sound because both outlive the
    // exec call below. The callback gets the number of the chosen filter and returns the new
    // default suffix.
    if (request.onTypeChange)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
            dialog.setDefaultSuffix(request.onTypeChange(int(filters.indexOf(filter)) + 1));
        });
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(LocalPath(request.initialDir));
    // Comes after the start folder on purpose: a name with a full path moves the dialog to that
    // path's folder.
    if (!request.fileName.isEmpty())
        dialog.selectFile(LocalPath(request.fileName));
    dialog.setSidebarUrls(request.showPlacesBar ? placesBar() : QList<QUrl>());
    // Found by the object name Qt gives the widget internally; if there is no such widget, only
    // the list of places is changed.
    if (QWidget* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar")))
        sidebar->setVisible(request.showPlacesBar);

    // Stays null when no panel is requested or the dialog's layout is not a grid. The dialog owns
    // the panel, so its text must be read while the dialog exists.
    ButtonEditPanel* panel = nullptr;
    if (request.buttonEdit) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            panel = new ButtonEditPanel(*request.buttonEdit, &dialog);
            // The row count is the index of the next free row; the panel spans the full width
            // below the dialog's own rows.
            grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    FileDialogResult result;
    result.accepted = dialog.exec() == QDialog::Accepted;
    result.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    // With no filters, or a selected one that is not in the list, indexOf gives -1 and the number
    // 0; the requested index is returned instead.
    if (result.filterIndex < 1)
        result.filterIndex = request.filterIndex;
    // The edit's text is returned after a cancel too, unlike the files. Without a panel the
    // requested text comes back unchanged.
    if (request.buttonEdit)
        result.editText = panel ? panel->editText() : request.buttonEdit->editText;
    if (result.accepted)
        result.files = dialog.selectedFiles();
    return result;
}

std::optional<QString> QtDialogService::chooseFolder(const FolderRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's read-only mode takes away the creation of folders, and with it renaming and deleting in
    // the dialog.
    dialog.setOption(QFileDialog::ReadOnly, !request.allowNewFolder);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(LocalPath(request.initialFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

// The user's custom colours reach the caller only when the dialog is accepted; a cancel returns
// nothing.
std::optional<ColorResult> QtDialogService::chooseColor(const ColorRequest& request)
{
    // The dialog's custom colours are shared by all its instances: load ours, read them back.
    for (int i = 0; i < int(request.customColors.size()); ++i)
        QColorDialog::setCustomColor(i, ToQColor(request.customColors[size_t(i)]));
    QColorDialog dialog(ToQColor(request.color), QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ColorResult result;
    result.color = FromQColor(dialog.selectedColor());
    for (int i = 0; i < int(result.customColors.size()); ++i)
        result.customColors[size_t(i)] = FromQColor(QColorDialog::customColor(i));
    return result;
}
