#include "exchange/gml/gmlidset.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>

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

// Ids kept by the ends they share with an earlier one are told apart from ids that share the
// same ends with another middle, that hold one record's start and another's end, or that are a
// shared end alone: the set answers as a set of whole strings would.
TEST(GmlIdSetTest, IdsSharingTheirEndsAnswerAsWholeStrings)
{
    const QString stamp = QStringLiteral("_2026-12-17T20-38-41");
    QStringList given;
    for (int i = 0; i < 40; ++i) // the writer's own: one pattern, a handle of growing length
        given << QStringLiteral("PL.PZGiK.0.GESUT_XXXXXXXX-XXXX-X462-9876-543XIDH%1").arg(0xFF0 + i * 7, 0, 16) + stamp;
    for (int i = 0; i < 40; ++i) // long middles: more than one anchor's worth of them
        given << QStringLiteral("PL.PZGiK.1234.EGiB_%1-1c2d-4e5f-8a9b-%2").arg(i * 7919, 8, 16, QChar(u'0')).arg(i * 104729, 12, 16, QChar(u'0')) + stamp;
    for (int n = 14; n < 40; n += 5) // runs of one letter, whose start and end overlap
        given << QString(n, u'a');
    given << QStringLiteral("PL.PZGiK.0.GESUT_") + stamp // the ends without a middle
          << QStringLiteral("PL.PZGiK.0.GESUT_ąę€𝄞") + stamp << QStringLiteral("x");

    QStringList probes = given;
    for (const QString& id : std::as_const(given)) {
        probes << id.chopped(1) << id + u'1' << u'Q' + id;
        for (const qsizetype at : {qsizetype(0), id.size() / 2, id.size() - 1}) {
            QString changed = id;
            changed[at] = changed[at] == u'7' ? u'8' : u'7';
            probes << changed;
        }
    }
    // One record's start with the next one's end, and the other way round.
    for (qsizetype i = 1; i < given.size(); ++i) {
        const qsizetype half = std::min(given[i - 1].size(), given[i].size()) / 2;
        probes << given[i - 1].left(half) + given[i].mid(half) << given[i].left(half) + given[i - 1].mid(half);
    }

    GmlIdSet ids;
    QSet<QString> oracle;
    for (const QString& id : std::as_const(given)) {
        ids.insert(id);
        oracle.insert(id);
        for (const QString& probe : std::as_const(probes)) // each answer right while the set fills
            ASSERT_EQ(ids.contains(probe), oracle.contains(probe)) << probe.toStdString() << " after " << id.toStdString();
    }
}

} // namespace
