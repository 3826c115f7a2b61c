// The element import of the element list and the schema run of "Przetwarzanie mapy".

#include "mainwindow/velmarfrm.h"

#include "common/dialogservice.h"
#include "definitions/conversion/schemafile.h"
#include "definitions/conversion/schemarun.h"
#include "mainwindow/elementimporthost.h"

void TVelmarFrm::Import1Click()
{
    // The mode is set first, so that it is already in place when LVe3Click runs.
    m_table.state().ActivationMode = 5;
    LVe3Click();
}

void TVelmarFrm::Importujelementywgschematu1Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filter = kSchemaFileFilter;
    request.fileMustExist = true;
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    if (!chosen.accepted || chosen.files.isEmpty())
        return;
    // The host serves twice, as the source of the conversion and as an argument of its own, so it
    // must have been made before this command runs.
    SchemaRun run(m_importHost->conversion(), *m_importHost);
    run.Run(chosen.files.first());
}
