#include "mainwindow/elementhelp.h"

#include "common/paths.h"
#include "platform/profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kDefaultHelpTitle = QStringLiteral("Pomoc K1");

QString ExistingFile(const QDir& folder, const QString& name)
{
    const QString local = LocalPath(name, folder.absolutePath());
    return QFileInfo(local).isFile() ? local : QString();
}

} // namespace

TElmHelpFrm::TElmHelpFrm(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , Browser(new QTextBrowser)
    , m_defaultFolder(QDir(programFolder).filePath(QStringLiteral("ElmHelp")))
    , m_folder(m_defaultFolder)
    , m_title(kDefaultHelpTitle)
{
    setObjectName(QStringLiteral("TElmHelpFrm"));
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(640, 480);
    setWindowTitle(m_title);
}

void TElmHelpFrm::InitElementHelp(const QString& folder, const QString& title)
{
    m_folder = folder.isEmpty() ? m_defaultFolder : LocalPath(folder);
    m_title = title.isEmpty() ? kDefaultHelpTitle : title;
    setWindowTitle(m_title);
}

TElmHelpFrm::PageFile TElmHelpFrm::FindHelpPage(const QString& folder, const QString& page)
{
    const QDir dir(folder);
    if (!page.isEmpty()) {
        for (const QString& extension : {QStringLiteral(".html"), QStringLiteral(".rtf")}) {
            const QString path = ExistingFile(dir, page + extension);
            if (!path.isEmpty())
                return {path, true};
        }
        const QString overrides = ExistingFile(dir, QStringLiteral("overrides.ini"));
        if (!overrides.isEmpty()) {
            const QString other = platform::ProfileFile(overrides)
                                      .readString(QStringLiteral("overrides"), page, QString())
                                      .trimmed();
            const QString path = other.isEmpty() ? QString() : ExistingFile(dir, other + QStringLiteral(".html"));
            if (!path.isEmpty())
                return {path, true};
        }
    }
    return {ExistingFile(dir, QStringLiteral("index.html")), false};
}

void TElmHelpFrm::ShowHelpPage(const QString& page)
{
    const PageFile file = FindHelpPage(m_folder, page);
    QString title = m_title + QStringLiteral(" - ") + page;
    if (!file.found)
        title += QStringLiteral(" (nie znaleziono)");
    setWindowTitle(title);
    if (file.path.isEmpty()) {
        Browser->clear();
    } else if (file.path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) {
        // No RTF reader here: the page's text is shown as it stands.
        QFile rtf(file.path);
        Browser->setPlainText(rtf.open(QIODevice::ReadOnly) ? QString::fromLatin1(rtf.readAll()) : QString());
    } else {
        Browser->setSource(QUrl::fromLocalFile(file.path));
    }
    show();
    raise();
}
