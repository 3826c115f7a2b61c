/*
 * Follows temporary files from their entry in the ini file to their deletion. RegisterTempFile
 * with 0 lists a file under NewTmpFiles, with 1 under OldTmpFiles. A CommonUnits object stands for
 * one run of the program: its end deletes the new files, and the start of the next one deletes the
 * old ones. Other tests call DeleteTempFiles directly to check a single pass.
 */
#include "common/tempfiles.h"

#include "common/appinifile.h"
#include "common/commonunits.h"
#include "common/files.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the file afresh on each call, so the checks see what has been written by then. Latin-1
// turns each byte into one character, so only ASCII text can be looked for reliably.
QString iniText(const Sandbox& sandbox)
{
    return QString::fromLatin1(Sandbox::readFile(sandbox.localAppData() + "/Ovra/velmar.ini"));
}

// A second instance of this program, alive until the object goes.
class OtherInstance
{
public:
    OtherInstance()
        : m_pid(fork())
    {
        // fork returns 0 in the child, which then sleeps until a signal comes. _exit leaves
        // without running the exit handlers it inherited from the test program.
        if (m_pid == 0) {
            pause();
            _exit(0);
        }
    }
    ~OtherInstance()
    {
        kill(m_pid, SIGKILL);
        // Until it is waited for, a killed child keeps its process id and could still pass for a
        // running instance.
        waitpid(m_pid, nullptr, 0);
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid;
};

} // namespace

TEST(TempFiles, ThisRunsFilesGoAtTheEndAndOldOnesAtTheNextStart)
{
    const Sandbox sandbox;
    const QString now = sandbox.writeFile("temp/now.tmp", "x");
    const QString later = sandbox.writeFile("temp/later.tmp", "x");
    const QString withEquals = sandbox.writeFile("temp/a=b c.tmp", "x");
    {
        const CommonUnits units(sandbox.programPath());
        RegisterTempFile(now, 0);
        RegisterTempFile(withEquals, 0);
        RegisterTempFile(later, 1);
        EXPECT_TRUE(iniText(sandbox).contains("[NewTmpFiles]\r\n1=" + now + "\r\n2=" + withEquals));
        EXPECT_TRUE(iniText(sandbox).contains("[OldTmpFiles]\r\n1=" + later));
    }
    EXPECT_FALSE(QFile::exists(now));
    EXPECT_FALSE(QFile::exists(withEquals)) << "the path is split at its first \"=\" only";
    EXPECT_TRUE(QFile::exists(later));
    EXPECT_FALSE(iniText(sandbox).contains("now.tmp"));
    {
        const CommonUnits nextRun(sandbox.programPath());
        EXPECT_FALSE(QFile::exists(later));
    }
    // Paths here start with a slash, so this finds an entry left in any section.
    EXPECT_FALSE(iniText(sandbox).contains("=/"));
}

TEST(TempFiles, EntriesOfEarlierRunsAreNotOverwritten)
{
    const Sandbox sandbox;
    // Entry 1 names a file that does not exist and entry 7 will name a folder. The gap between
    // them shows how the next number is chosen.
    sandbox.writeFile("localappdata/Ovra/velmar.ini",
                      "[OldTmpFiles]\r\n1=/gone/already.tmp\r\n7=" + sandbox.tempFolder().toUtf8()
                          + "/locked/x\r\n");
    QDir().mkpath(sandbox.tempFolder() + "/locked/x");
    RegisterTempFile(sandbox.tempFolder() + "/new.tmp", 1);
    // The new entry follows the highest number, 7, and does not fill the gap at 2.
    EXPECT_TRUE(iniText(sandbox).contains("8=" + sandbox.tempFolder() + "/new.tmp"));
    DeleteTempFiles("OldTmpFiles");
    const QString text = iniText(sandbox);
    EXPECT_FALSE(text.contains("already.tmp")) << "an entry whose file is gone is removed";
    EXPECT_TRUE(text.contains("7=")) << "a folder is not a file of the register: it stays";
    EXPECT_TRUE(QDir(sandbox.tempFolder() + "/locked/x").exists());
    EXPECT_FALSE(text.contains("new.tmp")) << "the pass goes on past the entry it could not delete";
}

TEST(TempFiles, PathsWithLettersOutsideTheCodePageAreFoundAgain)
{
    const Sandbox sandbox;
    const QString greek = sandbox.writeFile(QString::fromUtf8("temp/Ωmega.tmp"), "x");
    const QString polish = sandbox.writeFile(QString::fromUtf8("temp/żółw.tmp"), "x");
    RegisterTempFile(greek, 1);
    RegisterTempFile(polish, 1);
    DeleteTempFiles("OldTmpFiles");
    EXPECT_FALSE(QFile::exists(greek));
    EXPECT_FALSE(QFile::exists(polish));
    EXPECT_FALSE(iniText(sandbox).contains(".tmp"));
}

TEST(TempFiles, FilesOfAnotherRunningInstanceAreKept)
{
    const Sandbox sandbox;
    const QString theirs = sandbox.writeFile("temp/theirs.tmp", "x");
    const QString mine = sandbox.writeFile("temp/mine.tmp", "x");
    const OtherInstance other;
    // This one has to be registered first: the owner entry written below refers to number 1.
    RegisterTempFile(theirs, 0);
    RegisterTempFile(mine, 0);
    // Make the first entry the other instance's.
    AppIniWriteString("TmpFileOwners", "NewTmpFiles:1", QString::number(other.pid()));
    DeleteTempFiles("NewTmpFiles");
    EXPECT_TRUE(QFile::exists(theirs));
    EXPECT_FALSE(QFile::exists(mine));
    EXPECT_TRUE(iniText(sandbox).contains("1=" + theirs));
}

TEST(TempFiles, TempNamesAreUniqueWithinOneSecond)
{
    const Sandbox sandbox;
    QSet<QString> names;
    for (int i = 0; i < 10000; ++i) {
        const QString name = GetTempFileNameEx();
        EXPECT_TRUE(name.startsWith(sandbox.tempFolder() + "/"));
        // The set drops duplicates, so its size equals the number of calls only if no name came
        // twice.
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 10000);
    EXPECT_EQ(GetTempDir(), sandbox.tempFolder() + "/");
    FinalizeTempFiles();
    EXPECT_TRUE(QDir(sandbox.tempFolder()).isEmpty()) << "reservations go at the end of the run";
}
