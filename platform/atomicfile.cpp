/*
 * Writes the parts to a temporary file, then renames it over the target once everything has been
 * written.
 */
#include "platform/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace platform {

bool writeFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    return writeFileAtomically(fileName, {QByteArrayView(bytes)});
}

bool writeFileAtomically(const QString& fileName, std::initializer_list<QByteArrayView> parts)
{
    const QFileInfo info(fileName);
    // It lies in the target's own directory because a rename cannot cross file systems.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                        + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    // A short write counts as a failure; the temporary file then removes itself.
    for (const QByteArrayView part : parts)
        if (temp.write(part.data(), part.size()) != part.size())
            return false;
    if (!temp.flush())
        return false;
    // Keep the permissions of the file being replaced.
    temp.setPermissions(info.exists() ? QFile::permissions(fileName)
                                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                            | QFile::ReadOther);
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(info.absoluteFilePath());
    temp.close();
    // On POSIX systems this replaces an existing target in one step.
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    // Switched off only now, so that a failed rename still deletes the temporary file.
    temp.setAutoRemove(false);
    return true;
}

} // namespace platform
