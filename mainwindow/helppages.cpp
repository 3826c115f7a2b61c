/*
 * Finds the file to show for a help page, going from the page's own file over the page named in
 * overrides.ini to the index. The found flag is true for the first two alone.
 */
#include "mainwindow/helppages.h"

#include "common/paths.h"
#include "platform/profilefile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The page's file in the folder, its name matched in any case; empty when there is none.
QString existingFile(const QString& folder, const QString& name)
{
    const QString local = LocalPath(name, folder);
    return QFileInfo(local).isFile() ? local : QString();
}

} // namespace

bool IsHelpPageName(const QString& page)
{
    return !page.contains(u'\\') && !page.contains(u'/') && !page.contains(QLatin1String(".."));
}

HelpPageFile FindHelpPage(const QString& folder, const QString& page)
{
    if (!page.isEmpty() && IsHelpPageName(page)) {
        for (const QString& extension : {QStringLiteral(".html"), QStringLiteral(".rtf")}) {
            const QString path = existingFile(folder, page + extension);
            if (!path.isEmpty())
                return {path, true};
        }
        const QString overrides = existingFile(folder, QStringLiteral("overrides.ini"));
        // With no entry the page itself is the default. With K12 = K10 in the section, a missing
        // K12 shows K10.html; .rtf is not tried for it.
        const QString other =
            overrides.isEmpty()
                ? page
                : platform::ProfileFile(overrides).readString(QStringLiteral("overrides"), page, page).trimmed();
        // The name from the file goes into a path too, so it passes the same check.
        if (IsHelpPageName(other)) {
            const QString path = existingFile(folder, other + QStringLiteral(".html"));
            if (!path.isEmpty())
                return {path, true};
        }
    }
    return {existingFile(folder, QStringLiteral("index.html")), false};
}
