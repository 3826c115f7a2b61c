/*
 * Reads the whole answer file, decodes it and splits it at line ends, with or without a carriage
 * return.
 */
#include "cadbridge/commands/answerlines.h"

#include "platform/codepage.h"

#include <QFile>
#include <QRegularExpression>

std::optional<QStringList> vkReadAnswerLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    QStringList lines = platform::decodeMarkedText(file.readAll()).split(lineEnd);
    // "a\r\n" splits into "a" and an empty piece, which is dropped; an empty file gives an empty
    // list.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}
