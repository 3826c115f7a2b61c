#include "exchange/gml/gmlidset.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Ids are told apart by their whole text, however many there are and however long, also
// across the blocks their texts are kept in and after the table has grown.
TEST(GmlIdSetTest, EveryIdGivenIsKnownAndNoOther)
{
    GmlIdSet ids;
    EXPECT_FALSE(ids.contains(u"ID-1"));
    const QString longId = QString(1 << 21, u'a') + u'ł';
    constexpr int count = 200'000;
    for (int i = 0; i < count; ++i) {
        ids.insert(QStringLiteral("PL.PZGiK.0.GESUT_%1_2026").arg(i));
        if (i == count / 2)
            ids.insert(longId);
    }
    ids.insert(QStringLiteral("PL.PZGiK.0.GESUT_7_2026")); // again: nothing changes
    for (int i = 0; i < count; i += 997)
        EXPECT_TRUE(ids.contains(QStringLiteral("PL.PZGiK.0.GESUT_%1_2026").arg(i))) << i;
    EXPECT_TRUE(ids.contains(QStringLiteral("PL.PZGiK.0.GESUT_%1_2026").arg(count - 1)));
    EXPECT_TRUE(ids.contains(longId));
    for (const QString& other : {QStringLiteral("PL.PZGiK.0.GESUT_%1_2026").arg(count), QStringLiteral("PL.PZGiK.0.GESUT_7_202"),
                                 QStringLiteral("PL.PZGiK.0.GESUT_7_20266"), QString(1 << 21, u'a') + u'l', QString()})
        EXPECT_FALSE(ids.contains(other)) << other.left(40).toStdString();
    ids.insert(QString());
    EXPECT_TRUE(ids.contains(QString()));
}

} // namespace
