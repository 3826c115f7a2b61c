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

// A large dump is read a piece at a time: lines that run across pieces, a CR LF split between
// two of them and a line longer than several pieces come back as the text holds them.
TEST(DumpLinesTest, LinesOfALargeFileComeWholeAcrossItsPieces)
{
    QByteArray text;
    for (int i = 0; text.size() < 600 * 1024; ++i) {
        text += QByteArray(i % 211, char('a' + i % 26));
        text += i % 3 == 0 ? "\r\n" : "\n";
        if (i == 1000)
            text += QByteArray(300 * 1024, 'x') + "\r\n";
    }
    text += "last";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dump"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();

    DumpLines fromFile, fromText;
    ASSERT_TRUE(fromFile.Load(file));
    fromText.SetText(QString::fromLatin1(text));
    QString a, b;
    int count = 0;
    while (fromText.Next(b)) {
        ASSERT_FALSE(fromFile.AtEnd()) << "line " << count;
        ASSERT_TRUE(fromFile.Next(a));
        ASSERT_EQ(a, b) << "line " << count;
        ++count;
    }
    EXPECT_TRUE(fromFile.AtEnd());
    EXPECT_FALSE(fromFile.Next(a));
    EXPECT_EQ(b, QStringLiteral(""));
    EXPECT_GT(count, 2000);
}
