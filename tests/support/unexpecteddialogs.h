#pragma once

#include "common/dialogservice.h"

// Stands in for the real dialogs during every test: a test that opens a dialog without scripting
// it fails at once, naming the dialog, instead of blocking in a modal window nobody answers.
class UnexpectedDialogs final : public DialogService
{
public:
    int showMessage(const MessageRequest& request) override;
    void showInfoBox(const InfoBoxRequest& request) override;
    std::optional<QString> inputQuery(const InputQueryRequest& request) override;
    std::optional<QStringList> inputQueryFields(const InputQueryFieldsRequest& request) override;
    FileDialogResult chooseFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const FolderRequest& request) override;
    std::optional<ColorResult> chooseColor(const ColorRequest& request) override;
};
