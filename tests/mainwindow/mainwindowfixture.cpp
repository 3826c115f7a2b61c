#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool copyTree(const QString& from, const QString& to)
{
    bool ok = QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QDir(from).relativeFilePath(path).prepend(u'/');
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(target) && ok;
        else
            ok = QFile::copy(path, target) && ok;
    }
    return ok;
}

MainWindowTest::MainWindowTest()
{
    EXPECT_TRUE(copyTree(QStringLiteral(VELMAR_DATA_DIR "/Cfg"), configsFolder()));
    EXPECT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/_new.cf_"),
                            sandbox.programFolder() + QStringLiteral("/_new.cf_")));
}

TVelmarFrm& MainWindowTest::makeWindow(const QStringList& arguments, const QString& chosen)
{
    window = std::make_unique<TVelmarFrm>();
    window->setArguments(arguments);
    window->setChooser([this, chosen](ProgramState&, const QString&) {
        ++chooserCalls;
        return chosen;
    });
    return *window;
}

TVelmarFrm& MainWindowTest::windowWith(const QString& configName)
{
    makeWindow({}, configName);
    ProgramState& program = window->program();
    program.ProgramFolder = sandbox.programFolder() + u'/';
    program.ConfigsFolder = configsFolder();
    program.ConfigName = configName;
    window->configurationFiles().LoadConfiguration();
    return *window;
}
