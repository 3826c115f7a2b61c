#include "model/dumplines.h"

#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DumpLines lines;
        lines.SetText(QString::fromLatin1(c.text));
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
