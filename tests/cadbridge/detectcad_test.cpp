/*
 * Runs CAD detection with a manual clock and a scripted attachment, and checks which kinds are
 * tried, when, and what the detection window shows. vkDetectCad opens a window whose timer ticks
 * every 100 ms: a countdown comes first, then the places of vkPlatform are gone through, passing
 * over kinds that are not allowed. The tests hook into this through script.expect for opened
 * windows, clock.at for moments in time and attachment.during for the inside of an attempt.
 * Stopping the detection leads to the window where the person chooses the kind.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/windowlist.h"
#include "tests/cadbridge/windowsfixture.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>

#include <array>

using DetectionWindow = BridgeWindowsTest;

namespace {

const QString kDetection = QStringLiteral("VektodetectFrm");
const QString kChoice = QStringLiteral("VektoselectFrm");

// The window must have a Label1, as the pointer found is used without a check.
QString labelOf(const QDialog& window)
{
    return window.findChild<QLabel*>(QStringLiteral("Label1"))->text();
}

} // namespace

TEST_F(DetectionWindow, TriesThePreferredKindsInOrderUntilOneAnswers)
{
    struct Case
    {
        const char* what;
        // Becomes vkPlatform, the order of preference. The attempts below are this list without
        // the kinds that are not allowed, cut off after the one that answers.
        std::array<int, 8> platforms;
        int running;
        std::vector<int> attempts;
        int lastProgress; // the bar when the window closed
        // The first tick, at 100 ms, has index -9, so place n of the list is reached at 100 * (10
        // + n) ms: the third at 1300, the eighth and last at 1800.
        qint64 closedAtMs;
    };
    const Case cases[] = {
        {"IntelliCAD answers at the third attempt",
         {2, 1, 21, 12, 11, 41, 31, 60},
         CadKind::Icad,
         {2, 1, 21},
         64,
         1300},
        {"nothing answers: each allowed kind once, the bar up to 99",
         {2, 1, 21, 12, 11, 41, 31, 60},
         CadKind::None,
         {2, 1, 21, 12},
         99,
         1800},
        {"kinds the program does not take are passed over, the last one answers",
         {41, 31, 60, 11, 50, 0, 2, 12},
         CadKind::Acad,
         {2, 12},
         93,
         1800},
    };
    vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a clock of its own, so the closing times can be compared as absolute
        // values.
        ManualClock caseClock;
        const ScopedClock scopedCaseClock(caseClock);
        vkCadKind = CadKind::None;
        vkPlatform = c.platforms;
        attachment.runningKind = c.running;
        attachment.attempts.clear();

        std::vector<int> progress;
        int progressAtStart = -1;
        int progressAfterFirstTick = -1;
        QStringList labels;
        bool quietDuringAttempts = true;
        // Runs when the window opens, before any tick, so the bar's starting value and the first
        // label are read here and later changes are caught by the signal.
        script.expect(kDetection, {}, [&](QDialog& window) {
            auto* bar = window.findChild<QProgressBar*>(QStringLiteral("glProgress1"));
            progressAtStart = bar->value();
            QObject::connect(bar, &QProgressBar::valueChanged,
                             [&progress](int value) { progress.push_back(value); });
            labels << labelOf(window);
        });
        // 150 ms falls between the first tick and the second. valueChanged is silent while the
        // value stays the same, so an empty list means the bar is still at 0.
        caseClock.at(150, [&] { progressAfterFirstTick = progress.empty() ? 0 : progress.back(); });
        // Called during an attempt, when the label already names the kind being tried. The first
        // label therefore comes from the opening and the second from the first attempt.
        attachment.during = [&](int) {
            labels << labelOf(*openWindow(kDetection));
            quietDuringAttempts = quietDuringAttempts && !vkShowNotRunning;
        };

        EXPECT_EQ(vkDetectCad(), c.running != CadKind::None);

        EXPECT_EQ(vkCadKind, c.running);
        EXPECT_EQ(attachment.attempts, c.attempts);
        EXPECT_EQ(progressAtStart, 0);
        EXPECT_EQ(progressAfterFirstTick, 0) << "the first tick is index -9";
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), c.lastProgress);
        EXPECT_EQ(caseClock.nowMs(), c.closedAtMs) << "one tick every 100 ms";
        EXPECT_EQ(labels.first(), "Wykrywanie platformy CAD...");
        EXPECT_EQ(labels.value(1), "Wykrywanie " + vkCadKindTitle(c.attempts.front()) + " ...");
        EXPECT_TRUE(quietDuringAttempts) << "failed attempts tell the user nothing";
        EXPECT_TRUE(vkShowNotRunning) << "put back afterwards";
        EXPECT_FALSE(vkLinkOpen) << "the kind found is left with its link closed";
        EXPECT_EQ(openWindow(kDetection), nullptr);
        EXPECT_FALSE(caseClock.sleeps().size()) << "nothing sleeps: the timer paces the attempts";
    }
}

TEST_F(DetectionWindow, TheTimerDoesNotTickIntoWindowsOpenedByAnAttempt)
{
    vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
    vkPlatform = {2, 1, 21, 12, 11, 41, 31, 60};
    attachment.runningKind = CadKind::Icad;

    // A window of the attempt (a question, a wait) that stays open for a second.
    const auto nestedWindow = [this] {
        QDialog window;
        window.setObjectName(QStringLiteral("NestedWindow"));
        // The second passes while this window is open inside the attempt. Ten ticks fall due in
        // that time, and a timer left running would start another attempt from within this one.
        script.expect(QStringLiteral("NestedWindow"), [this](QDialog& w) {
            clock.advance(1000);
            w.accept();
        });
        window.exec();
    };
    std::vector<bool> topMost;
    // Looks the window up again at each call, because its topmost state changes between the calls.
    const auto detectionOnTop = [&topMost] {
        const platform::WindowList& list = platform::WindowList::instance();
        topMost.push_back(list.find(list.handleOf(openWindow(kDetection)))->topMost);
    };
    attachment.during = [&](int kind) {
        // One kind alone opens the nested windows, so topMost collects exactly three values and
        // the clock gains two seconds.
        if (kind != CadKind::Ustn7)
            return;
        detectionOnTop();
        // Pausing also takes the window off the top, so that a question is not hidden behind it;
        // resuming puts it back.
        vkPauseDetection(); // around a question, as the crash marker asks
        detectionOnTop();
        nestedWindow();
        vkResumeDetection();
        detectionOnTop();
        nestedWindow(); // still inside the attempt: resuming must not let the timer in
    };

    script.expect(kDetection, {});
    EXPECT_TRUE(vkDetectCad());

    EXPECT_EQ(attachment.deepest, 1) << "no attempt started inside another";
    EXPECT_EQ(attachment.attempts, (std::vector<int>{2, 1, 21}));
    EXPECT_EQ(vkCadKind, CadKind::Icad);
    EXPECT_EQ(topMost, (std::vector<bool>{true, false, true}));
    // Without nested windows the third place is reached at 1300 ms; the two windows of 1000 ms
    // each shift that to 3300.
    EXPECT_EQ(clock.nowMs(), 3300) << "the next tick 100 ms after the attempt with its windows";
}

TEST_F(DetectionWindow, TheButtonOrEscapeStopsDetectionAndOpensTheChoice)
{
    struct Case
    {
        const char* what;
        bool escape;
        QString choice; // empty: the choice is cancelled
        int kind;
    };
    const Case cases[] = {
        {"the button, then AutoCAD chosen", false, "AutoCAD/BricsCAD", CadKind::Acad},
        {"Escape, then the choice cancelled", true, QString(), CadKind::None},
    };
    vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock caseClock;
        const ScopedClock scopedCaseClock(caseClock);
        vkCadKind = CadKind::None;
        vkPlatform = {2, 1, 21, 12, 11, 41, 31, 60};
        // A CAD that would answer is running, so an attempt that slipped through would show both
        // in the attempts and in vkCadKind.
        attachment.runningKind = CadKind::Ustn;
        attachment.attempts.clear();

        script.expect(kDetection, {});
        // Half a second in: the window still counts down to its first attempt.
        caseClock.at(550, [&c] {
            QDialog* window = openWindow(kDetection);
            ASSERT_NE(window, nullptr);
            if (c.escape)
                QTest::keyClick(window, Qt::Key_Escape);
            else
                clickButton(*window, "BitBtn1");
        });
        script.expect(kChoice, [&](QDialog& window) {
            // A question while choosing pauses and resumes detection: it stays stopped.
            vkPauseDetection();
            vkResumeDetection();
            // The clock goes from 550 to 1550 ms, past the moments of the first attempts. Had the
            // resume above restarted the timer, they would be recorded.
            caseClock.advance(1000);
            if (c.choice.isEmpty()) {
                clickButton(window, "BitBtn2");
                return;
            }
            // The entry must be in the list under exactly this title, since front() needs at least
            // one match.
            auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
            list->findItems(c.choice, Qt::MatchExactly).front()->setSelected(true);
            clickButton(window, "BitBtn1");
        });

        EXPECT_EQ(vkDetectCad(), c.kind != CadKind::None);

        EXPECT_EQ(vkCadKind, c.kind);
        EXPECT_TRUE(attachment.attempts.empty()) << "no kind was tried";
        EXPECT_LE(caseClock.nowMs(), 1600) << "no tick after the button";
        EXPECT_EQ(openWindow(kDetection), nullptr);
    }
}
