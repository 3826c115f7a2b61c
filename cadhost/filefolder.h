#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace cadhost {

// Whether a file that a macro or LISP names lies inside the folder they are held to (the fuzz
// harnesses hold them to a folder of their own, so that no text reaches the machine's files);
// any file when no folder is set, as in the CAD.
inline bool insideFileFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty()) {
        return true;
    }
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return absolute.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace cadhost
