#include "tests/cadhost/ustnfixture.h"

#include <QCoreApplication>

// The distance tool measures on from the last point until a reset, which starts again from a
// new start point; it draws nothing.
TEST_F(UstnTest, MeasureDistanceShowsEachDistanceFromTheLastPointUntilAReset)
{
    for (const char* form : {"MEASURE DISTANCE", "measure distance points", "Measure Distance Icon"}) {
        SCOPED_TRACE(form);
        const int before = elementCount();
        queue().call("SendCommand", {form, true});
        user.expecting("punkt początkowy").point({0, 0, 0});
        user.expecting("punkt końcowy").point({3, 4, 0});
        user.expecting("punkt końcowy").point({3, 10, 0});
        user.enter(); // back to a new start point
        user.expecting("punkt początkowy").point({1, 1, 0});
        user.expecting("punkt końcowy").point({1, 3.5, 0});
        user.enter().enter(); // the second reset, with nothing under way, ends the turn
        QCoreApplication::processEvents();

        EXPECT_EQ(user.pending(), 0);
        EXPECT_EQ(user.messages().mid(user.messages().size() - 3),
                  QStringList({"Odległość = 5.0000, Suma = 5.0000", "Odległość = 6.0000, Suma = 11.0000",
                               "Odległość = 2.5000, Suma = 2.5000"}));
        EXPECT_EQ(elementCount(), before);
        EXPECT_TRUE(host->activeTool().isDefault());
    }
}

// The program measures through the input queue alike.
TEST_F(UstnTest, MeasureDistanceTakesThePointsTheProgramSends)
{
    keyin("MEASURE DISTANCE POINTS");
    EXPECT_EQ(host->promptText(), "Wskaż punkt początkowy");
    queue().call("SendDataPoint", {point(10, 10)});
    EXPECT_EQ(host->promptText(), "Wskaż punkt końcowy");
    queue().call("SendDataPoint", {point(10, 10.125)});
    EXPECT_EQ(host->statusText(), "Odległość = 0.1250, Suma = 0.1250");
    queue().call("SendReset");
    EXPECT_EQ(host->promptText(), "Wskaż punkt początkowy");
    EXPECT_EQ(host->activeTool().name(), "Zmierz odległość między punktami") << "a reset keeps the tool";
    keyin("null");
}
