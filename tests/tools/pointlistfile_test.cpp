// The point-list text file: what the program writes reads back as the same points, and point
// files of other programs are read as far as they hold points.

#include "tools/pointtable/pointlistfile.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TGeoPntList read(const QByteArray& bytes, PointListSkipped* skipped = nullptr)
{
    TGeoPntList points;
    const PointListSkipped passed =
        ReadPointList(bytes, [&](const QString& number, const QString& code, double x, double y, double h) {
            points.push_back({x, y, h, code, number});
        });
    if (skipped)
        *skipped = passed;
    return points;
}

TGeoPnt point(const char* number, double x, double y, double h, const QString& code)
{
    return {x, y, h, code, QString::fromUtf8(number)};
}

} // namespace

TEST(PointListFile, LinesHoldThreeDecimalsWithDotAndEndInCrLf)
{
    const TGeoPntList points = {point("12", 5712345.1234, -6543210.9876, 123.45, "ABC"),
                                point("13", 1.0, 2.0, MissingValue, QString())};
    EXPECT_EQ(PointListText(points), QByteArray("12 5712345.123 -6543210.988 123.450 ABC\r\n"
                                                "13 1.000 2.000 100000000000000000000.000 \r\n"));
}

TEST(PointListFile, WhatIsWrittenReadsBackWithBlanksInFieldsReplaced)
{
    const TGeoPntList points = {
        point("1", 100.0, 200.0, 10.5, "A1"),
        point("2", 100.5, 200.5, MissingValue, "ul ica"),     // a blank would shift the fields
        point("3 a", 101.0, 201.0, 11.0, QStringLiteral("\tx\r")), // tab and line break in a code
        point("", 102.0, 202.0, 12.0, QString()),              // no number, no code
        point("4", -1.25, 0.0, 0.0, QStringLiteral("Łąka")),   // code page 1250
        point("5", 3.0, 4.0, 5.0, QStringLiteral("→")),        // only UTF-8 holds it
    };
    int replaced = 0;
    const TGeoPntList back = read(PointListText(points, &replaced));
    EXPECT_EQ(replaced, 3);
    ASSERT_EQ(back.size(), points.size());
    const QStringList codes = {"A1", "ul_ica", "_x_", "", QStringLiteral("Łąka"), QStringLiteral("→")};
    const QStringList numbers = {"1", "2", "3_a", "", "4", "5"};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(back[i].Number, numbers[int(i)]) << i;
        EXPECT_EQ(back[i].Code, codes[int(i)]) << i;
        EXPECT_DOUBLE_EQ(back[i].X, points[i].X) << i;
        EXPECT_DOUBLE_EQ(back[i].Y, points[i].Y) << i;
        EXPECT_EQ(back[i].H, points[i].H) << i;
    }
}

TEST(PointListFile, FilesOfOtherProgramsAreReadAsFarAsTheyHoldPoints)
{
    const QByteArray text = "Nr X Y H Kod\r\n"           // a title: X is no number
                            "1\t5000,25   6000.5  101,2 KR\n" // tabs, runs of blanks, commas
                            "2 10 20\r"                  // no height, no code, CR alone
                            "\r\n   \r\n"                // blank lines
                            "3 10 20 - PL\n"             // a height that is no number
                            "4 1e20 7 8\n"               // a coordinate may be missing too
                            "# uwaga\n"
                            "5 abc 7 8\n"
                            "1004 5020.00\r\n";         // cut short
    PointListSkipped skipped;
    const TGeoPntList points = read(text, &skipped);
    ASSERT_EQ(points.size(), 4u);
    // Every line that gave no point is counted; the person is told of them and of the first.
    EXPECT_EQ(skipped.lines, 4);
    EXPECT_EQ(skipped.first, "Nr X Y H Kod");
    const QString message = SkippedLinesMessage("C:\\pomiar.txt", skipped);
    EXPECT_TRUE(message.contains("C:\\pomiar.txt")) << message.toStdString();
    EXPECT_TRUE(message.contains(": 4.")) << message.toStdString();
    EXPECT_TRUE(message.contains("\"Nr X Y H Kod\"")) << message.toStdString();
    EXPECT_EQ(SkippedLinesMessage("a.txt", {}), "");
    EXPECT_EQ(points[0].Number, "1");
    EXPECT_DOUBLE_EQ(points[0].X, 5000.25);
    EXPECT_DOUBLE_EQ(points[0].Y, 6000.5);
    EXPECT_DOUBLE_EQ(points[0].H, 101.2);
    EXPECT_EQ(points[0].Code, "KR");
    EXPECT_EQ(points[1].H, MissingValue);
    EXPECT_TRUE(points[1].Code.isEmpty());
    EXPECT_EQ(points[2].H, MissingValue);
    EXPECT_EQ(points[2].Code, "PL");
    EXPECT_EQ(points[3].X, MissingValue);
}

TEST(PointListFile, WritingReplacesTheFileWholeOrReportsWhyNot)
{
    Sandbox sandbox;
    const QString path = sandbox.writeFile("wykaz.txt", "stara treść");
    const PointFileStatus written = WritePointListFile(path, {point("7", 1, 2, 3, "a b")});
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.replaced, 1);
    EXPECT_EQ(Sandbox::readFile(path), QByteArray("7 1.000 2.000 3.000 a_b\r\n"));

    const QString missingFolder = sandbox.root() + "/brak/wykaz.txt";
    const PointFileStatus failed = WritePointListFile(missingFolder, {point("7", 1, 2, 3, "")});
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.message.contains(missingFolder)) << failed.message.toStdString();
}
