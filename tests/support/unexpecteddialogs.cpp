/*
 * Answers each dialog request by recording a test failure and returning at once with a cancel, an
 * empty optional or a default result. The failure does not stop the test, so the code that asked
 * goes on as if the user had dismissed the dialog.
 */
#include "tests/support/unexpecteddialogs.h"

#include <gtest/gtest.h>

namespace {

// The failure's location is the same for all dialogs, so only the kind and the request's text tell
// which one was opened.
void fail(const char* kind, const QString& what)
{
    ADD_FAILURE() << "unscripted " << kind << " dialog: " << what.toStdString();
}

} // namespace

int UnexpectedDialogs::showMessage(const MessageRequest& request)
{
    fail("message", request.text);
    return mrCancel;
}

void UnexpectedDialogs::showInfoBox(const InfoBoxRequest& request)
{
    fail("info box", request.caption + QStringLiteral(": ") + request.text);
}

std::optional<QString> UnexpectedDialogs::inputQuery(const InputQueryRequest& request)
{
    fail("input query", request.caption + QStringLiteral(": ") + request.prompt);
    return std::nullopt;
}

std::optional<QStringList> UnexpectedDialogs::inputQueryFields(const InputQueryFieldsRequest& request)
{
    fail("input query", request.caption + QStringLiteral(": ") + request.prompts.join(QStringLiteral(", ")));
    return std::nullopt;
}

FileDialogResult UnexpectedDialogs::chooseFile(const FileDialogRequest& request)
{
    fail("file", request.title);
    return {};
}

std::optional<QString> UnexpectedDialogs::chooseFolder(const FolderRequest& request)
{
    fail("folder", request.title);
    return std::nullopt;
}

std::optional<ColorResult> UnexpectedDialogs::chooseColor(const ColorRequest&)
{
    fail("colour", QString());
    return std::nullopt;
}
