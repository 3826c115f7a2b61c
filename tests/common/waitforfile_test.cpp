/*
 * Runs the wait for an answer file against a clock that moves only in virtual time, so waits of
 * many seconds finish at once. Callbacks booked with the clock play the other program: they write
 * files, inspect the modal wait window or press its button while WaitForFile is still running. The
 * last tests add the companion file that marks an answer as complete and the removal of stale
 * answers. Each test has its own temporary folder and clock.
 */
#include "common/answerfile.h"
#include "common/manualclock.h"
#include "common/waitforfile.h"
#include "common/waitfrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <vector>

namespace {

const QString kTimeoutMessage = QStringLiteral(
    "Limit czasu został przekroczony, możesz przerwać tę operację, jeśli nie można jej wykonać.");

// A temporary folder for answer files and a clock that runs only in virtual time.
class WaitForFileTest : public ::testing::Test
{
protected:
    // The clock is declared before m_scoped, so it exists when the scope takes it and outlives
    // that scope.
    WaitForFileTest()
        : m_scoped(m_clock)
    {
        // The display name belongs to the whole process, so the old one is kept for the
        // destructor. The tests expect it as the window title after a time-out.
        m_previousTitle = QApplication::applicationDisplayName();
        QApplication::setApplicationDisplayName(QStringLiteral("Velmar v2.5"));
    }
    ~WaitForFileTest() override { QApplication::setApplicationDisplayName(m_previousTitle); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    static void write(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        // A failed assertion returns from this helper only; the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static bool onScreen(const QWidget* window)
    {
        // A window parked outside the screen still counts as visible to Qt, so its position is
        // compared instead of its visible flag.
        return window->screen()->geometry().intersects(window->frameGeometry());
    }
    static TWaitFrm* waitWindow()
    {
        // Gives null when no modal window is open or when it is of another type.
        return qobject_cast<TWaitFrm*>(QApplication::activeModalWidget());
    }

    QTemporaryDir m_dir;
    ManualClock m_clock;
    ScopedClock m_scoped;
    QString m_previousTitle;
};

} // namespace

TEST_F(WaitForFileTest, AnswerThereOnEntryReturnsWithoutSleeping)
{
    write(path("exists.tmp"), "");
    write(path("full.tmp"), "1");
    // Mode 1 is content with an existing file and returns 1, even if it is empty. The file with
    // content gives 2 in modes 2 and 0.
    struct Case
    {
        const char* file;
        int mode;
        int expected;
    };
    for (const Case& c :
         {Case{"exists.tmp", 1, 1}, Case{"full.tmp", 2, 2}, Case{"full.tmp", 0, 2}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(WaitForFile(path(c.file), c.mode, "Info", 1, 20, ""), c.expected);
    }
    EXPECT_TRUE(m_clock.sleeps().empty());
}

TEST_F(WaitForFileTest, EmptyFileCountsOnlyOnceWritten)
{
    const QString answer = path("answer.tmp");
    write(answer, "");
    // Falls between the polls at 1400 and 2100 ms, so the content is seen at 2100.
    m_clock.at(2000, [&] { write(answer, "x"); });
    EXPECT_EQ(WaitForFile(answer, 2, "", 2, 10, ""), 2);
    EXPECT_EQ(m_clock.nowMs(), 2100) << "found at the first poll after it was written";
    EXPECT_EQ(m_clock.sleeps(), (std::vector<int>{700, 700, 700}));

    // Never written: the quiet wait gives up once Seconds - 1 seconds have passed.
    const QString empty = path("empty.tmp");
    write(empty, "");
    const qint64 start = m_clock.nowMs();
    EXPECT_EQ(WaitForFile(empty, 2, "", 2, 10, ""), 0);
    // Ten seconds leave 9000 ms of quiet waiting. In steps of 700 ms the first poll past that is
    // the thirteenth, at 9100 ms, inside both bounds.
    EXPECT_GT(m_clock.nowMs() - start, 9000);
    EXPECT_LE(m_clock.nowMs() - start, 9000 + 700);
}

TEST_F(WaitForFileTest, QuietWaitOfOneSecondPollsOnce)
{
    struct Case
    {
        int mode;
        int sleep;
    };
    // One second leaves a quiet time of zero, yet one sleep still takes place. Its length shows
    // the poll interval: 10 ms in mode 1, 700 ms in mode 2.
    for (const Case& c : {Case{1, 10}, Case{2, 700}}) {
        SCOPED_TRACE(c.mode);
        ManualClock clock;
        ScopedClock scoped(clock);
        EXPECT_EQ(WaitForFile(path("missing.tmp"), c.mode, "", 2, 1, ""), 0);
        EXPECT_EQ(clock.sleeps(), std::vector<int>{c.sleep});
    }
}

TEST_F(WaitForFileTest, ShowModeOneWaitsOffScreenThenShowsTheTimeOutText)
{
    struct Case
    {
        const char* timeoutText;
        QString expectedInfo;
    };
    // A given time-out text replaces the info text; an empty one makes the standard message follow
    // the info text after a space.
    for (const Case& c : {Case{"Czekam na kliknięcie punktu.", "Czekam na kliknięcie punktu."},
                          Case{"", "Wskaż punkt " + kTimeoutMessage}}) {
        SCOPED_TRACE(c.timeoutText);
        // A fresh clock for each case starts at 0 again, so the fixed times below hold in both
        // rounds.
        ManualClock clock;
        ScopedClock scoped(clock);
        // Quiet polling until 2010 ms, then the window ticks at 3010, 4010 and 5010 ms.
        bool hiddenChecked = false;
        bool shownChecked = false;
        // At 4500 ms the window is still hidden although three seconds have passed since the call.
        // It appears with the tick at 5010, three ticks after the window opened at 2010.
        clock.at(4500, [&] {
            TWaitFrm* window = waitWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_FALSE(onScreen(window));
            EXPECT_EQ(window->windowTitle(), "Oczekiwanie...");
            EXPECT_EQ(window->Info->text(), "Wskaż punkt");
            hiddenChecked = true;
        });
        clock.at(5500, [&] {
            TWaitFrm* window = waitWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(onScreen(window));
            EXPECT_EQ(window->windowTitle(), "Velmar v2.5");
            EXPECT_EQ(window->Info->text(), c.expectedInfo);
            shownChecked = true;
            // Pressing the button ends the wait, which then answers 0.
            window->BitBtn1->click(); // "Przerwij"
        });
        EXPECT_EQ(WaitForFile(path("point.tmp"), 1, "Wskaż punkt", 1, 3, c.timeoutText), 0);
        EXPECT_TRUE(hiddenChecked && shownChecked);
        EXPECT_EQ(waitWindow(), nullptr) << "the window lives for one wait only";
    }
}

TEST_F(WaitForFileTest, WindowOfShowModeZeroFindsTheAnswerOrIsClosed)
{
    // Shown after one poll, with the info text and no time-out however long it waits.
    const QString answer = path("answer.tmp");
    // After one sleep of 700 ms the window ticks each second, at 1700, 2700 and so on. An answer
    // written at 30500 is therefore found at 30700, long after the one second passed as time-out.
    m_clock.at(30500, [&] {
        TWaitFrm* window = waitWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(onScreen(window));
        EXPECT_EQ(window->Info->text(), "Komunikacja z CAD...");
        write(answer, "done");
    });
    EXPECT_EQ(WaitForFile(answer, 2, "Komunikacja z CAD...", 0, 1, ""), 2);
    EXPECT_EQ(m_clock.sleeps(), std::vector<int>{700});
    EXPECT_EQ(m_clock.nowMs(), 30700) << "taken at the next tick";

    // The close box after that successful wait gives 0, not the earlier result.
    m_clock.at(m_clock.nowMs() + 2500, [&] {
        // Without this check a missing window would crash the test at the close call.
        ASSERT_NE(waitWindow(), nullptr);
        waitWindow()->close();
    });
    EXPECT_EQ(WaitForFile(path("never.tmp"), 1, "", 0, 5, ""), 0);
}

TEST_F(WaitForFileTest, CompanionFileGuardsAHalfWrittenAnswer)
{
    const QString answer = path("pick.tmp");
    const QString companion = path("pick_end.tmp");

    // The CAD has begun the answer but not yet written the companion: no answer.
    write(answer, "12");
    // The answer file has content, which would satisfy WaitForFile in mode 2; only the absent
    // companion makes this false.
    EXPECT_FALSE(WaitForAnswerWithCompanion(answer, companion, "Wskaż element", 2, 2, ""));

    // The answer completed, then the companion: the answer may be read, the companion is gone.
    m_clock.at(m_clock.nowMs() + 1000, [&] {
        // The order matters: the companion says that the answer is complete, so it has to be
        // written last.
        write(answer, "1234\n5.0\n6.0\n");
        write(companion, "123");
    });
    EXPECT_TRUE(WaitForAnswerWithCompanion(answer, companion, "Wskaż element", 2, 5, ""));
    EXPECT_FALSE(QFile::exists(companion));

    // A companion without an answer (the pick was cancelled) is no answer either.
    QFile::remove(answer);
    write(companion, "123");
    EXPECT_FALSE(WaitForAnswerWithCompanion(answer, companion, "Wskaż element", 2, 5, ""));
    // The companion is removed on failure too; left behind, it would vouch for the next,
    // unfinished answer.
    EXPECT_FALSE(QFile::exists(companion));
}

TEST_F(WaitForFileTest, StaleAnswerIsDeletedBeforeAsking)
{
    const QString answer = path("Vekto_end.tmp");
    const QString companion = path("Vekto_out.tmp");
    write(answer, "old");
    write(companion, "old");
    EXPECT_TRUE(DeleteStaleAnswerFile(answer, companion));
    EXPECT_FALSE(QFile::exists(answer) || QFile::exists(companion));
    EXPECT_TRUE(DeleteStaleAnswerFile(answer)) << "nothing to delete is fine";
    // Mode 1 accepts any existing file, so a result of 0 shows that the file is really gone.
    EXPECT_EQ(WaitForFile(answer, 1, "", 2, 1, ""), 0) << "the old answer no longer counts";

    // A stale answer that cannot be removed must stop the caller.
    const QString locked = path("locked/answer.tmp");
    ASSERT_TRUE(QDir().mkpath(path("locked")));
    write(locked, "old");
    // On Unix, deleting a file needs write permission on its folder, not on the file, so the
    // folder is what gets locked.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // An account such as root may delete despite the permissions. The probe finds that out, and
    // the check is then skipped.
    const bool removable = QFile(locked).remove();
    if (!removable) {
        EXPECT_FALSE(DeleteStaleAnswerFile(locked));
    }
    // Write permission is given back so that the temporary folder can be removed with its content.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(WaitForFileTest, ShowModeOneWithoutATimeOutStillBecomesVisible)
{
    // A time-out of 0 must not leave an unseen window that nobody can abort.
    for (int seconds : {0, -3}) {
        SCOPED_TRACE(seconds);
        ManualClock clock;
        ScopedClock scoped(clock);
        bool checked = false;
        clock.at(1500, [&] {
            TWaitFrm* window = waitWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(onScreen(window));
            checked = true;
            // No answer file is ever written here, so the click is what ends the wait.
            window->BitBtn1->click();
        });
        EXPECT_EQ(WaitForFile(path("point.tmp"), 1, "Wskaż punkt", 1, seconds, ""), 0);
        EXPECT_TRUE(checked);
    }
}
