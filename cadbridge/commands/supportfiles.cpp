/*
 * Lists the possible places of a file and returns the first that holds it, so the list's order
 * decides between copies.
 */
#include "cadbridge/commands/supportfiles.h"

#include "common/shfolders.h"
#include "platform/specialfolders.h"

#include <QDir>
#include <QFileInfo>

QString vkFindSupportFile(const QString& fileName)
{
    const QDir program(platform::programFolder());
    QStringList candidates = {program.filePath(QStringLiteral("Vekto/") + fileName),
                              program.filePath(fileName)};
    QDir parent = program;
    // At the root of a drive there is no parent, and this place is left out.
    if (parent.cdUp())
        candidates << parent.filePath(QStringLiteral("Vekto/") + fileName);
    const QString common = GetSpecialFolder(CSIDL_PROGRAM_FILES_COMMON);
    if (!common.isEmpty())
        candidates << QDir(common).filePath(QStringLiteral("Ovra Shared/Vekto/") + fileName);

    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    return {};
}
