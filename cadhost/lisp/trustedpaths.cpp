/*
 * Compares the folder of a file with each entry of the list, after bringing both to one form with
 * forward slashes and one at the end.
 */
#include "cadhost/lisp/trustedpaths.h"

#include <QDir>
#include <QFileInfo>

namespace cadhost::lisp {

namespace {

QString folderForm(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = QDir::cleanPath(path);
    // cleanPath drops a final slash. Unless it is put back, C:/cad would be a prefix of C:/cadold.
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

} // namespace

bool isInTrustedPaths(const QString& file, const QString& trustedPaths)
{
    const QString folder = folderForm(QFileInfo(file).absolutePath());
    for (QString entry : trustedPaths.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        entry = entry.trimmed();
        const bool withSubfolders =
            entry.endsWith(QLatin1String("\\...")) || entry.endsWith(QLatin1String("/..."));
        if (withSubfolders) {
            // Only the dots go: "C:\cad\..." leaves "C:\cad\".
            entry.chop(3);
        }
        if (entry.isEmpty()) {
            continue;
        }
        const QString trusted = folderForm(entry);
        if (folder.compare(trusted, Qt::CaseInsensitive) == 0 ||
            (withSubfolders && folder.startsWith(trusted, Qt::CaseInsensitive))) {
            return true;
        }
    }
    return false;
}

} // namespace cadhost::lisp
