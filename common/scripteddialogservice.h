#pragma once

#include "common/dialogservice.h"

#include <deque>
#include <variant>
#include <vector>

// The dialog service of tests: every dialog is answered from a script, in the order the answers
// were given, and recorded. A dialog with no fitting answer next in the script gets the answer
// of a cancelled dialog, and the mismatch is kept in problems(), so a test sees both what was
// asked and what it did not expect.
class ScriptedDialogService : public DialogService
{
public:
    using Request = std::variant<MessageRequest, InfoBoxRequest, InputQueryRequest,
                                 InputQueryFieldsRequest, FileDialogRequest, FolderRequest,
                                 ColorRequest>;

    // The script.
    void answerMessage(int modalResult);
    void answerInput(const QString& text);
    void cancelInput();
    // The texts of a query with several fields, one per field.
    void answerInputs(const QStringList& texts);
    void cancelInputs();
    // Chosen files; with `clickButton` the extra button is pressed first. An empty edit text
    // leaves the edit as the dialog had it.
    void answerFile(const QStringList& files, int filterIndex = 1, bool clickButton = false,
                    const QString& editText = QString());
    void cancelFile(bool clickButton = false);
    void answerFolder(const QString& folder);
    void cancelFolder();
    // With `customColors` the user also redefined the custom colours.
    void answerColor(TColor color, std::optional<CustomColors> customColors = std::nullopt);
    void cancelColor();

    const std::vector<Request>& asked() const { return m_asked; }
    // The last request of that kind, nullptr when none was asked.
    template <class T>
    const T* last() const
    {
        for (auto it = m_asked.rbegin(); it != m_asked.rend(); ++it)
            if (const T* request = std::get_if<T>(&*it))
                return request;
        return nullptr;
    }
    int unusedAnswers() const { return int(m_script.size()); }
    const QStringList& problems() const { return m_problems; }

    int showMessage(const MessageRequest& request) override;
    void showInfoBox(const InfoBoxRequest& request) override;
    std::optional<QString> inputQuery(const InputQueryRequest& request) override;
    std::optional<QStringList> inputQueryFields(const InputQueryFieldsRequest& request) override;
    FileDialogResult chooseFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const FolderRequest& request) override;
    std::optional<ColorResult> chooseColor(const ColorRequest& request) override;

private:
    struct MessageAnswer
    {
        int result = mrCancel;
    };
    struct InputAnswer
    {
        std::optional<QString> text;
    };
    struct InputsAnswer
    {
        std::optional<QStringList> texts;
    };
    struct FileAnswer
    {
        FileDialogResult result;
        bool clickButton = false;
    };
    struct FolderAnswer
    {
        std::optional<QString> folder;
    };
    struct ColorAnswer
    {
        std::optional<TColor> color;
        std::optional<CustomColors> customColors;
    };
    using Answer =
        std::variant<MessageAnswer, InputAnswer, InputsAnswer, FileAnswer, FolderAnswer, ColorAnswer>;

    // Takes the next answer when it is of kind A; otherwise records the problem.
    template <class A>
    bool take(const QString& what, A& answer);

    std::deque<Answer> m_script;
    std::vector<Request> m_asked;
    QStringList m_problems;
};
