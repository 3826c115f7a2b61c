/*
 * Works out the path of the drawing for a single sheet and makes that drawing by copying the seed
 * file. FrameSheetFile picks a name, refuses it when leavesFolder objects, then adds the extension
 * and the work folder; it touches no disk. ReplaceSheetFileFromSeed does the copying and expects
 * such a path as its target.
 */
#include "tools/frames/framesheetfile.h"

#include "cadbridge/state/cadkinds.h"
#include "common/files.h"
#include "common/paths.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString sheetExtension(const QString& seedText, int cadKind)
{
    const QString own = ExtractFileExt(seedText);
    if (!own.isEmpty())
        return own;
    if (cadKind == CadKind::Ustn7 || cadKind == CadKind::Ustn)
        return QStringLiteral(".dgn");
    if (cadKind == CadKind::AcadR14 || cadKind == CadKind::Acad || cadKind == CadKind::Icad)
        return QStringLiteral(".dwg");
    return {};
}

// A name that would leave the work folder.
bool leavesFolder(const QString& name)
{
    // A drive counts even without a separator after it: "C:a" is refused like "C:\a".
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.startsWith(u'\\') || name.startsWith(u'/') || drive.match(name).hasMatch())
        return true;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Whole parts are compared, so "a..b" passes and "x\..\y" does not.
    for (const QString& part : name.split(separators)) {
        if (part.trimmed() == QLatin1String(".."))
            return true;
    }
    return false;
}

} // namespace

FrameSheetFileName FrameSheetFile(const QString& workFolder, const QString& fileCell,
                                  const QString& designationOrName, int row,
                                  const QString& seedText, int cadKind)
{
    QString name = fileCell.trimmed();
    if (name.isEmpty())
        name = designationOrName.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("arkusz%1").arg(row);
    name.remove(u'"');
    if (leavesFolder(name))
        return {std::nullopt,
                QStringLiteral("Plik arkusza „%1” leży poza folderem roboczym: podaj samą nazwę "
                               "pliku lub folder wewnątrz folderu roboczego.")
                    .arg(name)};
    const QString extension = sheetExtension(QString(seedText).remove(u'"'), cadKind);
    // The extension is added, not swapped: a name such as "6.115.27" has the extension ".27",
    // which differs from ".dgn", and becomes "6.115.27.dgn".
    if (ExtractFileExt(name) != extension)
        name += extension;
    QString folder = QString(workFolder).remove(u'"');
    return {RemoveDoubleBackslashes(folder + u'\\' + name), {}};
}

QString ReplaceSheetFileFromSeed(const QString& seed, const QString& target)
{
    const QString seedPath = LocalPath(seed), targetPath = LocalPath(target);
    const QFileInfo seedFile(seedPath), targetFile(targetPath);
    if (!seedFile.exists())
        return QStringLiteral("Nie znalazłem pliku prototypowego %1").arg(seed);
    // Absolute paths catch the same place; canonical paths also follow links, but Qt gives an
    // empty one for a missing file, so they are compared once the target exists.
    if (seedFile.absoluteFilePath() == targetFile.absoluteFilePath() ||
        (targetFile.exists() && seedFile.canonicalFilePath() == targetFile.canonicalFilePath()))
        return QStringLiteral("Plik arkusza %1 jest plikiem prototypowym: nie zastąpię go.").arg(target);
    if (!FileCopy(seedPath, targetPath))
        return QStringLiteral("Nie mogę utworzyć pliku %1 z pliku prototypowego.").arg(target);
    return {};
}
