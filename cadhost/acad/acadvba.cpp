/*
 * Keeps a list of loaded projects that decides whether a macro run is recorded or refused.
 */
#include "cadhost/acad/acadvba.h"

#include "cadhost/acad/acadvalues.h"

#include <QFileInfo>

namespace cadhost {

void AcadVba::load(const QString& project)
{
    if (!QFileInfo(project).isFile()) {
        raiseFailed(QStringLiteral("Nie można wczytać projektu VBA %1").arg(project));
    }
    // Loading a project again keeps its old place, so it does not become the last one, which run()
    // names.
    if (!m_loaded.contains(project)) {
        m_loaded << project;
    }
}

void AcadVba::unload(const QString& project)
{
    if (!m_loaded.removeOne(project)) {
        raiseFailed(QStringLiteral("Projekt VBA %1 nie jest wczytany").arg(project));
    }
}

void AcadVba::run(const QString& macro)
{
    if (m_loaded.isEmpty()) {
        raiseFailed(QStringLiteral("Nie ma makra %1").arg(macro));
    }
    m_runs << m_loaded.last() + QLatin1Char('!') + macro;
}

} // namespace cadhost
