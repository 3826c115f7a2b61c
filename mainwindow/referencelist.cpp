/*
 * Gathers candidates from up to three sources into one list of absolute paths, then filters that
 * list in a single pass. Definition names and the folder scan add only files found on disk, while
 * the user's listed files are added unchecked, so the existence test in the last pass matters for
 * those. Absolute paths throughout are what make the comparisons for duplicates and for the design
 * file work.
 */
#include "mainwindow/referencelist.h"

#include "cadbridge/state/cadkinds.h"
#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool hasWildcards(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// The files a path names, wildcards in its last part allowed, each with the path's own folder
// (so that "sub\ulice*.dgn" stays in "sub"). Names are matched in any case, as the CAD's file
// system does; "[" is no wildcard there.
void addExisting(const QString& pattern, QStringList& list)
{
    const QString local = LocalPath(pattern);
    const QFileInfo info(local);
    // Wildcards count only in the last part of the path; a plain name is added just when the file
    // exists.
    if (!hasWildcards(info.fileName())) {
        if (info.isFile())
            list << info.absoluteFilePath();
        return;
    }
    const QDir folder(info.absolutePath());
    QString filter = info.fileName();
    // A "[" would open a character set in Qt's name filter; as "[[]" it matches itself, so
    // "a[1]*.dgn" is searched as "a[[]1]*.dgn".
    filter.replace(u'[', QStringLiteral("[[]"));
    for (const QString& name : folder.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System,
                                                QDir::Name | QDir::IgnoreCase))
        list << folder.absoluteFilePath(name);
}

bool namesFolder(const QString& path)
{
    return path.contains(u'\\') || path.contains(u'/');
}

QString absolute(const QString& path)
{
    return QFileInfo(LocalPath(path)).absoluteFilePath();
}

} // namespace

QStringList ListReferenceFiles(const ReferenceFileSources& sources, bool onlyExisting, bool includeDesign)
{
    const QString design = absolute(sources.designFile);
    const QString dir = QFileInfo(design).absolutePath() + u'/';
    // value() gives an empty string when an extension is missing from the list, instead of reading
    // out of range.
    const QString first = sources.extensions.value(0);
    const QString second = sources.extensions.value(1);
    QStringList found;

    if (sources.byDefinitions) {
        for (const QString& name : sources.definitionFiles) {
            if (name.trimmed().isEmpty())
                continue;
            const QString lower = name.toLower();
            // The name is lower-cased for the test only, so the extensions must come in lower
            // case. "ulice.DGN" is searched as written, while "ulice" is tried as "ulice.dgn" and
            // "ulice.rdl".
            if (lower.contains(u'.' + first) || lower.contains(u'.' + second)) {
                addExisting(dir + name, found);
            } else {
                addExisting(dir + name + u'.' + first, found);
                addExisting(dir + name + u'.' + second, found);
            }
        }
    }
    if (sources.allInFolder) {
        addExisting(dir + QStringLiteral("*.") + first, found);
        addExisting(dir + QStringLiteral("*.") + second, found);
    }
    if (sources.listed) {
        for (const QString& line : sources.listedFiles) {
            const QString file = line.trimmed();
            // A bare "a.dgn" is placed in the design's folder; a name with either kind of slash is
            // used as its own path.
            if (!file.isEmpty())
                found << absolute(namesFolder(file) ? file : dir + file);
        }
    }

    QStringList list;
    for (const QString& file : std::as_const(found)) {
        // The first occurrence keeps its place and spelling; later ones differing only in case are
        // dropped.
        if (list.contains(file, Qt::CaseInsensitive))
            continue;
        if (onlyExisting && !QFileInfo(file).isFile())
            continue;
        if (!includeDesign && file.compare(design, Qt::CaseInsensitive) == 0)
            continue;
        list << file;
    }
    return list;
}

QStringList DesignFileExtensions(int cadKind)
{
    switch (cadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return {QStringLiteral("dgn"), QStringLiteral("rdl")};
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return {QStringLiteral("dwg"), QStringLiteral("dxf")};
    // An unknown kind gets an empty list, so callers must not index it blindly.
    default: return {};
    }
}
