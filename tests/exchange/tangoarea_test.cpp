// A closed area appended to a TANGO file as a table's object.

#include "exchange/tango/tangoarea.h"
#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An unreadable file gives empty bytes, which then fail the comparison with the expected text.
QByteArray tangoFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(TangoArea, AreasAreAppendedAfterOneHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("działki.tng"));
    // The coordinates test the rounding to two decimals: 5800000.004 becomes 5800000.00, and
    // 7500010.125, an exact tie in binary, is expected as 7500010.12.
    TangoArea area{QStringLiteral("DZIALKI"), QStringLiteral("numer_dzialki"), QStringLiteral("12/3"),
                   {{QStringLiteral("101"), 5800000.004, 7500000.5}, {QStringLiteral("n1"), 5800010, 7500000},
                    {QStringLiteral("n2"), 5800010, 7500010.125}}};
    QString error;
    ASSERT_TRUE(AppendTangoArea(path, area, error)) << error.toStdString();
    // A line break inside the value would split the C record, so CR and LF each become a space,
    // which gives the two spaces in the expected text.
    area.value = QStringLiteral("12/4\r\nzła linia");
    area.points.resize(1);
    ASSERT_TRUE(AppendTangoArea(path, area, error)) << error.toStdString();

    // The whole file is compared as bytes, so the header must occur once, before the first area,
    // and the code page and line ends count too.
    const QByteArray expected = platform::toCp1250(QStringLiteral(
        "[OPCJE]\r\nWersjaFormatu=1.00\r\nSystem=GEO-INFO V\r\nSkala=1000\r\nUkład=65_S0\r\n\r\n[OBIEKTY]\r\n"
        "\r\nA,DZIALKI,3,2,,\r\nB,101,5800000.00,7500000.50,,1\r\nB,n1,5800010.00,7500000.00,,1\r\n"
        "B,n2,5800010.00,7500010.12,,1\r\nC,numer_dzialki=12/3\r\n"
        "\r\nA,DZIALKI,3,2,,\r\nB,101,5800000.00,7500000.50,,1\r\nC,numer_dzialki=12/4  zła linia\r\n"));
    EXPECT_EQ(tangoFileBytes(path), expected);
}

TEST(TangoArea, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    // The folder "brak" is never created, so opening the file for writing fails.
    const QString path = dir.filePath(QStringLiteral("brak/a.tng"));
    QString error;
    EXPECT_FALSE(AppendTangoArea(path, {QStringLiteral("DZIALKI"), QStringLiteral("n"), QStringLiteral("1"), {}}, error));
    EXPECT_TRUE(error.contains(QStringLiteral("Nie można zapisać"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}
