#pragma once

#include "common/colorvalue.h"
#include "common/scopedservice.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// Every modal message, question, input query and file, folder or colour dialog of the program is
// asked through the dialog service in use. The program shows real dialogs; tests put a scripted
// service in place (common/scripteddialogservice.h) that answers from a script and records what
// was asked.

// Results of modal windows (the values callers compare with).
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message, combined with "|".
using MsgDlgButtons = unsigned;
inline constexpr MsgDlgButtons mbYes = 1u << 0;
inline constexpr MsgDlgButtons mbNo = 1u << 1;
inline constexpr MsgDlgButtons mbOK = 1u << 2;
inline constexpr MsgDlgButtons mbCancel = 1u << 3;
inline constexpr MsgDlgButtons mbAbort = 1u << 4;
inline constexpr MsgDlgButtons mbRetry = 1u << 5;
inline constexpr MsgDlgButtons mbIgnore = 1u << 6;
inline constexpr MsgDlgButtons mbAll = 1u << 7;
inline constexpr MsgDlgButtons mbNoToAll = 1u << 8;
inline constexpr MsgDlgButtons mbYesToAll = 1u << 9;
inline constexpr MsgDlgButtons mbHelp = 1u << 10;
inline constexpr MsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr MsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr MsgDlgButtons mbOKCancel = mbOK | mbCancel;

struct MessageRequest
{
    MessageRequest(const QString& text = QString(), MsgDlgType type = MsgDlgType::Information,
                   MsgDlgButtons buttons = mbOK, int helpContext = 0,
                   const QString& caption = QString())
        : text(text)
        , type(type)
        , buttons(buttons)
        , helpContext(helpContext)
        , caption(caption)
    {
    }

    QString text;
    MsgDlgType type = MsgDlgType::Information;
    MsgDlgButtons buttons = mbOK;
    int helpContext = 0;
    QString caption; // empty: the title of the message kind
};

struct InfoBoxRequest
{
    QString caption;
    QString text;
};

struct InputQueryRequest
{
    QString caption;
    QString prompt;
    QString value;
};

// The standard input query with several fields: a prompt and an edit each.
struct InputQueryFieldsRequest
{
    QString caption;
    QStringList prompts;
    QStringList values; // as many as prompts
};

struct FileDialogRequest
{
    enum class Kind { Open, Save };

    // The button and edit below the standard controls of the button-and-edit dialogs.
    struct ButtonEdit
    {
        QString buttonCaption;
        bool buttonEnabled = true;
        int buttonWidth = 75;
        bool editVisible = true;
        QString editText;
        std::function<void()> onButtonClick; // may be empty
    };

    Kind kind = Kind::Open;
    QString title;
    QString filter;      // "Description|*.a;*.b|Description|*.c"
    int filterIndex = 1; // 1-based
    QString defaultExt;  // without the "."
    QString initialDir;
    QString fileName;
    bool allowMultiSelect = false;
    bool overwritePrompt = false;
    bool fileMustExist = false;
    bool showPlacesBar = false;
    std::optional<ButtonEdit> buttonEdit;
    // The user chose another filter (1-based) while the dialog is open: the default extension
    // from then on. Empty: the extension stays.
    std::function<QString(int filterIndex)> onTypeChange;
};

struct FileDialogResult
{
    bool accepted = false;
    QStringList files;   // the chosen files, full paths
    int filterIndex = 1; // the filter chosen last, 1-based
    QString editText;    // the button-and-edit dialogs' edit as it was left
};

struct FolderRequest
{
    QString title;
    QString initialFolder;
    bool allowNewFolder = true;
};

using CustomColors = std::array<TColor, 16>;

struct ColorRequest
{
    TColor color = clBlack;
    CustomColors customColors{};
};

struct ColorResult
{
    TColor color = clBlack;
    CustomColors customColors{}; // as the user left them in the dialog
};

class DialogService
{
public:
    virtual ~DialogService() = default;

    // The button chosen (mrOk, mrYes, ...); mrCancel when the message was closed otherwise.
    virtual int showMessage(const MessageRequest& request) = 0;
    virtual void showInfoBox(const InfoBoxRequest& request) = 0;
    // The edited text on OK, nothing on Cancel.
    virtual std::optional<QString> inputQuery(const InputQueryRequest& request) = 0;
    // The edited texts, one per field, on OK; nothing on Cancel.
    virtual std::optional<QStringList> inputQueryFields(const InputQueryFieldsRequest& request) = 0;
    virtual FileDialogResult chooseFile(const FileDialogRequest& request) = 0;
    // The folder chosen, nothing when cancelled.
    virtual std::optional<QString> chooseFolder(const FolderRequest& request) = 0;
    // The colour chosen, nothing when cancelled.
    virtual std::optional<ColorResult> chooseColor(const ColorRequest& request) = 0;

    // The service in use: the one showing real dialogs unless a ScopedDialogService has put
    // another in place.
    static DialogService& current();
};

// Puts a dialog service in place for its lifetime: ScopedService<DialogService>.
using ScopedDialogService = ScopedService<DialogService>;
