/*
 * Pins down a keyed record file at two levels: the coding of integer arrays in its buffers, and
 * the table that keeps records in front of a trailer describing them. Expected bytes are spelled
 * out in hex, and StoreFile builds files with orders, aliases and deletions that the table must
 * still read. The table tests open a store in an inner scope because its changes are written when
 * it is destroyed; the file is then compared or opened again. A damaged file must open as a
 * refused store and keep its bytes.
 */
#include "model/filebuffer.h"
#include "model/synbigtable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves just this helper, not the test that called it, which is also why the
    // function returns void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A store file built field by field, as another writer of the format may have made it.
struct StoreFile
{
    // The records stand back to back with no separators, so ends, the running size after each one,
    // is what divides them. Adding "old" and then "twenty" gives ends 3 and 9.
    QByteArray data;
    std::vector<std::uint32_t> ids, deleted, aliasSources, aliasTargets, ends;
    std::uint32_t lastId = 0;
    // Sorted needs ascending ids with steps of at most 65535; a test that adds ids out of order
    // has to pick another layout.
    TFileBufferWriter::Layout idLayout = TFileBufferWriter::Sorted;

    void add(std::uint32_t id, const QByteArray& bytes)
    {
        data += bytes;
        ids.push_back(id);
        ends.push_back(std::uint32_t(data.size()));
        lastId = std::max(lastId, id);
    }
    // Lays out the file: records, then the counts and the last ID, the arrays, the trailer's
    // length and the closing mark. A reader starts from the last eight bytes and steps back by
    // that length to find the trailer, so the order of the writes is the format itself.
    QByteArray bytes() const
    {
        TFileBufferWriter w;
        w.Write(data);
        const qsizetype start = w.Size();
        w.WriteVarUInt32(std::uint32_t(ids.size()));
        w.WriteVarUInt32(std::uint32_t(deleted.size()));
        w.WriteVarUInt32(std::uint32_t(aliasSources.size()));
        w.WriteVarUInt32(lastId);
        // A refused layout writes nothing, which would leave the trailer without its ids, so the
        // refusal is reported here.
        EXPECT_TRUE(w.WriteVarUInt32Array(ids, idLayout));
        w.WriteVarUInt32Array(deleted, TFileBufferWriter::Sorted);
        w.WriteVarUInt32Array(aliasSources, TFileBufferWriter::Sorted);
        // Targets follow the order of their sources and need not ascend, hence a layout that takes
        // values in any order.
        w.WriteVarUInt32Array(aliasTargets, TFileBufferWriter::VarUInt);
        w.WriteByte(0);
        w.WriteVarUInt32Array(ends, TFileBufferWriter::Differences);
        // The length counts the whole trailer, including this word and the mark after it, neither
        // written yet: hence the 8.
        w.WriteUInt32(std::uint32_t(w.Size() - start + 8));
        w.WriteUInt32(0xABAB0006);
        return w.Bytes();
    }
};

class SideFileTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("plan.dgn.ovb")); }
    QByteArray get(TSynBigTable& store, std::int32_t id)
    {
        QByteArray data = "x";
        return store.Get(id, data) ? data : QByteArray("<none>");
    }
    QTemporaryDir dir;
};

} // namespace

TEST(FileBuffer, WritesTheFormatsOwnExamples)
{
    TFileBufferWriter ids;
    ASSERT_TRUE(ids.WriteVarUInt32Array({10, 11, 12, 13, 20}, TFileBufferWriter::Sorted));
    // Count 5, layout 3, a chunk of 7 bytes, the first value 10, then FF03 for three steps of one
    // and 07 for the step from 13 to 20.
    EXPECT_EQ(ids.Bytes(), hex("05 03 07000000 0A000000 FF03 07"));

    TFileBufferWriter runs; // +1 runs of one, two and 300 steps, then steps of 254 and 0
    std::vector<std::uint32_t> values{1, 2, 100, 101, 102};
    for (int i = 1; i <= 300; ++i)
        values.push_back(1000 + i);
    values.push_back(1300 + 254);
    values.push_back(1300 + 254);
    ASSERT_TRUE(runs.WriteVarUInt32Array(values, TFileBufferWriter::Sorted));
    // The skipped three bytes are the count, 307, and the layout. The 20-byte chunk starts at 1;
    // 01 and 62 step to 2 and 100, and 0101 to 102. A step too big for one byte follows 00 as two
    // bytes, so 008303 adds 899 to reach 1001. FE2B01 is a run of 299 ones up to 1300. Steps of
    // 254 and 0 take the long form too, because those byte values are markers.
    EXPECT_EQ(runs.Bytes().mid(3), hex("14000000 01000000 01 62 0101 008303 FE2B01 00FE00 000000"));
}

TEST(FileBuffer, ArraysReadBackInEveryLayout)
{
    std::vector<std::uint32_t> big(40000);
    std::iota(big.begin(), big.end(), 7u);
    for (std::size_t i = 0; i < big.size(); i += 3)
        big[i] = big[i] * 3 % 65000; // unsorted, for the layouts that allow it
    std::vector<std::uint32_t> sorted(70000);
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = std::uint32_t(i * (i % 5 == 0 ? 300 : 1)); // spans more than one chunk
    // The factor mixes the order, with 1500 at index 5 but 6 at index 6, and Sorted and
    // Differences refuse descending values. Once sorted, no step exceeds 1500, well within two
    // bytes.
    std::sort(sorted.begin(), sorted.end());
    const std::vector<std::uint32_t> stepped{5, 9, 13, 17};
    const std::vector<std::uint32_t> one{0xFFFFFFFF};

    struct Case
    {
        std::vector<std::uint32_t> values;
        TFileBufferWriter::Layout layout;
    };
    const Case cases[] = {
        {big, TFileBufferWriter::Plain},       {big, TFileBufferWriter::VarUInt},
        {big, TFileBufferWriter::VarInt},      {big, TFileBufferWriter::SignedDifferences},
        {sorted, TFileBufferWriter::Sorted},   {sorted, TFileBufferWriter::Differences},
        {stepped, TFileBufferWriter::Differences}, {one, TFileBufferWriter::Sorted},
        {{}, TFileBufferWriter::Sorted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        TFileBufferWriter w;
        ASSERT_TRUE(w.WriteVarUInt32Array(c.values, c.layout));
        TFileBufferReader r(w.Bytes().constData(), w.Size());
        std::vector<std::uint32_t> back;
        EXPECT_TRUE(r.ReadVarUInt32Array(std::uint32_t(c.values.size()), back));
        EXPECT_EQ(back, c.values);
        // Arrays follow one another in the trailer, so a reader must stop exactly where the next
        // one begins.
        EXPECT_EQ(r.Remaining(), 0);
        // Any other count, and any cut, is refused.
        TFileBufferReader other(w.Bytes().constData(), w.Size());
        EXPECT_FALSE(other.ReadVarUInt32Array(std::uint32_t(c.values.size() + 1), back));
        // An empty array is a single count byte, which leaves nothing to cut.
        if (w.Size() > 1) {
            TFileBufferReader cut(w.Bytes().constData(), w.Size() - 1);
            EXPECT_FALSE(cut.ReadVarUInt32Array(std::uint32_t(c.values.size()), back));
        }
    }
    // Includes a repeated value and a step too wide for 16 bits.
    std::vector<std::uint64_t> wide{0x40000000, 0x40000003, 0x50000000, 0x50000000};
    TFileBufferWriter w;
    ASSERT_TRUE(w.WriteVarUInt64Array(wide));
    TFileBufferReader r(w.Bytes().constData(), w.Size());
    std::vector<std::uint64_t> back;
    EXPECT_TRUE(r.ReadVarUInt64Array(4, back));
    EXPECT_EQ(back, wide);
}

TEST(FileBuffer, SortedLayoutRefusesWhatItCannotCode)
{
    TFileBufferWriter w;
    EXPECT_FALSE(w.WriteVarUInt32Array({5, 4}, TFileBufferWriter::Sorted));
    // The step of 69999 does not fit the two bytes that the long form allows.
    EXPECT_FALSE(w.WriteVarUInt32Array({1, 70000}, TFileBufferWriter::Sorted));
    EXPECT_FALSE(w.WriteVarUInt32Array({5, 4}, TFileBufferWriter::Differences));
    // A refusal must leave no bytes behind, so the caller can try another layout in the same
    // buffer.
    EXPECT_EQ(w.Size(), 0);
    // A run longer than the array's count, a layout past 5, a chunk past the end.
    for (const char* bytes : {"02 03 05000000 01000000 FF05", "01 06 05", "02 01 FF000000 0102"}) {
        SCOPED_TRACE(bytes);
        const QByteArray in = hex(bytes);
        TFileBufferReader r(in.constData(), in.size());
        std::vector<std::uint32_t> back;
        EXPECT_FALSE(r.ReadVarUInt32Array(2, back));
        // Even refused input may not grow the array past the count asked for, so a run has to be
        // checked against it before it is unpacked.
        EXPECT_LE(back.size(), 2u);
    }
}

TEST_F(SideFileTest, OneRecordIsTheFormatsWorkedExample)
{
    {
        TSynBigTable store(path());
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(store.Add("abc", 5), 5);
    }
    // After "abc" come one record, no deletions, no aliases and last ID 5. The ids array holds 5,
    // three single zeros are the empty arrays, and one more zero byte stands before the ends. 01
    // 04 03 gives one record of length 3. The trailer is 29 bytes, 1D in hex, counting its length
    // and mark.
    EXPECT_EQ(fileBytes(path()), hex("616263 01000005 01 03 04000000 05000000 00 00 00 00 01 04 03 1D000000 0600ABAB"));
    TSynBigTable again(path());
    EXPECT_EQ(get(again, 5), "abc");
    EXPECT_EQ(again.LastID(), 5);
}

TEST_F(SideFileTest, KeysInAnyOrderKeepTheirRecords)
{
    {
        TSynBigTable store(path());
        EXPECT_EQ(store.Add("seven", 7), 7);
        EXPECT_EQ(store.Add("three", 3), 3); // below the last ID: still a key of its own
        // Key 0 asks for the next ID: the last is 7, which adding 3 did not lower, so this record
        // gets 8.
        EXPECT_EQ(store.Add("eight", 0), 8);
        EXPECT_EQ(store.Add("again", 7), 0); // taken: replacing is Update's
        EXPECT_EQ(store.Add("model", -1), -1);
        // Keys with the top bit set are negative and do not raise the last ID, which is 7000000
        // when the file is opened again.
        EXPECT_EQ(store.Add("high", std::int32_t(0x80000005)), std::int32_t(0x80000005));
        EXPECT_EQ(store.Add("far", 7000000), 7000000); // a step the sorted layout cannot code
        EXPECT_EQ(store.Update(3, "THREE"), 3);
        EXPECT_EQ(get(store, 3), "THREE");
        EXPECT_EQ(get(store, 0), "<none>");
        EXPECT_EQ(get(store, 9), "<none>");
    }
    {
        TSynBigTable store(path());
        ASSERT_TRUE(store.IsOpen()) << store.ErrorMessage().toStdString();
        EXPECT_EQ(store.Count(), 6);
        EXPECT_EQ(get(store, 3), "THREE");
        EXPECT_EQ(get(store, 7), "seven");
        EXPECT_EQ(get(store, 8), "eight");
        EXPECT_EQ(get(store, -1), "model");
        EXPECT_EQ(get(store, std::int32_t(0x80000005)), "high");
        EXPECT_EQ(get(store, 7000000), "far");
        EXPECT_EQ(store.LastID(), 7000000);
        // A saved record replaced keeps its key: no ID of the store's own can meet an element's.
        EXPECT_EQ(store.Update(7, "SEVEN"), 7);
        EXPECT_EQ(store.Add("nine", 0), 7000001);
        EXPECT_TRUE(store.Delete(8));
        EXPECT_FALSE(store.Delete(8));
        EXPECT_EQ(store.Update(8, "gone"), 0);
    }
    TSynBigTable store(path());
    EXPECT_EQ(get(store, 7), "SEVEN");
    EXPECT_EQ(get(store, 8), "<none>");
    EXPECT_EQ(get(store, 7000001), "nine");
    EXPECT_EQ(store.Count(), 6);
}

TEST_F(SideFileTest, ReadingOnlyLeavesTheFileAsItWas)
{
    StoreFile file;
    file.add(2, "b");
    file.add(1, "a"); // not in order, and in the layout that allows it
    file.idLayout = TFileBufferWriter::VarUInt;
    writeAll(path(), file.bytes());
    {
        TSynBigTable store(path());
        EXPECT_EQ(get(store, 1), "a");
        EXPECT_EQ(get(store, 2), "b");
        // Nothing was changed, so Save succeeds while the file keeps its unsorted ids; a rewrite
        // in another order or layout would fail the byte comparison below.
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(fileBytes(path()), file.bytes());
}

TEST_F(SideFileTest, AnEmptyStoreKeepsTheWholeTrailer)
{
    {
        TSynBigTable store(path());
        store.Add("x", 4);
        store.Delete(4);
    }
    // The last ID 4 is still written, but the six empty arrays' and counts' zeros leave no record
    // behind it. Ten bytes plus the eight closing ones make 18, hex 12.
    EXPECT_EQ(fileBytes(path()), hex("00 00 00 04 00 00 00 00 00 00 12000000 0600ABAB"));
    TSynBigTable store(path());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.Add("y", 0), 1); // an empty file keeps no last ID
}

TEST_F(SideFileTest, ReplacedRecordsOfOlderFilesReadAsTheirNewestCopy)
{
    // Key 10 was replaced twice: its copies went under 21 and then 22 (21 deleted); element
    // 22 was later added under the same ID as the copy.
    StoreFile file;
    file.add(10, "old");
    file.add(20, "twenty");
    file.add(21, "first copy");
    file.add(22, "newest");
    file.add(22, "element 22");
    file.add(23, "dropped");
    file.deleted = {21, 23};
    file.aliasSources = {10};
    file.aliasTargets = {22};
    writeAll(path(), file.bytes());
    TSynBigTable store(path());
    ASSERT_TRUE(store.IsOpen()) << store.ErrorMessage().toStdString();
    // Two records carry ID 22: the alias from 10 leads to the earlier one, while key 22 itself
    // reads the later. With 21 and 23 deleted, three keys remain: 10, 20 and 22.
    EXPECT_EQ(get(store, 10), "newest");
    EXPECT_EQ(get(store, 20), "twenty");
    EXPECT_EQ(get(store, 21), "<none>");
    EXPECT_EQ(get(store, 22), "element 22");
    EXPECT_EQ(get(store, 23), "<none>");
    EXPECT_EQ(store.Count(), 3);
}

TEST_F(SideFileTest, RecordsNoKeyReadsOutliveTheSaves)
{
    // Two records under key 5 (the later is read), and key 10 replaced by a copy under 30 that
    // the file no longer holds.
    StoreFile file;
    file.add(5, "earlier");
    file.add(5, "later");
    file.add(10, "superseded");
    file.add(11, "eleven");
    file.aliasSources = {10};
    file.aliasTargets = {30};
    writeAll(path(), file.bytes());
    {
        TSynBigTable store(path());
        ASSERT_TRUE(store.IsOpen()) << store.ErrorMessage().toStdString();
        EXPECT_EQ(get(store, 5), "later");
        EXPECT_EQ(get(store, 10), "<none>") << "not what the copy replaced";
        EXPECT_EQ(get(store, 11), "eleven");
        EXPECT_EQ(store.Count(), 2);
        EXPECT_EQ(store.Add("seven", 7), 7);
    }
    // A save carries over records that no key reads, so the bytes of "earlier" stay in the file
    // though key 5 reads "later".
    EXPECT_TRUE(fileBytes(path()).contains("earlier"));
    {
        TSynBigTable store(path());
        EXPECT_EQ(get(store, 5), "later");
        EXPECT_EQ(get(store, 7), "seven");
        EXPECT_EQ(get(store, 10), "<none>");
        EXPECT_EQ(store.Update(5, "newest"), 5);
        // Key 10 reads as nothing, so Add may take it, and the stale alias to 30 must not hide the
        // new record afterwards.
        EXPECT_EQ(store.Add("ten", 10), 10);
    }
    {
        TSynBigTable store(path());
        EXPECT_EQ(get(store, 5), "newest");
        EXPECT_EQ(get(store, 10), "ten");
        EXPECT_TRUE(fileBytes(path()).contains("earlier"));
        EXPECT_TRUE(store.Delete(5));
    }
    TSynBigTable store(path());
    EXPECT_EQ(get(store, 5), "<none>") << "a deleted key brings back none of its records";
    // Keys 7, 10 and 11 are left.
    EXPECT_EQ(store.Count(), 3);
}

TEST_F(SideFileTest, DamagedFilesAreRefusedAndKept)
{
    StoreFile good;
    good.add(1, "one");
    good.add(2, "two");
    const QByteArray sound = good.bytes();
    // The two records take six bytes, so the trailer's counts start at offset 6. Overwriting in
    // place keeps the file's size and the trailer's length right, leaving the count as the one
    // thing wrong.
    auto withCount = [&](const char* counts) { // the trailer's first bytes replaced
        QByteArray bytes = sound;
        const QByteArray c = hex(counts);
        bytes.replace(6, c.size(), c);
        return bytes;
    };
    QByteArray pastData = sound;
    // Both records are 3 bytes long, kept as one shared length just before the closing eight
    // bytes. Made 127, it puts the first record's end past the six bytes of data.
    pastData[pastData.size() - 9] = char(0x7F); // the records' common length
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // A piece of the expected message, since each damaged file gives the same general error;
        // it shows that the intended check refused the file and not some other.
        const char* reason;
    };
    const Case cases[] = {
        {"short", "abc", "za krótki"},
        {"truncated", sound.left(sound.size() - 3), "znacznikiem"},
        {"cut in front", sound.mid(3), "poza dane"},
        {"trailer longer than the file", sound.left(sound.size() - 8) + hex("FF000000 0600ABAB"), "długość"},
        {"wrong magic", sound.left(sound.size() - 1) + "\xAC", "znacznikiem"},
        {"huge count", withCount("FFFFFF7F"), "liczby"},
        {"deleted past stored", withCount("0203"), "liczby"},
        {"count of ids wrong", withCount("03"), "nieczytelny"},
        {"record past the data", pastData, "poza dane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path(), c.bytes);
        {
            TSynBigTable store(path());
            EXPECT_FALSE(store.IsOpen());
            EXPECT_TRUE(store.ErrorMessage().contains(QStringLiteral("jest uszkodzony")));
            EXPECT_TRUE(store.ErrorMessage().contains(QString::fromUtf8(c.reason)))
                << store.ErrorMessage().toStdString();
            EXPECT_EQ(get(store, 1), "<none>");
            EXPECT_EQ(store.Add("new", 3), 0);
            EXPECT_EQ(store.Update(1, "new"), 0);
            EXPECT_FALSE(store.Delete(1));
        }
        // Compared after the store is destroyed, so that a write at closing would be caught as
        // well as one made by the refused calls.
        EXPECT_EQ(fileBytes(path()), c.bytes);
    }
}
