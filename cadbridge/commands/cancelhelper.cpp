#include "cadbridge/commands/cancelhelper.h"

#include "cadbridge/commands/supportfiles.h"
#include "common/processes.h"

namespace {

// One parameter in double quotes; a quote inside is tripled, which the program's command-line
// split reads back as one quote, so a caption cannot shift the file names.
QString quoted(QString text)
{
    text.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + text + u'"';
}

} // namespace

void vkStartCancelHelper(const QString& text, const QString& buttonText, const QString& controlFile,
                         const QString& fileName, bool addX)
{
    const QString program = vkFindSupportFile(kCancelHelperProgram);
    if (program.isEmpty())
        return;
    QString parameters = quoted(text) + u' ' + quoted(buttonText) + u' ' + quoted(controlFile) +
                         u' ' + quoted(fileName);
    if (addX)
        parameters += QStringLiteral(" \"X\"");
    RunProgram(program, parameters, QString(), SW_SHOW);
}
