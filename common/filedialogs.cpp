/*
 * Turns dialog properties into one request, has the current dialog service show it, and stores the
 * answer back in the properties. Execute fixes the order: fill the request, let completeRequest
 * extend it, ask, then takeResult. Subclasses add their controls through those two hooks.
 */
#include "common/filedialogs.h"

TFileDialog::TFileDialog(FileDialogRequest::Kind kind, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
{
}

bool TFileDialog::Execute()
{
    FileDialogRequest request;
    request.kind = m_kind;
    request.title = m_title;
    request.filter = m_filter;
    request.filterIndex = m_filterIndex;
    request.defaultExt = m_defaultExt;
    request.initialDir = m_initialDir;
    request.fileName = m_fileName;
    request.allowMultiSelect = m_options & ofAllowMultiSelect;
    request.overwritePrompt = m_options & ofOverwritePrompt;
    request.fileMustExist = m_options & ofFileMustExist;
    request.showPlacesBar = m_showPlacesBar;
    // Runs while chooseFile is still active. The index is stored before the signal so that slots
    // see the new filter, and the extension is read after it so that a directly connected slot can
    // change it.
    request.onTypeChange = [this](int filterIndex) {
        m_filterIndex = filterIndex;
        emit OnTypeChange();
        return m_defaultExt;
    };
    completeRequest(request);
    const FileDialogResult result = DialogService::current().chooseFile(request);
    takeResult(result);
    return result.accepted && !result.files.isEmpty();
}

void TFileDialog::completeRequest(FileDialogRequest&) {}

// The filter index is kept even on cancel, while the file name and list keep their earlier values.
void TFileDialog::takeResult(const FileDialogResult& result)
{
    m_filterIndex = result.filterIndex;
    if (!result.accepted || result.files.isEmpty())
        return;
    m_files = result.files;
    m_fileName = result.files.front();
}

TButtonEditDialog::TButtonEditDialog(FileDialogRequest::Kind kind, QObject* parent)
    : TFileDialog(kind, parent)
{
    m_buttonEdit.buttonCaption = QStringLiteral("Button");
    m_buttonEdit.editText = QStringLiteral("Text");
}

void TButtonEditDialog::completeRequest(FileDialogRequest& request)
{
    if (options() & ofOldStyleDialog)
        return;
    request.buttonEdit = m_buttonEdit;
    // The callback is set on the request's copy, leaving m_buttonEdit without one.
    request.buttonEdit->onButtonClick = [this] { emit OnButtonClick(); };
}

void TButtonEditDialog::takeResult(const FileDialogResult& result)
{
    TFileDialog::takeResult(result);
    // Outside the base's accepted check, so the edit text is taken over after a cancel too.
    if (!(options() & ofOldStyleDialog))
        m_buttonEdit.editText = result.editText;
}
