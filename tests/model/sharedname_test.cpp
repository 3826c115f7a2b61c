/*
 * Checks a string handle whose equal names resolve to one text in a table shared by the whole
 * program. The cases go from reading a name as a QString, through copying, reassigning and moving
 * holders, to a name dropped by its last holder and taken again. The last case runs that cycle on
 * four threads at once, since the shared table is what they contend for.
 */
#include "model/sharedname.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(SharedName, ReadsAsItsName)
{
    const SharedName empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.toString(), QString());
    EXPECT_TRUE(SharedName(QString()) == empty);
    EXPECT_TRUE(SharedName(QStringLiteral("")) == empty);

    const SharedName layer(QStringLiteral("BUBD_Budynki"));
    const QString& text = layer;
    EXPECT_EQ(text, QStringLiteral("BUBD_Budynki"));
    EXPECT_EQ(layer.size(), 12);
    EXPECT_TRUE(layer == u"BUBD_Budynki");
    EXPECT_TRUE(layer == "BUBD_Budynki");
    EXPECT_TRUE(layer == QLatin1String("BUBD_Budynki"));
    EXPECT_TRUE(layer != QStringLiteral("bubd_budynki"));
    EXPECT_TRUE(layer.startsWith(QLatin1String("BUBD")));
    EXPECT_TRUE(layer.contains(u'_'));
    EXPECT_EQ(layer.mid(5), QStringLiteral("Budynki"));
    EXPECT_EQ(layer.toUpper(), QStringLiteral("BUBD_BUDYNKI"));
    EXPECT_EQ(layer[4], u'_');
    EXPECT_EQ(SharedName(QStringLiteral("Łąka")).toStdString(), "Łąka");
}

TEST(SharedName, NamesAlikeAreOneNameAndOthersStayApart)
{
    const SharedName a(QStringLiteral("W"));
    // Built from a separate QString, so one address for both texts must come from SharedName
    // itself.
    const SharedName b(QString(QLatin1Char('W')));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(&a.toString(), &b.toString()); // one text for both

    const SharedName c(QStringLiteral("w"));
    EXPECT_FALSE(a == c);

    SharedName d = a;
    d = c; // the holder changes name, the others keep theirs
    EXPECT_EQ(a, QStringLiteral("W"));
    EXPECT_EQ(d, QStringLiteral("w"));
    d = SharedName();
    EXPECT_TRUE(d.isEmpty());
    EXPECT_EQ(c, QStringLiteral("w"));
}

TEST(SharedName, ANameLetGoByAllIsTakenAnew)
{
    const QString name = QStringLiteral("forgotten layer");
    {
        const SharedName first(name);
        const SharedName second = first;
    }
    SharedName again(name);
    EXPECT_EQ(again, name);
    const SharedName moved = std::move(again);
    EXPECT_EQ(moved, name);
    EXPECT_TRUE(again.isEmpty()); // NOLINT: a moved-from name is empty
}

// The table is the whole program's: names taken and let go on several threads at once keep
// their texts.
TEST(SharedName, ThreadsTakeAndLetGoTheSameNames)
{
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong, t] {
            for (int round = 0; round < 20000; ++round) {
                // Seven names, L0 to L6, with each thread one step ahead of the one before: in
                // round 0 threads 0 to 3 take L0 to L3. Both holders end with the round, so a name
                // can lose its last holder on one thread while another is taking it.
                const QString name = QStringLiteral("L%1").arg((round + t) % 7);
                const SharedName held(name);
                SharedName copy = held;
                if (copy != name || held.toString() != name)
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
