#pragma once

#include "common/dialogservice.h"

class QFileDialog;

// The dialog service of the program: real modal windows, parented to the active window.
class QtDialogService : public DialogService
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

// "Text files (*.txt)|*.txt|All|*.*" as the dialog's name filters: "Text files (*.txt)",
// "All (*.*)"; a description that does not end with its masks gets them appended.
QStringList FileDialogNameFilters(const QString& filter);
