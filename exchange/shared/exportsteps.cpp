/*
 * Holds the common steps of an export: reading the drawing into a model, asking for the target
 * file and announcing the end. Null or an empty name tells the caller to stop.
 */
#include "exchange/shared/exportsteps.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/dialogservice.h"
#include "exchange/shared/exchangehost.h"
#include "model/cadmodel.h"
#include "model/readelements.h"

std::unique_ptr<CmEntities> ReadDrawingForExport()
{
    // The caller's setting is kept aside, because the flag is global and other reads use it.
    const bool refresh = RefreshAttributesOnRead;
    RefreshAttributesOnRead = false;
    std::unique_ptr<CmEntities> model = ReadDrawing();
    RefreshAttributesOnRead = refresh;
    // A model without elements becomes null, so callers need just one check.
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

void ShowExportEnd(ExchangeHost& host, const QString& command, const QString& text)
{
    const bool prompted = vkShowPrompt(command, text) == vkDone;
    // Here the status line is set even when the prompt succeeded.
    const bool connect = vkCadKind == CadKind::Ustn && vkCadVersion >= 10.0f;
    if (!prompted || connect)
        host.SetStatusText(text);
}
