/*
 * Cuts path texts at their last separator or last dot, and turns configured Windows paths into
 * paths of this machine. The cutting routines work on the text alone and share lastSeparator, so
 * they agree on where the folder ends. LocalPath reads the disk: it unifies the separators, drops
 * the drive, then walks the parts from left to right, asking matchEntry for the real spelling of
 * each.
 */
#include "common/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

qsizetype lastSeparator(const QString& path)
{
    // A colon at index 1 also ends the folder: "C:a.cfg" gives 1, so the folder is "C:" and the
    // name "a.cfg".
    for (auto i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path[i]) || (i == 1 && path[i] == u':'))
            return i;
    }
    // Callers add 1, which makes the folder empty and the name the whole text.
    return -1;
}

// Finds an entry of `folder` named `name` without regard to case; the exact name is preferred.
QString matchEntry(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + u'/' + name))
        return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString ExtractFilePath(const QString& path)
{
    return path.left(lastSeparator(path) + 1);
}

QString ExtractFileName(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString ExtractFileExt(const QString& path)
{
    // Searching the name alone keeps a dot in a folder, as in "a.b/c", from starting an extension.
    const QString name = ExtractFileName(path);
    const auto dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString ChangeFileExt(const QString& path, const QString& extension)
{
    const QString ext = ExtractFileExt(path);
    return path.left(path.size() - ext.size()) + extension;
}

QString FileNameNoExt(const QString& path)
{
    const QString name = ExtractFileName(path);
    const auto dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString PathNoExt(const QString& path)
{
    return ExtractFilePath(path) + FileNameNoExt(path);
}

QString RemoveDoubleBackslashes(const QString& path)
{
    if (path.size() < 2)
        return path;
    const bool network = path.startsWith(QLatin1String("\\\\"));
    QString rest = network ? path.mid(2) : path;
    // One pass turns four backslashes into two, hence the loop.
    while (rest.contains(QLatin1String("\\\\")))
        rest.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return network ? QStringLiteral("\\\\") + rest : rest;
}

QString IncludeTrailingPathDelimiter(const QString& path)
{
    if (!path.isEmpty() && isSeparator(path.back()))
        return path;
    return path + (path.contains(u'\\') && !path.contains(u'/') ? u'\\' : u'/');
}

QString ExcludeTrailingPathDelimiter(const QString& path)
{
    QString p = path;
    // A lone separator stays, so the root does not become empty.
    while (p.size() > 1 && isSeparator(p.back()))
        p.chop(1);
    return p;
}

QString LocalPath(const QString& path, const QString& baseFolder)
{
    QString p = path.trimmed();
    p.replace(u'\\', u'/');
    // With the drive gone, "C:\cfg" is absolute, while "C:cfg" is taken from the base folder.
    if (p.size() >= 2 && p[1] == u':' && p[0].isLetter())
        p.remove(0, 2);
    const bool absolute = p.startsWith(u'/');

    // An empty `resolved` stands for the current folder.
    QString resolved = absolute ? QStringLiteral("/")
                                : ExcludeTrailingPathDelimiter(baseFolder.isEmpty()
                                                                   ? QString()
                                                                   : LocalPath(baseFolder));
    // After the first part not found, the rest is appended as written, without reading folders.
    bool exists = true;
    for (QString part : p.split(u'/', Qt::SkipEmptyParts)) {
        if (exists && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString found = matchEntry(resolved.isEmpty() ? QStringLiteral(".") : resolved, part);
            exists = !found.isEmpty();
            if (exists)
                part = found;
        }
        if (resolved.isEmpty())
            resolved = part;
        else
            resolved += (resolved.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
    }
    // The split dropped a closing separator, so it is put back.
    if (p.endsWith(u'/') && !resolved.isEmpty() && !resolved.endsWith(u'/'))
        resolved += u'/';
    return resolved;
}
