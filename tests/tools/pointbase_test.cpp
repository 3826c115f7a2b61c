// The point-base link: what it reads of a file, and what it says of one it cannot read.

#include "tools/pointtable/pointbase.h"

#include "common/geopnt.h"
#include "tests/support/paradoxfixture.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace {

struct LoadCase
{
    const char* name;
    const char* file;       // in the sandbox
    QByteArray contents;    // none: the file does not exist; "paradox": a C-GEO table
    int points;
    const char* errorStart; // null: no error; else the start of an error that names the file
};

} // namespace

class PointBaseLoad : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(PointBaseLoad, ReportsEveryPointOrSaysWhyNot)
{
    const LoadCase& c = GetParam();
    Sandbox sandbox;
    const QString path = sandbox.root() + '/' + c.file;
    if (c.contents == "paradox") {
        ParadoxSpec spec = CGeoSpec();
        spec.rows = {CGeoRow("11", 5000, 6000, 202.11, "SW2"), CGeoRow("12", 5010, 6010, 202.22, "")};
        ASSERT_TRUE(WriteParadoxFixture(path, spec));
    } else if (!c.contents.isEmpty()) {
        sandbox.writeFile(c.file, c.contents);
    }
    int points = 0;
    QString error = QStringLiteral("left over");
    LoadPointBase([&](const QString&, const QString&, double, double, double) { ++points; }, path, error);
    EXPECT_EQ(points, c.points);
    if (!c.errorStart) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    } else {
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.errorStart))) << error.toStdString();
        EXPECT_TRUE(error.contains(path)) << "the error names the file: " << error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PointBaseLoad,
    ::testing::Values(LoadCase{"PointList", "pkt.txt", "1 10 20 30 A\r\n2 11 21\r\n", 2, nullptr},
                      LoadCase{"CGeoTable", "pkt.db", "paradox", 2, nullptr},
                      LoadCase{"Missing", "brak.txt", {}, 0, "Nie znalazłem bazy punktów "},
                      LoadCase{"DamagedTable", "zly.db", "to nie jest tabela", 0, ""}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });
