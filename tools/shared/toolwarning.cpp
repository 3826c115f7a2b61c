/*
 * Shows the text as a warning dialog with an OK button.
 */
#include "tools/shared/toolwarning.h"

#include "common/dialogservice.h"

void ToolWarning(const QString& text)
{
    DialogService::current().showMessage(MessageRequest(text, MsgDlgType::Warning, mbOK));
}
