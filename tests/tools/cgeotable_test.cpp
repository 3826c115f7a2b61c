// C-GEO point tables (Paradox, written by pxlib as another program would): their points are
// read, and the update of their numbers changes the "numer" field of the matched records and
// not one byte more, or nothing at all.

#include "tools/pointtable/cgeotable.h"
#include "tools/pointtable/paradoxtable.h"

#include "tests/support/paradoxfixture.h"
#include "tests/support/sandbox.h"

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Each test describes a table with a ParadoxSpec, has the fixture write it to a sandbox file and
// takes the file's bytes back. Those bytes go through the point reader or the number update, and
// the result is judged by reading the points again and by comparing the bytes before and after.
// The update asks a lookup for the number at a record's coordinates, and the tests build that
// lookup from a map of exact positions. Refusals are checked by a message together with untouched
// bytes or an empty list of points.
struct Read
{
    QString number, code;
    double x, y, h;
};

// An empty message from the reader means success. A caller that passes no `problem` drops the
// message, so a failure then shows as missing points.
std::vector<Read> readPoints(const QByteArray& bytes, QString* problem = nullptr)
{
    std::vector<Read> points;
    const QString p = ReadCGeoPoints(bytes, [&](const QString& n, const QString& c, double x, double y, double h) {
        points.push_back({n, c, x, y, h});
    });
    if (problem)
        *problem = p;
    return points;
}

// The bytes that differ between two tables of the same size.
std::vector<qsizetype> differences(const QByteArray& a, const QByteArray& b)
{
    // Compares just the length both tables share, so a table that grew or shrank could look
    // unchanged. The caller has to assert equal sizes first.
    std::vector<qsizetype> at;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            at.push_back(i);
    return at;
}

class CGeoTableTest : public ::testing::Test
{
protected:
    // A failed write is recorded and the read still goes ahead, because the ASSERT macros return
    // without a value and cannot stand in a function that returns one.
    QByteArray table(const ParadoxSpec& spec)
    {
        const QString path = sandbox.root() + "/punkty.db";
        EXPECT_TRUE(WriteParadoxFixture(path, spec));
        return Sandbox::readFile(path);
    }
    Sandbox sandbox;
};

// Numbers by exact position, as the coordinate tables answer them.
PointNumberAt numbersAt(const QMap<QPair<double, double>, QString>& points)
{
    // The map is captured by value, so the lookup stays valid after the temporary map it was built
    // from is gone.
    return [points](double x, double y) -> std::optional<QString> {
        // The coordinates are compared with no tolerance: {1200, 2201} does not find the record at
        // {1200, 2200}.
        const auto found = points.constFind({x, y});
        if (found == points.cend())
            return std::nullopt;
        return *found;
    };
}

} // namespace

TEST_F(CGeoTableTest, EveryRecordGivesItsPoint)
{
    ParadoxSpec spec = CGeoSpec();
    // The second row leaves height and code without a value, to tell an absent value from a zero
    // or a blank text. The third checks that the number is decoded from the table's code page.
    spec.rows = {CGeoRow("101", 5000.5, 6000.25, 101.5, "KR"),
                 {QByteArray("102"), 5001.0, 6001.0, ParadoxValue{}, ParadoxValue{}},
                 CGeoRow("\xa3\xb9k", 1, 2, 3, "")}; // "Łąk" in code page 1250
    QString problem;
    const std::vector<Read> points = readPoints(table(spec), &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].number, "101");
    EXPECT_EQ(points[0].code, "KR");
    EXPECT_DOUBLE_EQ(points[0].x, 5000.5);
    EXPECT_DOUBLE_EQ(points[0].y, 6000.25);
    EXPECT_DOUBLE_EQ(points[0].h, 101.5);
    // A height with no value arrives as MissingValue, so it cannot be taken for an elevation of 0.
    EXPECT_EQ(points[1].h, MissingValue);
    EXPECT_TRUE(points[1].code.isEmpty());
    EXPECT_EQ(points[2].number, QStringLiteral("Łąk"));
}

TEST_F(CGeoTableTest, TheUpdateChangesOnlyTheNumbersOfMatchedRecords)
{
    ParadoxSpec spec = CGeoSpec();
    for (int i = 0; i < 400; ++i) // several data blocks
        spec.rows.push_back(CGeoRow(QByteArray::number(i).constData(), 1000 + i, 2000 + i, i, "K"));
    // The coordinates grow with the index, record i lying at (1000 + i, 2000 + i), so each lookup
    // entry can match one record at most.
    const QByteArray before = table(spec);
    QByteArray after;
    // The lookup names the first record, the last one, record 200 with the number it already has,
    // and a position where no record lies.
    const CGeoUpdateResult result =
        UpdateCGeoNumbers(before, after, numbersAt({{{1000, 2000}, "A1"}, {{1399, 2399}, "Z-399"},
                                                    {{1200, 2200}, "200"}, {{1200, 2201}, "nic"}}));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.records, 400);
    // Record 200 counts as matched although its number does not change. The stray entry counts
    // nowhere, since the totals are of records: 3 + 397 = 400.
    EXPECT_EQ(result.matched, 3);
    EXPECT_EQ(result.unmatched, 397);
    EXPECT_EQ(result.refused, 0);
    // Equal sizes are needed before `differences` can vouch for the whole table.
    ASSERT_EQ(after.size(), before.size());

    // The table as it was before the update is parsed to learn where each record's field lies in
    // the raw bytes.
    ParadoxTable old;
    QString message;
    ASSERT_TRUE(old.load(before, message));
    const int numer = old.fieldIndex("numer");
    // Only bytes inside "numer" of records 0 and 399 may differ (record 200 gets its own number).
    for (const qsizetype at : differences(before, after)) {
        bool inside = false;
        // A changed byte must fall within the ten bytes that start at the field's position in
        // record 0 or record 399.
        for (const int r : {0, 399})
            inside = inside || (at >= old.fieldPosition(r, numer) && at < old.fieldPosition(r, numer) + 10);
        EXPECT_TRUE(inside) << "byte " << at;
    }
    // Without this check the loop above would also pass if the update had written nothing.
    EXPECT_FALSE(differences(before, after).empty());
    const std::vector<Read> points = readPoints(after);
    ASSERT_EQ(points.size(), 400u);
    EXPECT_EQ(points[0].number, "A1");
    EXPECT_EQ(points[399].number, "Z-399");
    EXPECT_EQ(points[200].number, "200");
    EXPECT_EQ(points[1].number, "1");
}

TEST_F(CGeoTableTest, ANumberLongerThanTheFieldIsRefusedNotCut)
{
    // The argument makes "numer" four characters wide, so "1234" fills it exactly and "12345" is
    // one too long.
    ParadoxSpec spec = CGeoSpec(4);
    spec.rows = {CGeoRow("1", 10, 20, 0, ""), CGeoRow("2", 11, 21, 0, "")};
    const QByteArray before = table(spec);
    QByteArray after;
    const CGeoUpdateResult result =
        UpdateCGeoNumbers(before, after, numbersAt({{{10, 20}, "12345"}, {{11, 21}, "1234"}}));
    // One refused number does not fail the update: the other record is still written, and the
    // refused one is not counted as matched.
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.refused, 1);
    EXPECT_EQ(result.matched, 1);
    const std::vector<Read> points = readPoints(after);
    EXPECT_EQ(points[0].number, "1");
    EXPECT_EQ(points[1].number, "1234");
}

TEST_F(CGeoTableTest, TablesThatCannotBeUpdatedSafelyAreLeftAlone)
{
    struct Case
    {
        const char* name;
        ParadoxSpec spec;
        // A fragment the refusal must contain, so that each table is refused for its own reason
        // and not for some other fault.
        const char* message;
    };
    // The key covers the first field, so new numbers would change key values.
    ParadoxSpec keyed = CGeoSpec();
    keyed.keyFields = 1;
    keyed.rows = {CGeoRow("1", 10, 20, 0, "")};
    ParadoxSpec noNumber;
    noNumber.columns = {{"nr", pxfAlpha, 10}, {"x", pxfNumber, 8}, {"y", pxfNumber, 8}};
    noNumber.rows = {{QByteArray("1"), 10.0, 20.0}};
    const Case cases[] = {{"keyed on numer", keyed, "kluczem"}, {"no numer", noNumber, "numer"}};
    for (const Case& c : cases) {
        const QString path = sandbox.root() + "/t.db";
        ASSERT_TRUE(WriteParadoxFixture(path, c.spec)) << c.name;
        const QByteArray before = Sandbox::readFile(path);
        // The lookup has an answer for the point at (10, 20), which both tables hold. The refusal
        // therefore comes from the table's structure and not from a lack of matches.
        const CGeoUpdateResult result = UpdateCGeoTableFile(path, numbersAt({{{10, 20}, "9"}}));
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.message))) << c.name << result.message.toStdString();
        EXPECT_EQ(Sandbox::readFile(path), before) << c.name;
    }
}

TEST_F(CGeoTableTest, DamagedTablesAreRefusedBeforePxlibSeesThem)
{
    ParadoxSpec spec = CGeoSpec();
    spec.rows = {CGeoRow("1", 10, 20, 0, ""), CGeoRow("2", 11, 21, 0, "")};
    const QByteArray good = table(spec);
    // Overwrites bytes in a copy of the good table and keeps its length, so each case differs from
    // a readable table in one place.
    const auto patched = [&](qsizetype at, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // The byte strings carry an explicit length because a zero byte would otherwise end them
    // early. The record count case writes 00 01 00 00, which is 256 in little-endian order, over a
    // table of two records.
    const std::pair<const char*, QByteArray> cases[] = {
        {"truncated", good.left(good.size() - 1)},
        {"header only", good.left(0x78)},
        {"record size", patched(0x00, QByteArray("\x05\x00", 2))},
        {"more records than blocks hold", patched(0x06, QByteArray("\x00\x01\x00\x00", 4))},
        {"block chain loops", patched(0x800, QByteArray("\x01\x00", 2))},
        {"field type", patched(0x78, QByteArray("\x07", 1))},
        {"encrypted", patched(0x25, QByteArray("\x01", 1))},
        {"empty", QByteArray()},
    };
    for (const auto& [name, bytes] : cases) {
        QString problem;
        // The points are collected as the reader hands them out, so an empty list proves that none
        // was delivered before the damage was noticed.
        EXPECT_TRUE(readPoints(bytes, &problem).empty()) << name;
        EXPECT_FALSE(problem.isEmpty()) << name;
    }
}
