/*
 * Exercises attribute side files end to end: records are written through the bridge's store
 * interface, then read back through that interface or directly as a TSynBigTable. The fixture
 * installs the store before each test and gives it a path in a temporary directory. Writers open a
 * store, set records and call save, whose result tells whether the changes reached the file.
 * Readers share one store until the file changes or the shared store is forgotten.
 */
#include "cadbridge/xdata/attributesidefile.h"
#include "model/sidefilestore.h"
#include "model/synbigtable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SideFileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallSideFileStore(); }
    // The opener outlives the fixture, so an empty one is put back to keep this store out of tests
    // that run later.
    void TearDown() override { vkSetAttributeSideFileOpener({}); }

    QString file() const { return dir.filePath(QStringLiteral("plan.dgn.ovb")); }

    QTemporaryDir dir;
};

TEST_F(SideFileStoreTest, TheBridgesRecordsGoIntoTheRecordStore)
{
    {
        const auto store = vkOpenAttributeSideFile(file());
        store->setRecord(kModelSideFileKey, "rysunek=1");
        // Keys are cut to their low 32 bits: 0x1234567890 is stored under 0x34567890, and
        // 0xFFFFFFF0 below under -16, its value as a signed number.
        store->setRecord(vkSideFileKey(0x1234567890LL), "kod=A");
        store->setRecord(vkSideFileKey(0xFFFFFFF0LL), "kod=B"); // a low half read as negative
        store->setRecord(7, "stary");
        store->setRecord(7, "nowy");
        ASSERT_TRUE(store->save());
    }
    const TSynBigTable table(file());
    ASSERT_TRUE(table.IsOpen());
    // Five calls leave four records, because the second text for key 7 replaced the first.
    EXPECT_EQ(table.Count(), 4);
    QByteArray data;
    for (const auto& [key, text] : std::vector<std::pair<qint32, QByteArray>>{
             {-1, "rysunek=1"}, {0x34567890, "kod=A"}, {-16, "kod=B"}, {7, "nowy"}}) {
        EXPECT_TRUE(table.Get(key, data)) << key;
        EXPECT_EQ(data, text) << key;
    }

    const auto again = vkOpenAttributeSideFile(file());
    EXPECT_EQ(again->record(7), QByteArray("nowy"));
    EXPECT_EQ(again->record(8), std::nullopt);
    EXPECT_TRUE(again->removeRecord(7));
    EXPECT_FALSE(again->removeRecord(7));
    ASSERT_TRUE(again->save());
    EXPECT_EQ(vkOpenAttributeSideFile(file())->record(7), std::nullopt);
    EXPECT_EQ(vkOpenAttributeSideFile(file())->record(-1), QByteArray("rysunek=1"));
}

TEST_F(SideFileStoreTest, ADamagedFileIsReadAsEmptyAndLeftAsItWas)
{
    {
        QFile damaged(file());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The length 9 is given because the bytes hold zeros, where a plain C string would end.
        damaged.write(QByteArray("kod=A\x05\x01\x00\x00", 9) + QByteArray(4, '\xAB'));
    }
    const QByteArray before = readAll(file());
    {
        const auto store = vkOpenAttributeSideFile(file());
        EXPECT_EQ(store->record(1), std::nullopt);
        store->setRecord(1, "kod=B");
        EXPECT_FALSE(store->save()) << "a change that did not reach the file is not a success";
        EXPECT_TRUE(store->refusal().contains(QStringLiteral("jest uszkodzony")))
            << store->refusal().toStdString();
    }
    EXPECT_EQ(readAll(file()), before);
}

TEST_F(SideFileStoreTest, ReadsShareOneStoreWhileTheFileStaysAsItWas)
{
    {
        const auto store = vkOpenAttributeSideFile(file());
        store->setRecord(1, "kod=A");
        ASSERT_TRUE(store->save());
    }
    const auto first = vkReadAttributeSideFile(file());
    EXPECT_EQ(first->record(1), QByteArray("kod=A"));
    EXPECT_EQ(vkReadAttributeSideFile(file()), first);

    {
        const auto store = vkOpenAttributeSideFile(file());
        store->setRecord(1, "kod=B, dłuższy");
        ASSERT_TRUE(store->save());
    }
    EXPECT_EQ(vkReadAttributeSideFile(file())->record(1), QByteArray("kod=B, dłuższy"))
        << "a file changed by another writer is read again";
    EXPECT_EQ(first->record(1), QByteArray("kod=A")) << "a store in use stays readable";

    // Holding the old store keeps its address taken, so one opened after the forget cannot compare
    // equal by chance.
    const auto kept = vkReadAttributeSideFile(file());
    vkForgetReadAttributeSideFile();
    EXPECT_NE(vkReadAttributeSideFile(file()), kept);
}

TEST_F(SideFileStoreTest, AKeyTheStoreCannotHoldIsReportedNotStoredUnderAnother)
{
    const auto store = vkOpenAttributeSideFile(file());
    // Key 0 cannot name a record: the table's Add takes it as a request for the next ID, which
    // would file the text under a key nobody asked for.
    store->setRecord(vkSideFileKey(0x100000000LL), "kod=A"); // low half 0
    EXPECT_FALSE(store->save());
    EXPECT_EQ(TSynBigTable(file()).Count(), 0);
}

} // namespace
