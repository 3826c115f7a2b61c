/*
 * Lists, writes, copies and inspects files, and hands out names for temporary ones. Writing goes
 * through platform::writeFileAtomically with the complete new content, so appending and copying
 * first read a whole file into memory. Failures come back as false, without a text.
 */
#include "common/files.h"

#include "common/datetimetext.h"
#include "common/dialogservice.h"
#include "common/paths.h"
#include "common/tempfiles.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/specialfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

void ListFiles(const QString& mask, QStringList& strings, int mode)
{
    const QString cleanMask = RemoveDoubleBackslashes(mask);
    const QString localMask = LocalPath(cleanMask);
    const QString folder = ExtractFilePath(localMask);
    const QString pattern = ExtractFileName(localMask);
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot;
    if (mode <= 2)
        filters |= QDir::Hidden | QDir::System;
    // A mask ending in a separator has no pattern and takes every name. QDir ignores case here
    // because QDir::CaseSensitive is not among the filters.
    dir.setNameFilters({pattern.isEmpty() ? QStringLiteral("*") : pattern});
    dir.setFilter(filters);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // The folder put before each name comes from the mask as it was before LocalPath, while the
    // search itself uses the local form.
    const QString base = ExtractFilePath(cleanMask);
    for (const QString& name : dir.entryList()) {
        switch (mode) {
        case 0: strings.append(FileNameNoExt(name)); break;
        case 2:
        case 4: strings.append(RemoveDoubleBackslashes(base + name)); break;
        default: strings.append(name); break;
        }
    }
}

bool SaveTextToFile(const QString& text, const QString& fileName)
{
    return platform::writeFileAtomically(fileName, platform::toCp1250(text));
}

bool AppendTextToFile(const QString& text, const QString& fileName)
{
    QByteArray earlier;
    // A missing file leaves the earlier content empty, so the text alone becomes the new file.
    if (QFileInfo::exists(fileName)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        earlier = file.readAll();
        // readAll has no failure result of its own. Without this check a partly read file would be
        // replaced by its shortened content.
        if (file.error() != QFileDevice::NoError)
            return false;
        // Content ending without a line break keeps its last line.
        if (!earlier.isEmpty() && !earlier.endsWith('\n'))
            earlier += "\r\n";
    }
    // The converted text is a temporary that lives until this whole expression ends, so the view
    // of it is valid during the call. A view stored in a variable beforehand would outlive its
    // bytes.
    return platform::writeFileAtomically(fileName, {QByteArrayView(earlier), QByteArrayView(platform::toCp1250(text))});
}

QString GetTempDir()
{
    return platform::tempFolder() + u'/';
}

QString GetTempFileNameEx()
{
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> number(0, 9998);
    QString stamp = UserDateTimeText(QDateTime::currentDateTime());
    for (const QChar c : {u' ', u'-', u':', u'/', u'\\', u'.'})
        stamp.remove(c);
    const QString folder = GetTempDir();
    // After many collisions within one second a running number makes the name unique.
    for (int attempt = 0;; ++attempt) {
        QString name = folder + stamp + QString::number(number(random));
        // Attempts 0 to 99 rely on the random number alone; the next one ends in "_100".
        if (attempt >= 100)
            name += u'_' + QString::number(attempt);
        // O_EXCL makes the test for an existing name and the creation one step, so two processes
        // cannot both obtain the same name.
        const int fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd >= 0) {
            ::close(fd);
            KeepTempNameReservation(name);
            return name;
        }
        // Only a taken name is worth another try; any other error could repeat without end.
        if (errno != EEXIST)
            return name; // the folder takes no files; the caller's own write will fail
    }
}

bool FileCopy(const QString& source, const QString& target)
{
    // The paths are compared as absolute text, without resolving symbolic links.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return QFile::exists(target);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const bool written = platform::writeFileAtomically(target, in.readAll());
    return written && QFile::exists(target);
}

bool GetFileTimes(const QString& fileName, QDateTime& created, QDateTime& accessed,
                  QDateTime& written)
{
    const QFileInfo info(fileName);
    // The file is opened only to test that it can be read. On false the three times keep their
    // earlier values.
    if (!info.exists() || !QFile(fileName).open(QIODevice::ReadOnly))
        return false;
    written = info.lastModified();
    accessed = info.lastRead();
    // Some file systems record no creation time; the time of the last metadata change then stands
    // in for it.
    created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    return true;
}

QString GetShortPath(const QString& path)
{
    return path;
}

void BrowseForFolder(const QString& title, const QString& initialFolder, bool allowNewFolder,
                     QString& folder)
{
    FolderRequest request;
    request.title = title;
    request.initialFolder = initialFolder;
    request.allowNewFolder = allowNewFolder;
    folder = DialogService::current().chooseFolder(request).value_or(QString());
}
