#include "exchange/shared/exportsteps.h"

#include "common/dialogservice.h"
#include "model/cadmodel.h"
#include "model/readelements.h"

std::unique_ptr<CmEntities> ReadDrawingForExport()
{
    const bool refresh = RefreshAttributesOnRead;
    RefreshAttributesOnRead = false;
    std::unique_ptr<CmEntities> model = ReadDrawing();
    RefreshAttributesOnRead = refresh;
    if (model && model->Count() == 0)
        model.reset();
    return model;
}

QString AskExportFileName(const QString& filter, const QString& defaultExt)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.overwritePrompt = true;
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    return chosen.accepted && !chosen.files.isEmpty() ? chosen.files.first() : QString();
}
