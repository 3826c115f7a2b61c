/*
 * Reports a missing tool on the status line, if there is one, and answers 0.
 */
#include "tools/shared/toolunavailable.h"

#include "tools/shared/toolcontext.h"

int ToolUnavailable(const ToolContext& context, const QString& tool)
{
    if (context.status)
        context.status(QStringLiteral("Narzędzie „%1” nie jest dostępne w tej wersji programu.").arg(tool));
    return 0;
}
