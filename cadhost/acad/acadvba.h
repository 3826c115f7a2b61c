#pragma once

#include <QString>
#include <QStringList>

namespace cadhost {

// The CAD's VBA: projects loaded and unloaded by file, macros run by name. The projects are not
// interpreted: a macro run while a project is loaded is recorded, so a test sees what a program
// asked for. The Application has the members under the names of the family's programs:
// LoadDVB/UnloadDVB, LoadZVB/UnloadZVB (ZwCAD), LoadVBI/UnloadVBI (GstarCAD) and RunMacro.
class AcadVba
{
public:
    // Raise AutomationError as the CAD does: a missing file, a project not loaded, a macro
    // with no project loaded.
    void load(const QString& project);
    void unload(const QString& project);
    void run(const QString& macro);

    const QStringList& loaded() const { return m_loaded; }
    // "<project>!<macro>" of each macro run, the project loaded last.
    const QStringList& runs() const { return m_runs; }

private:
    QStringList m_loaded;
    QStringList m_runs;
};

} // namespace cadhost
