/*
 * Builds a macro in the shared IMacro memo, runs it and reads back the file it wrote. The memo is
 * overwritten by each run.
 */
#include "cadbridge/commands/answermacro.h"

#include "cadbridge/commands/answerlines.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/macros.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/files.h"

#include <QFile>
#include <QPlainTextEdit>

std::optional<QStringList> vkRunAnswerMacro(const QStringList& prelude, const QStringList& body)
{
    if (!vkFrm)
        return std::nullopt;
    const QString answer = GetTempFileNameEx() + QStringLiteral(".tmp");
    vkFrm->IMacro->clear();
    vkFrm->IMacro->appendPlainText(QStringLiteral("Sub main"));
    for (const QString& line : prelude)
        vkFrm->IMacro->appendPlainText(line);
    // The prelude stands before this line, so it cannot write to #1; the body can.
    vkFrm->IMacro->appendPlainText(QStringLiteral("Open ") + vkBasicString(answer) +
                                   QStringLiteral(" For Output As #1"));
    for (const QString& line : body)
        vkFrm->IMacro->appendPlainText(line);
    vkFrm->IMacro->appendPlainText(QStringLiteral("Close #1"));
    vkFrm->IMacro->appendPlainText(QStringLiteral("End Sub"));

    std::optional<QStringList> lines;
    // Zero and negative results both count as not run, and the answer file is then not read.
    if (vkRunMacroLines(TvkFrm::Lines(vkFrm->IMacro)) > 0)
        lines = vkReadAnswerLines(answer);
    QFile::remove(answer);
    return lines;
}

QString vkWrittenText(const QString& line)
{
    // The length test keeps a lone quote from counting as both ends; a pair with nothing inside
    // gives an empty text.
    if (line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"'))
        return line.mid(1, line.size() - 2);
    return line;
}
