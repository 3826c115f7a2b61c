/*
 * Sets the preference by running a short BASIC macro, after refusing other programs and CONNECT
 * before any macro is started.
 */
#include "model/texteditorstyle.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/macros.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"

int SetTextEditorStyle(bool dialogStyle)
{
    if (vkCadKind != CadKind::Ustn || vkCadVersion >= kUstnConnectVersion)
        return vkNotSupported;
    // USERPREF is loaded first because the variable belongs to it. True writes 0 and false 4; the
    // trailing & makes the number a BASIC Long.
    return vkRunMacroLines({QStringLiteral("Sub main"),
                            QStringLiteral("MbeSendCommand \"MDL SILENTLOAD USERPREF\""),
                            QStringLiteral("MbeSetAppVariable \"USERPREF\", \"savePrefs.textEditorStyle\", %1&")
                                .arg(dialogStyle ? 0 : 4),
                            QStringLiteral("MbeSendCommand \"MBE1 CLOSEMODAL OK\""),
                            QStringLiteral("End Sub")});
}
