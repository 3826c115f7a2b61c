#include "model/dumplines.h"

#include "platform/codepage.h"

#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// A dump's lines as the CAD wrote them, whatever its line ends: the line end of the last line
// starts no line of its own, an empty line in between is one.
TEST(DumpLinesTest, LinesComeWithoutTheirEndsInEitherConvention)
{
    struct Case
    {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"0\r\nLINE\r\n", {"0", "LINE"}},
        {"0\nLINE", {"0", "LINE"}},
        {"a\r\n\r\nb\n\n", {"a", "", "b", ""}},
        {"\r\r\n x \r\n", {"\r", " x "}},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dump"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(fromFile ? "from the file" : "from the text");
            DumpLines lines;
            if (fromFile) {
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(c.text);
                out.close();
                ASSERT_TRUE(lines.Load(file));
            } else {
                lines.SetText(QString::fromLatin1(c.text));
            }
            QStringList read;
            QString line;
            while (lines.Next(line))
                read << line;
            EXPECT_EQ(read, c.lines);
            EXPECT_TRUE(lines.AtEnd());
            EXPECT_FALSE(lines.Next(line));
            EXPECT_TRUE(line.isEmpty());
        }
    }
    // The CAD writes its code page.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(platform::toCp1250(QStringLiteral("Łódź\r\n")));
    out.close();
    DumpLines polish;
    QString line;
    ASSERT_TRUE(polish.Load(file));
    EXPECT_TRUE(polish.Next(line));
    EXPECT_EQ(line, QStringLiteral("Łódź"));
    DumpLines missing;
    EXPECT_FALSE(missing.Load(dir.filePath(QStringLiteral("brak"))));
}
