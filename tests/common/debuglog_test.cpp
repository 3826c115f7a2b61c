/*
 * Checks when the debug log is switched on and what it then contains. The setting is read from the
 * ini file beside the program, so each test writes that file before it creates CommonUnits, which
 * starts the log.
 */
#include "common/debuglog.h"

#include "common/appinifile.h"
#include "common/commonunits.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace {

// Skipping empty parts drops the piece after the final line break, so the size is the number of
// lines that hold text.
QStringList logLines(const QString& path)
{
    return QString::fromLatin1(Sandbox::readFile(path)).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

TEST(DebugLog, StartsWithTheTitleThenStampedLines)
{
    const Sandbox sandbox;
    sandbox.writeFile("program/velmar.ini", "[DEBUG]\nlog=1\n");
    // The application name becomes the title in the first line.
    QCoreApplication::setApplicationName("Velmar");
    {
        const CommonUnits units(sandbox.programPath());
        DebugLog("Inicjalizacja Vekto");
        EXPECT_TRUE(DebugLogOn());
    }
    const QStringList lines = logLines(sandbox.programFolder() + "/velmar.log");
    // The title and three stamped lines.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Velmar  logfile");
    // Anything may precede the time; the group captures the text after it.
    const QRegularExpression stamped("^.*?\\d\\d:\\d\\d:\\d\\d (.*)$");
    const QString texts[] = {"*******************",
                             "Uruchomiono program " + sandbox.programPath(), "Inicjalizacja Vekto"};
    for (int i = 0; i < 3; ++i) {
        const auto match = stamped.match(lines[i + 1]);
        ASSERT_TRUE(match.hasMatch()) << lines[i + 1].toStdString();
        EXPECT_EQ(match.captured(1), texts[i]);
    }
}

TEST(DebugLog, OffUnlessTheKeyIsANonZeroInteger)
{
    // "true" and "yes" are not integers and leave the log off, just as 0 does.
    for (const char* value : {"true", "0", "yes"}) {
        const Sandbox sandbox;
        sandbox.writeFile("program/velmar.ini", QByteArray("[DEBUG]\nlog=") + value + "\n");
        const CommonUnits units(sandbox.programPath());
        DebugLog("nothing");
        EXPECT_FALSE(DebugLogOn()) << value;
        EXPECT_FALSE(QFile::exists(sandbox.programFolder() + "/velmar.log")) << value;
    }
}

TEST(DebugLog, StaysOffWhenTheFileCannotBeCreated)
{
    const Sandbox sandbox;
    sandbox.writeFile("program/velmar.ini", "[DEBUG]\nlog=1\n");
    // Writing a file below velmar.log turns that name into a folder.
    sandbox.writeFile("program/velmar.log/blocker", "a folder stands where the log would be");
    const CommonUnits units(sandbox.programPath());
    EXPECT_FALSE(DebugLogOn());
}
