/*
 * Checks how a record's identifier is built from an attribute string, directly or through main
 * names taken from a loaded dictionary, and how a handle is padded into a guid. The gml id and the
 * plain identifier are joined from the same three items, and the urn is then derived from the gml
 * id.
 */
#include "definitions/dictionaries.h"
#include "exchange/shared/gmlidentifiers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(HandleToGuid, RightAlignsIntoFiveGroups)
{
    EXPECT_EQ(HandleToGuid("ABC"), "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXABC");
    EXPECT_EQ(HandleToGuid(""), "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
    // Only the last 32 characters count.
    EXPECT_EQ(HandleToGuid("99" + QString(32, u'1')), "11111111-1111-1111-1111-111111111111");
    // Thirteen characters: the last twelve fill the final group and the leading 4 spills into the
    // end of the fourth.
    EXPECT_EQ(HandleToGuid("4567891XIDH2F"), "XXXXXXXX-XXXX-XXXX-XXX4-567891XIDH2F");
}

class GmlIdFromAttributesTest : public ::testing::Test
{
protected:
    // Loaded dictionaries outlast a test, so they are freed here lest main names leak into the
    // next one.
    void TearDown() override { FreeDictionaries(); }
};

TEST_F(GmlIdFromAttributesTest, IdentifiersFromTheIdentifierItems)
{
    const QString attrs = "bt:BT_Identyfikator=(bt:lokalnyId=ab-12;bt:przestrzenNazw=PL.PZGiK.0.GESUT;"
                          "bt:wersjaId=2024-03-07T09:05:04);rodzajSieci=w";
    EXPECT_EQ(GmlIdFromAttributes(attrs, 2), "PL.PZGiK.0.GESUT_ab-12_2024-03-07T09-05-04");
    EXPECT_EQ(IdentifierFromAttributes(attrs, 2), "PL.PZGiK.0.GESUT:ab-12:2024-03-07T09:05:04");
    // The urn leaves the version out: the text from the second "_" on is dropped.
    EXPECT_EQ(UrnFromGmlId(GmlIdFromAttributes(attrs, 2)), "urn:pzgik:id:PL.PZGiK.0.GESUT:ab-12");
    EXPECT_EQ(UrnFromGmlId("ID-1_2"), "ID-1_2"); // the second "_" comes too early
    EXPECT_EQ(UrnFromGmlId("ID-12"), "ID-12");

    // Version 1 writes blanks of the version as "_".
    const QString old = "bt:lokalnyId=7;bt:przestrzenNazw=PL.X;bt:wersjaId=2020-01-01 10:00:00";
    EXPECT_EQ(GmlIdFromAttributes(old, 1), "PL.X_7_2020-01-01_10-00-00");
    EXPECT_EQ(IdentifierFromAttributes(old, 1), "PL.X:7:2020-01-01_10:00:00");
    // A local id alone, or an empty one, gives an empty string and not a partial identifier.
    EXPECT_EQ(GmlIdFromAttributes("bt:lokalnyId=7", 2), "");
    EXPECT_EQ(IdentifierFromAttributes("bt:przestrzenNazw=PL.X;bt:lokalnyId=", 2), "");
}

TEST_F(GmlIdFromAttributesTest, MainNamesStandForTheAttributeNames)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("dictionaries.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MAIN\tnazwy\tMAIN\n\t\t\tlokalnyId\tidLokalny\n\t\t\tprzestrzenNazw\tprzestrzen\n");
    file.close();
    ASSERT_TRUE(LoadDictionaries(file.fileName()));
    EXPECT_EQ(GmlIdFromAttributes("idLokalny=5;przestrzen=PL.Y;bt:wersjaId=v", 2), "PL.Y_5_v");
    // When both names are present the attribute's own name wins, hence 6 and not 5.
    EXPECT_EQ(AttributeOrMain("bt:lokalnyId=6;idLokalny=5", "bt:lokalnyId"), "6");
}

} // namespace
