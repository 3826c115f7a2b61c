// Activation of a definition: the design file it names, created from the seed when missing,
// with the reference files it needs.

#include "definitions/drawingengine.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/macros.h"
#include "cadbridge/files/designfiles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/tables/namelists.h"
#include "common/files.h"
#include "common/paths.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"

#include <QFile>

namespace {

// The name "plik" gives: with a "*", the active file's name overwritten by the pattern's
// letters, from the start when the pattern ends with "*", else from the end; then, when no such
// file is there, the first file of the folder the pattern matches.
QString designFileName(const QString& plik, const QString& activeFile)
{
    if (!plik.contains(u'*'))
        return plik;
    QString name = ExtractFileName(activeFile);
    if (plik.endsWith(u'*')) {
        const QString head = plik.left(plik.indexOf(u'*'));
        for (qsizetype i = 0; i < head.size() && i < name.size(); ++i)
            name[i] = head[i];
    } else {
        const QString tail = plik.mid(plik.lastIndexOf(u'*') + 1);
        for (qsizetype i = 0; i < tail.size(); ++i) {
            const qsizetype at = name.size() - tail.size() + i;
            if (at >= 0)
                name[at] = tail[i];
        }
    }
    const QString folder = ExtractFilePath(activeFile);
    if (!QFile::exists(LocalPath(folder + name))) {
        QStringList matching;
        ListFiles(LocalPath(folder) + u'/' + plik, matching, 3);
        if (!matching.isEmpty())
            name = matching.first();
    }
    return name;
}

} // namespace

void DrawingEngine::switchDesignFile()
{
    m_host.SetStatusText(QStringLiteral("Zmiana pliku..."));
    const QString plik = cell(QStringLiteral("plik"));
    if (plik.isEmpty() || plik == m_state.LastDesignCell)
        return;
    const QString active = vkGetActiveFileName();
    QString name = designFileName(plik, active);
    if (ExtractFileExt(name).isEmpty())
        name += ExtractFileExt(active);
    // The active file's own separator: the CAD names its files in its own way.
    const QChar separator = active.contains(u'\\') ? u'\\' : u'/';
    const QString full = RemoveDoubleBackslashes(
        ExcludeTrailingPathDelimiter(ExtractFilePath(active)) + separator + name);

    if (m_options.createNewFile && !QFile::exists(LocalPath(full)))
        createDesignFile(full, name, active);
    if (vkReopenFile(full) == vkDone) {
        m_host.AddFileHistory(full);
        m_host.SetStatusText(QStringLiteral("Wymieniono plik na: ") + full);
        m_state.LastDesignCell = plik;
        if (m_options.attachFiles)
            attachReferenceFiles(full);
        else
            m_host.SetStatusText(QStringLiteral("Nie podłączono plików referencyjnych"));
    }
    m_host.CheckCadLibraries();
}

// The configuration's seed copied into place; without one MicroStation makes the file itself
// and the previous file is opened again.
void DrawingEngine::createDesignFile(const QString& full, const QString& name,
                                     const QString& previous)
{
    const QString seed = m_host.CreateDrawingFromSeed();
    if (!seed.isEmpty()) {
        QFile::copy(LocalPath(seed), LocalPath(full));
        return;
    }
    if (!vkIsMicroStation())
        return;
    // The folder and name travel inside the key-ins' own quotes: what would end them is not sent.
    const std::optional<QString> folder = vkKeyinArgument(ExcludeTrailingPathDelimiter(ExtractFilePath(full)));
    const std::optional<QString> file = vkKeyinArgument(name);
    if (!folder || !file || folder->contains(u'"') || file->contains(u'"'))
        return;
    vkSendCommandEx(QStringLiteral("CREATE DRAWING;MbeSendCommand \"MDL COMMAND MGDSHOOK,"
                                   "fileList_setFilterCmd *.*\";MbeSendCommand \"MDL COMMAND "
                                   "MGDSHOOK,fileList_setDirectoryCmd ") +
                        *folder +
                        QStringLiteral("\\\";MbeSendCommand \"MDL COMMAND MGDSHOOK,"
                                       "fileList_setFileNameCmd \"\"") +
                        *file + QStringLiteral("\"\"\""),
                    true);
    vkOpenFile(previous);
}

void DrawingEngine::attachReferenceFiles(const QString& full)
{
    m_host.SetStatusText(QStringLiteral("Podłączanie plików referencyjnych..."));
    const QStringList attached = vkGetReferenceFileNames().split(u'\n');
    QStringList files;
    for (const QString& file : m_host.ListReferenceFiles(full))
        if (!attached.contains(file, Qt::CaseInsensitive))
            files << file;
    if (!files.isEmpty()) {
        if (vkIsMicroStation() && vkCadVersion < 10.0f) {
            QStringList lines{QStringLiteral("Sub Main")};
            for (const QString& file : files) {
                // A file a key-in cannot carry is left out rather than break the macro.
                const std::optional<QString> path = vkKeyinArgument(file);
                if (!path || path->contains(u'"'))
                    continue;
                if (vkUstnV8) {
                    lines << QStringLiteral(" MbeSendCommand ") +
                                 vkBasicString(QStringLiteral("RF=\"") + *path +
                                               QStringLiteral("\",,,,,,"));
                } else {
                    lines << QStringLiteral(" MbeSendCommand ") +
                                 vkBasicString(QStringLiteral("RF=") + *path + QStringLiteral(",, "))
                          << QStringLiteral(" MbeSendReset");
                }
            }
            lines << QStringLiteral("End Sub");
            vkRunMacroLines(lines);
        } else {
            for (const QString& file : files)
                vkAttachReference(file);
        }
    }
    m_host.SetStatusText(QStringLiteral("Zakończono podłączanie plików referencyjnych"));
}
