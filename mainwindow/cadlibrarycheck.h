#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class ConfigOptions;
class ConfigurationFiles;
struct ProgramState;

// Makes the CAD see the libraries the configuration needs (MicroStation resources and cell
// library, AutoCAD-family SHX fonts and LIN files): each required library is looked for in the
// CAD's search folders; a missing one is offered for copying from the configuration's
// resource folder and an outdated one for replacing. A copy never leaves the CAD without its
// library: it is written under a temporary name beside the target and then put in its place.
class CadLibraryCheck
{
public:
    CadLibraryCheck(ProgramState& program, ConfigOptions& options, ConfigurationFiles& files);

    // After every configuration load and after a design file is opened or created.
    void CheckCadLibraries();

    // The folders that exist, each once (compared without regard to case; the first kept).
    static QStringList ExistingFolders(const QStringList& folders);
    // The CAD's copy was written more than two hours before the resource copy.
    static bool IsOutdated(const QDateTime& cadCopyWritten, const QDateTime& sourceWritten);
    // Copies `source` over `target` through a temporary file beside the target.
    static bool ReplaceFile(const QString& source, const QString& target);

    // One required library against the search folders; true when it was copied.
    bool CheckLibrary(const QString& name, const QStringList& searchFolders);

private:
    QStringList microStationSearchFolders(QStringList* cellFolders);
    void attachCellLibrary(const QStringList& cellFolders);
    QStringList autoCadSearchFolders();
    QString resourceCopy(const QString& name) const;
    QString chooseTargetFolder(const QStringList& searchFolders);
    void setAutoCadVariables();

    ProgramState& m_program;
    ConfigOptions& m_options;
    ConfigurationFiles& m_files;
};

// A required library is named by its file name alone.
bool IsSafeLibraryName(const QString& name);
