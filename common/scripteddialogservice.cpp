/*
 * Lets code that opens dialogs run without a user. The answer and cancel methods append typed
 * entries to m_script; the dialog methods record their request in m_asked and, apart from the
 * information box, fetch the front entry through take(). The entry's type has to fit the dialog,
 * so the script must be filled beforehand and in the order in which the dialogs will open.
 * Mismatches do not stop the run: they add a line to m_problems and the caller carries on as after
 * a cancel.
 */
#include "common/scripteddialogservice.h"

void ScriptedDialogService::answerMessage(int modalResult)
{
    m_script.push_back(MessageAnswer{modalResult});
}

void ScriptedDialogService::answerInput(const QString& text)
{
    m_script.push_back(InputAnswer{text});
}

void ScriptedDialogService::cancelInput()
{
    // nullopt marks the cancel, which keeps it distinct from an accepted but empty text.
    m_script.push_back(InputAnswer{std::nullopt});
}

void ScriptedDialogService::answerInputs(const QStringList& texts)
{
    m_script.push_back(InputsAnswer{texts});
}

void ScriptedDialogService::cancelInputs()
{
    m_script.push_back(InputsAnswer{std::nullopt});
}

void ScriptedDialogService::answerFile(const QStringList& files, int filterIndex, bool clickButton,
                                       const QString& editText)
{
    FileDialogResult result;
    result.accepted = true;
    result.files = files;
    result.filterIndex = filterIndex;
    result.editText = editText;
    m_script.push_back(FileAnswer{result, clickButton});
}

void ScriptedDialogService::cancelFile(bool clickButton)
{
    // The click is kept for a cancelled dialog too: chooseFile() handles the extra button before
    // it returns the result.
    m_script.push_back(FileAnswer{FileDialogResult{}, clickButton});
}

void ScriptedDialogService::answerFolder(const QString& folder)
{
    m_script.push_back(FolderAnswer{folder});
}

void ScriptedDialogService::cancelFolder()
{
    m_script.push_back(FolderAnswer{std::nullopt});
}

void ScriptedDialogService::answerColor(TColor color, std::optional<CustomColors> customColors)
{
    m_script.push_back(ColorAnswer{color, customColors});
}

void ScriptedDialogService::cancelColor()
{
    m_script.push_back(ColorAnswer{std::nullopt, std::nullopt});
}

// Removes the front entry only when it holds an A. An entry of another kind stays queued for a
// later dialog: with one InputAnswer in the script, a message reports a problem and gets mrCancel,
// and the query after it still receives its text. On failure `answer` is left untouched, so what
// the caller put there is its fallback.
template <class A>
bool ScriptedDialogService::take(const QString& what, A& answer)
{
    if (m_script.empty()) {
        m_problems << QStringLiteral("no answer scripted for %1").arg(what);
        return false;
    }
    if (A* next = std::get_if<A>(&m_script.front())) {
        // Moved out before pop_front(), which destroys the entry that next points to.
        answer = std::move(*next);
        m_script.pop_front();
        return true;
    }
    m_problems << QStringLiteral("the next scripted answer is not for %1").arg(what);
    return false;
}

int ScriptedDialogService::showMessage(const MessageRequest& request)
{
    m_asked.push_back(request);
    // The return value of take() can be ignored here, because the preset mrCancel survives a
    // failure.
    MessageAnswer answer{mrCancel};
    take(QStringLiteral("the message \"%1\"").arg(request.text), answer);
    return answer.result;
}

void ScriptedDialogService::showInfoBox(const InfoBoxRequest& request)
{
    // An information box has one button: nothing to answer.
    m_asked.push_back(request);
}

std::optional<QString> ScriptedDialogService::inputQuery(const InputQueryRequest& request)
{
    m_asked.push_back(request);
    InputAnswer answer;
    take(QStringLiteral("the query \"%1\"").arg(request.prompt), answer);
    return answer.text;
}

std::optional<QStringList> ScriptedDialogService::inputQueryFields(const InputQueryFieldsRequest& request)
{
    m_asked.push_back(request);
    InputsAnswer answer;
    take(QStringLiteral("the query \"%1\"").arg(request.caption), answer);
    // The entry has already been consumed, so a wrong count uses it up and the dialog ends as
    // cancelled. Three texts for two prompts are reported as "has 2 fields, not 3".
    if (answer.texts && answer.texts->size() != request.prompts.size()) {
        m_problems << QStringLiteral("the query \"%1\" has %2 fields, not %3")
                          .arg(request.caption)
                          .arg(request.prompts.size())
                          .arg(answer.texts->size());
        return std::nullopt;
    }
    return answer.texts;
}

FileDialogResult ScriptedDialogService::chooseFile(const FileDialogRequest& request)
{
    m_asked.push_back(request);
    FileAnswer answer;
    if (!take(QStringLiteral("the file dialog \"%1\"").arg(request.title), answer))
        return FileDialogResult{};
    FileDialogResult result = answer.result;
    // Runs before the extra button is handled, and for a cancelled answer too, whose filter index
    // is the default one of FileDialogResult.
    if (request.onTypeChange && result.filterIndex != request.filterIndex)
        request.onTypeChange(result.filterIndex);
    if (request.buttonEdit) {
        // Only a null text means that none was scripted; an empty, non-null text is returned as
        // given.
        if (result.editText.isNull())
            result.editText = request.buttonEdit->editText;
        if (answer.clickButton) {
            // An enabled button without a handler passes silently; a disabled one is reported.
            if (request.buttonEdit->buttonEnabled && request.buttonEdit->onButtonClick)
                request.buttonEdit->onButtonClick();
            else if (!request.buttonEdit->buttonEnabled)
                m_problems
                    << QStringLiteral("the extra button of \"%1\" is disabled").arg(request.title);
        }
    } else if (answer.clickButton) {
        m_problems
            << QStringLiteral("the file dialog \"%1\" has no extra button").arg(request.title);
    }
    return result;
}

std::optional<QString> ScriptedDialogService::chooseFolder(const FolderRequest& request)
{
    m_asked.push_back(request);
    FolderAnswer answer;
    take(QStringLiteral("the folder dialog \"%1\"").arg(request.title), answer);
    return answer.folder;
}

std::optional<ColorResult> ScriptedDialogService::chooseColor(const ColorRequest& request)
{
    m_asked.push_back(request);
    ColorAnswer answer;
    // A missing or unfit entry and a scripted cancel both end here; only the former leaves a
    // problem behind.
    if (!take(QStringLiteral("the colour dialog"), answer) || !answer.color)
        return std::nullopt;
    ColorResult result;
    result.color = *answer.color;
    // Without scripted custom colours the caller gets back those of its own request.
    result.customColors = answer.customColors.value_or(request.customColors);
    return result;
}
