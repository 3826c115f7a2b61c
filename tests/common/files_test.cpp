/*
 * Lists, saves, copies and dates real files inside a sandbox, and checks how programs and folders
 * get opened without starting anything. For the latter a recording launcher takes the place of the
 * shared one and turns each start into a line of text. The test then compares the whole list, so
 * an extra or missing start fails it too.
 */
#include "common/files.h"

#include "common/processes.h"
#include "platform/processlauncher.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Becomes the shared launcher when built and leaves none behind when destroyed, so it must exist
// before the first start and two must not overlap.
class RecordingLauncher final : public platform::ProcessLauncher
{
public:
    RecordingLauncher() { setInstance(this); }
    ~RecordingLauncher() override { setInstance(nullptr); }
    bool start(const QString& program, const QStringList& arguments,
               const QString& folder) override
    {
        // An empty folder leaves a bar at the end of the line.
        calls.append(program + u'|' + arguments.join(u'|') + u'|' + folder);
        return true;
    }
    QStringList calls;
};

} // namespace

TEST(Files, ListFilesModes)
{
    const Sandbox sandbox;
    sandbox.writeFile("cfg/B.cfg", "x");
    sandbox.writeFile("cfg/a.CFG", "x");
    sandbox.writeFile("cfg/.hidden.cfg", "x");
    sandbox.writeFile("cfg/other.txt", "x");
    // Backslashes, a doubled separator and CFG for the folder cfg: the mask must still find the
    // files.
    const QString mask = QString(sandbox.root()).replace('/', '\\') + "\\\\CFG\\*.cfg";
    // Mode 0 drops the extension, 1 keeps it, and 3 keeps it but leaves out the hidden file. The
    // order ignores case, so a comes before B.
    const struct {
        int mode;
        QStringList expected;
    } cases[] = {
        {0, {".hidden", "a", "B"}},
        {1, {".hidden.cfg", "a.CFG", "B.cfg"}},
        {3, {"a.CFG", "B.cfg"}},
    };
    for (const auto& c : cases) {
        QStringList list;
        ListFiles(mask, list, c.mode);
        EXPECT_EQ(list, c.expected) << c.mode;
    }
    QStringList full;
    ListFiles(sandbox.root() + "/cfg/*.cfg", full, 4);
    EXPECT_EQ(full, (QStringList{sandbox.root() + "/cfg/a.CFG", sandbox.root() + "/cfg/B.cfg"}));
}

TEST(Files, SaveAndCopy)
{
    const Sandbox sandbox;
    const QString path = sandbox.root() + "/macro.bas";
    ASSERT_TRUE(SaveTextToFile(QString::fromUtf8("Sub main ' łąka"), path));
    // One byte per letter, as in Windows-1250: ł is B3 and ą is B9.
    EXPECT_EQ(Sandbox::readFile(path), "Sub main ' \xb3\xb9ka");
    EXPECT_FALSE(SaveTextToFile("x", sandbox.root() + "/missing/folder/file"));
    ASSERT_TRUE(FileCopy(path, sandbox.root() + "/copy.bas"));
    EXPECT_EQ(Sandbox::readFile(sandbox.root() + "/copy.bas"), Sandbox::readFile(path));
    EXPECT_FALSE(FileCopy(sandbox.root() + "/nothing", sandbox.root() + "/copy2"));

    QDateTime created, accessed, written;
    EXPECT_TRUE(GetFileTimes(path, created, accessed, written));
    EXPECT_LE(qAbs(written.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_FALSE(GetFileTimes(sandbox.root() + "/nothing", created, accessed, written));
}

TEST(Files, ProgramsAndFoldersAreOpenedThroughTheLauncher)
{
    const Sandbox sandbox;
    const RecordingLauncher launcher;
    const QString document = sandbox.writeFile("docs/report.txt", "x");
    const QString script = sandbox.writeFile("program/helper", "#!/bin/sh\n");
    // With the execute bit the helper is started itself, while the document goes to xdg-open.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // As with ShellExecute, a result above 32 means success and 2 means that the file was not
    // found.
    EXPECT_GT(RunProgram(document, "", "", SW_SHOW), 32);
    EXPECT_GT(RunProgram(script, "\"Kreślenie tekstu\" \"Przerwij\"", sandbox.root(), SW_SHOW), 32);
    EXPECT_EQ(RunProgram(sandbox.root() + "/none.exe", "", "", SW_SHOW), 2);
    EXPECT_TRUE(ShowInExplorer(document));
    EXPECT_FALSE(ShowInExplorer(sandbox.root() + "/none.txt"));
    EXPECT_EQ(launcher.calls,
              (QStringList{"xdg-open|" + document + "|",
                           script + QString::fromUtf8("|Kreślenie tekstu|Przerwij|") + sandbox.root(),
                           "xdg-open|" + sandbox.root() + "/docs|"}));
}
