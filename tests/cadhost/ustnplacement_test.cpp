/*
 * Drives element placement, cells, selection, rotation and the fence in an embedded CAD host, then
 * reads the results back through automation objects. Input reaches the host by three routes:
 * key-in strings, calls on the input queue, and a scripted person whose points, text, resets and
 * escapes are lined up first and taken once the host asks for them. A script must therefore stand
 * ready before the call or event loop that consumes it. The checks look at the element count, the
 * newest element's properties and often the return to the default tool.
 */
#include "tests/cadhost/ustnfixture.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <numbers>

using platform::AutoValue;

namespace {

// Turns the automation array into a list of plain points, so that a whole outline can be compared
// in one expectation. The comparison covers order and count, and a closing vertex that repeats the
// first one counts too.
QList<cadhost::Point3> vertices(const AutoValue& element)
{
    QList<cadhost::Point3> points;
    const AutoValue all = element.get("Vertices");
    for (const AutoValue& v : all.toArray()) {
        const auto p = v.toPoint();
        points << cadhost::Point3{p[0], p[1], p[2]};
    }
    return points;
}

} // namespace

TEST_F(UstnTest, SmartlineTakesThePersonsPointsUntilResetWithTheActiveSymbology)
{
    // Colour 4, weight 2 and style 3 differ from one another, so a value that landed in the wrong
    // property would show in the reads below.
    keyin("level create Rzeki;lv=Rzeki;co=4;wt=2;lc=3");
    queue().call("SendCommand", {"PLACE SMARTLINE VERTEX", true});
    EXPECT_TRUE(user.asked().empty()) << "the person's turn comes after the call";

    // These inputs are only lined up here; the command takes them while the events run below.
    // Three points and a reset should give one element with three vertices.
    user.expecting("pierwszy wierzchołek").point({0, 0, 0});
    user.expecting("następny wierzchołek").point({10, 0, 0});
    user.point({10, 5, 0}).enter(); // the reset ends the line string
    user.enter();                   // a reset with nothing under way ends the turn
    // Gives the person their turn: the command was started by a call that has already returned, so
    // its points are served from the event loop.
    QCoreApplication::processEvents();

    EXPECT_EQ(user.pending(), 0);
    // An assertion rather than an expectation, because everything below reads the newest element
    // and means nothing without one.
    ASSERT_EQ(elementCount(), 1);
    const AutoValue placed = newest();
    // Three vertices give type 4, a line string; the same command with two vertices gives type 3,
    // as the next test shows.
    EXPECT_EQ(placed.get("Type").toInt(), 4);
    EXPECT_EQ(read(placed, "Level.Name").toText(), "Rzeki");
    EXPECT_EQ(placed.get("Color").toInt(), 4);
    EXPECT_EQ(placed.get("LineWeight").toInt(), 2);
    EXPECT_EQ(read(placed, "LineStyle.Name").toText(), "3");
    EXPECT_EQ(vertices(placed), (QList<cadhost::Point3>{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
    EXPECT_TRUE(host->activeTool().isDefault());

    // The newest-element queries and the ID agree, and the ID stays with the element.
    const qint64 id = placed.get("ID").toInt64();
    EXPECT_GT(id, 0);
    EXPECT_EQ(model().call("GetLastValidGraphicalElement").get("ID").toInt64(), id);
    // Draws a second element so that the lookup by ID has to find the older one; otherwise
    // returning the newest element would pass as well.
    keyin("place line;xy=0,0;xy=0,9;nocommand");
    const AutoValue again = model().call("GetElementByID", {id});
    // Setting the property is followed by Rewrite, which puts the change into the model. The next
    // check fetches the element afresh by its ID, so it tests what the model holds and not what
    // this object remembers.
    again.put("Color", 6);
    again.call("Rewrite");
    EXPECT_EQ(model().call("GetElementByID", {id}).get("Color").toInt(), 6);
    EXPECT_EQ(again.get("ID").toInt64(), id);
    EXPECT_EQ(vertices(again).size(), 3);
    EXPECT_NE(newest().get("ID").toInt64(), id) << "the line drawn after it is the newest";
    EXPECT_EQ(app.call("ElementIdToText", {id}).toText(), QString::number(id));
    EXPECT_EQ(app.call("ElementIdFromText", {QString::number(id)}).toInt64(), id);
}

// The program waits for the placed element: it takes each input from the queue and passes it
// on to the command until the newest element changes or the person resets.
TEST_F(UstnTest, ThePlacementCanBeDrivenThroughTheInputQueue)
{
    keyin("co=2");
    queue().call("SendCommand", {"PLACE SMARTLINE VERTEX", true});
    // Two points and a reset mean three passes of the loop: after the first and the second point
    // there is still no element, and the reset at index 2 completes the line. The break skips the
    // increment, hence the expected value 2.
    user.point({1, 1, 0}).point({4, 5, 0}).enter();
    int inputs = 0;
    // The bound of 10 keeps a placement that makes no element and gets no reset from looping on;
    // the count checked afterwards would then be 10 and fail.
    for (; inputs < 10; ++inputs) {
        // The list names the kinds of input waited for: 3 is a data point, 2 a reset.
        const AutoValue input = queue().call("GetInput", {3, 2});
        const bool reset = input.get("InputType").toInt() == 2;
        // The reset has to be passed on as well, since it is what ends the line string. That is
        // why the loop tests for its end after sending and not before.
        queue().call("SendLastInput");
        if (reset || elementCount() > 0) {
            break;
        }
    }
    app.get("CommandState").call("StartDefaultCommand");
    QCoreApplication::processEvents(); // no turn of the person is left over
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(user.pending(), 0);
    ASSERT_EQ(elementCount(), 1);
    EXPECT_EQ(newest().get("Type").toInt(), 3) << "two vertices make a line";
    EXPECT_EQ(newest().get("Color").toInt(), 2);
}

TEST_F(UstnTest, EscapeDropsThePlacementUnderWay)
{
    keyin("PLACE SMARTLINE VERTEX");
    // Two points would be enough for a line if a reset followed, so the count of zero shows that
    // escape discards the placement and does not finish it.
    user.point({0, 0, 0}).point({5, 5, 0}).escape();
    host->serveUser();
    EXPECT_EQ(elementCount(), 0);
    EXPECT_TRUE(host->activeTool().isDefault());
}

TEST_F(UstnTest, PlacementKeyinsMakeTheirElements)
{
    const double pi = std::numbers::pi;
    // One row of the table: the key-ins to run, the element type they must yield, and a check of
    // the geometry or text that runs once count and type have been compared.
    struct Case
    {
        const char* keyins;
        int type;
        std::function<void(const AutoValue&)> check;
    };
    // The rows run in this order in one design file, and settings made by a row, such as the text
    // height or the active angle, are not put back. The row that turns the active angle to 30
    // stands last, so no other row is placed with it.
    const Case cases[] = {
        {"place line;xy=0,0;xy=10,0;nocommand", 3,
         [](const AutoValue& e) {
             EXPECT_EQ(vertices(e), (QList<cadhost::Point3>{{0, 0, 0}, {10, 0, 0}}));
         }},
        {"place point;xy=5,5,2;nocommand", 3,
         [](const AutoValue& e) {
             // A point is stored as a line of zero length, so both ends carry the same
             // coordinates, including the z of 2.
             EXPECT_EQ(vertices(e), (QList<cadhost::Point3>{{5, 5, 2}, {5, 5, 2}}));
         }},
        {"PLACE CIRCLE ICON;xy=0,0;xy=3,4;nocommand", 15,
         [](const AutoValue& e) { EXPECT_DOUBLE_EQ(e.get("PrimaryRadius").toDouble(), 5.0); }},
        {"active fill off;place block orthogonal;xy=0,0;xy=10,5;null", 6,
         [](const AutoValue& e) {
             // The two key-ins give opposite corners; the other two are derived, and the first is
             // repeated to close the outline, which makes five vertices.
             EXPECT_EQ(vertices(e), (QList<cadhost::Point3>{
                                        {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}, {0, 0, 0}}));
         }},
        {"PLACE SHAPE ICON;xy=0,0;xy=10,0;xy=10,10;xy=0,0;nocommand", 6,
         [](const AutoValue& e) { EXPECT_EQ(vertices(e).size(), 4); }},
        {"PLACE ARC ICON;xy=10,0;xy=0,10;xy=-10,0;nocommand", 16,
         [pi](const AutoValue& e) {
             // The three points lie on a circle of radius 10 about the origin. The arc starts at
             // angle 0, passes through (0,10) and ends at (-10,0), a positive half turn in
             // radians.
             EXPECT_NEAR(e.get("PrimaryRadius").toDouble(), 10.0, 1e-9);
             EXPECT_NEAR(e.get("StartAngle").toDouble(), 0.0, 1e-9);
             EXPECT_NEAR(e.get("SweepAngle").toDouble(), pi, 1e-9);
         }},
        {"PLACE ELLIPSE ICON;xy=0,0;xy=10,0;xy=3,4;nocommand", 15,
         [](const AutoValue& e) {
             EXPECT_NEAR(e.get("PrimaryRadius").toDouble(), 10.0, 1e-9);
             // The third point sets the secondary radius by its distance from the primary axis:
             // (3,4) lies 4 off the x axis. An ellipse drawn through that point would have about
             // 4.19 instead.
             EXPECT_NEAR(e.get("SecondaryRadius").toDouble(), 4.0, 1e-9);
         }},
        {"PLACE CURVE POINT;xy=0,0;xy=5,5;xy=10,0;reset;nocommand", 11,
         [](const AutoValue& e) { EXPECT_EQ(vertices(e).size(), 3); }},
        {"th=2;P,PTEXT;T,Ulica Długa;xy=1,2;null", 17,
         [](const AutoValue& e) {
             EXPECT_EQ(e.get("Text").toText(), "Ulica Długa");
             EXPECT_EQ(e.get("Origin").toPoint(), (platform::Point3{1, 2, 0}));
             EXPECT_DOUBLE_EQ(read(e, "TextStyle.Height").toDouble(), 2.0);
         }},
        {"active angle 30;TEXTEDITOR PLAYCOMMAND INSERT_TEXT \"nr 5\";"
         "PLACE DIALOGTEXT ICON;xy=3,3;nocommand",
         17,
         [pi](const AutoValue& e) {
             EXPECT_EQ(e.get("Text").toText(), "nr 5a") << "as the person edited it";
             // The matrix comes as a flat list, row by row, so entry 0 is the cosine and entry 3
             // the sine of the turn about z. Their arctangent gives the active angle of 30 degrees
             // as pi/6.
             const auto m = e.get("RotationMatrix").toArray();
             EXPECT_NEAR(std::atan2(m[3].toDouble(), m[0].toDouble()), pi / 6, 1e-9);
         }},
    };
    // Answers the text prompt of the last row and must be scripted before the loop, because that
    // row's key-ins ask for it while they run.
    user.expecting("Tekst:").type("nr 5a");
    for (const Case& c : cases) {
        // Elements pile up from row to row, so each row is measured against the count just before
        // it.
        const int before = elementCount();
        keyin(c.keyins);
        // Stops the test on failure: without a new element, the newest one would belong to an
        // earlier row and the checks below would judge the wrong thing.
        ASSERT_EQ(elementCount(), before + 1) << c.keyins;
        const AutoValue e = newest();
        EXPECT_EQ(e.get("Type").toInt(), c.type) << c.keyins;
        c.check(e);
        EXPECT_TRUE(host->activeTool().isDefault()) << c.keyins;
    }
}

TEST_F(UstnTest, CellsComeFromTheAttachedLibrary)
{
    const QString library = writeCellLibrary();
    keyin("ar=DRZEWO");
    EXPECT_EQ(host->statusText(), "Nie znaleziono komórki DRZEWO") << "no library attached yet";

    // The scale is set ahead of the cell name and the point, and so applies to this placement.
    keyin("attach library " + library + ";as=2;ar=DRZEWO;xy=5,5;nocommand");
    EXPECT_EQ(app.get("AttachedCellLibrary").get("FullName").toText(), library);
    ASSERT_EQ(elementCount(), 1);
    AutoValue cell = newest();
    EXPECT_EQ(cell.get("Type").toInt(), 2);
    EXPECT_EQ(cell.get("Name").toText(), "DRZEWO");
    EXPECT_EQ(cell.get("Scale").toPoint(), (platform::Point3{2, 2, 2}));
    EXPECT_EQ(cell.get("Origin").toPoint(), (platform::Point3{5, 5, 0}));
    int parts = 0;
    // The enumerator starts before its first item, so each successful MoveNext stands for one
    // component. The counting is done in the loop header and the body stays empty.
    for (const AutoValue all = cell.call("SubElements"); all.call("MoveNext").toBool(); ++parts) {
    }
    EXPECT_EQ(parts, 2) << "a cell's components";

    const AutoValue shared = app.call("CreateSharedCellElement", {"SLUP", point(20, 20), true});
    // Creating the shared cell does not place it; adding it to the model does. Afterwards the
    // object created here and the newest element carry the same ID.
    model().call("AddElement", {shared});
    EXPECT_EQ(newest().get("Type").toInt(), 35);
    EXPECT_EQ(newest().get("ID").toInt64(), shared.get("ID").toInt64());

    // With interactive placement the second point turns the cell.
    app.call("SetCExpressionValue", {"tcb->msToolSettings.placeCell.interactive", 1});
    keyin("PLACE CELL ICON;xy=0,0;xy=0,10;nocommand");
    const auto m = newest().get("RotationMatrix").toArray();
    // From (0,0) to (0,10) the direction is straight up, a quarter turn. The arctangent depends on
    // the ratio of the two entries, so a uniform scale would not alter it.
    EXPECT_NEAR(std::atan2(m[3].toDouble(), m[0].toDouble()), std::numbers::pi / 2, 1e-9);
}

TEST_F(UstnTest, ComponentsDrawnByCellTakeThePlacedCellsLevelAndSymbology)
{
    cadhost::Drawing library;
    library.addBlock("ZNAK");
    cadhost::Entity byCell = cadhost::Entity::circle({0, 0, 0}, 1.0);
    // Colour, weight and line style are all left to the placed cell here, while the line below
    // brings its own colour 5. Neither component is given a level.
    byCell.color = cadhost::Colors::ByBlock;
    byCell.lineweight = cadhost::Lineweights::ByBlock;
    byCell.linetype = "ByBlock";
    library.add(byCell, "ZNAK");
    cadhost::Entity own = cadhost::Entity::line({0, -1, 0}, {0, -3, 0});
    own.color = 5;
    library.add(own, "ZNAK");
    const QString path = sandbox.root() + "/znaki.cel";
    ASSERT_TRUE(cadhost::saveDxf(library, path).ok);

    keyin("level create Granice;lv=Granice;co=3;wt=2");
    keyin("attach library " + path + ";ar=ZNAK;xy=5,5;nocommand");
    ASSERT_EQ(elementCount(), 1);
    // The components are read in the order they were added, the circle first and then the line.
    const AutoValue parts = newest().call("SubElements");
    ASSERT_TRUE(parts.call("MoveNext").toBool());
    const AutoValue circle = parts.get("Current");
    EXPECT_EQ(read(circle, "Level.Name").toText(), "Granice");
    EXPECT_EQ(circle.get("Color").toInt(), 3);
    EXPECT_EQ(circle.get("LineWeight").toInt(), 2);
    ASSERT_TRUE(parts.call("MoveNext").toBool());
    const AutoValue line = parts.get("Current");
    EXPECT_EQ(read(line, "Level.Name").toText(), "Granice") << "level 0 is the cell's";
    EXPECT_EQ(line.get("Color").toInt(), 5) << "its own colour stays";
}

TEST_F(UstnTest, TheDefaultCommandSelectsTheElementUnderADataPoint)
{
    keyin("place line;xy=0,0;xy=10,0;nocommand");
    keyin("place line;xy=0,5;xy=10,5;nocommand");
    const qint64 first =
        model().get("GraphicalElementCache").call("GetElement", {0}).get("ID").toInt64();

    app.get("CommandState").call("StartDefaultCommand");
    // The point lies 0.2 from the first line and 4.8 from the second, so the hit depends on a
    // tolerance and must choose the nearer line.
    queue().call("SendDataPoint", {point(4, 0.2), 1});
    const AutoValue selected = model().call("GetSelectedElements");
    ASSERT_TRUE(selected.call("MoveNext").toBool());
    const AutoValue line = selected.get("Current");
    EXPECT_EQ(line.get("ID").toInt64(), first);
    EXPECT_FALSE(selected.call("MoveNext").toBool());

    model().call("UnselectElement", {line});
    EXPECT_FALSE(model().get("AnyElementsSelected").toBool());
    // Selects the line again, so that the point on empty ground that follows has something to
    // clear.
    queue().call("SendDataPoint", {point(4, 0), 1});
    queue().call("SendDataPoint", {point(50, 50), 1});
    EXPECT_FALSE(model().get("AnyElementsSelected").toBool()) << "a point on nothing clears it";
}

TEST_F(UstnTest, GetInputGivesThePersonsPointAndResetsForEscape)
{
    app.call("ShowPrompt", {"Wskaż punkt wstawienia"});
    user.expecting("Wskaż punkt wstawienia").point({7, 8, 0});
    user.type("co=9"); // a key-in typed while the program waits runs on the way
    user.escape();
    AutoValue input = queue().call("GetInput", {3, 2, 2, 2});
    EXPECT_EQ(input.get("InputType").toInt(), 3);
    EXPECT_EQ(input.get("Point").toPoint(), (platform::Point3{7, 8, 0}));
    // The typed key-in is not among the awaited kinds, so this call runs it and goes on to the
    // escape, which it reports as a reset. The colour of 9 proves that the key-in took effect.
    input = queue().call("GetInput", {3, 2});
    EXPECT_EQ(input.get("InputType").toInt(), 2);
    EXPECT_EQ(settings().get("Color").toInt(), 9);
}

// A text placed with rotation: the program selects it, starts the rotation about its origin
// and passes the person's next point on.
TEST_F(UstnTest, APlacedTextIsTurnedAboutItsOrigin)
{
    keyin("P,PTEXT;T,Kościół;xy=10,10;null");
    const AutoValue text = model().call("GetLastValidGraphicalElement");
    model().call("SelectElement", {text, false});
    queue().call("SendKeyin", {"ROTATE ICON "});
    // The text's own origin goes in as the first data point and becomes the pivot. The person's
    // point (10,20) lies straight above (10,10), which makes the turn 90 degrees and leaves the
    // origin where it was.
    queue().call("SendDataPoint", {text.get("Origin")});
    app.call("SetCExpressionValue", {"tcb->msToolSettings.rotate.method", 1, "TRANSFRM"});
    app.call("SetCExpressionValue", {"settings.aboutOrigin", 0, "TRANSFRM"});
    user.expecting("kierunek obrotu").point({10, 20, 0});
    const AutoValue input = queue().call("GetInput", {3, 2});
    ASSERT_EQ(input.get("InputType").toInt(), 3);
    queue().call("SendLastInput");
    model().call("UnselectElement", {text});

    // Fetched again by ID, so the angle is read from the model after the rotation.
    const auto m = model().call("GetElementByID", {text.get("ID")}).get("RotationMatrix").toArray();
    EXPECT_NEAR(std::atan2(m[3].toDouble(), m[0].toDouble()), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(text.get("Origin").toPoint(), (platform::Point3{10, 10, 0}));
    EXPECT_TRUE(host->activeTool().isDefault()) << "the rotation ends with its second point";
}

// A rectangle picked through the fence, as the program asks for one.
TEST_F(UstnTest, TwoCornersArePickedWithTheFence)
{
    queue().call("SendCommand", {"PLACE FENCE ICON ", false});
    app.call("SetCExpressionValue", {"tcb->msToolSettings.fence.placeMode", 0});
    app.call("SetCExpressionValue", {"msToolSettings.fence.placeMode", 0});
    const AutoValue view = app.get("CurrentView");
    queue().call("SendDataPoint", {point(0, 0), view});
    queue().call("SendDataPoint", {point(1, 1), view});
    queue().call("SendReset");
    queue().call("SendKeyin", {"NOECHO"});
    queue().call("SendCommand", {"PLACE FENCE ICON ", false});
    app.call("ShowPrompt", {"Wskaż narożnik arkusza"});
    user.expecting("narożnik arkusza").point({100, 200, 0});
    user.expecting("przeciwległy narożnik").point({50, 250, 0});
    AutoValue input = queue().call("GetInput", {3, 2});
    const auto first = input.get("Point").toPoint();
    // GetInput only hands the corner to the program; sending it on with its view gives the fence
    // its first corner, after which the opposite one is asked for.
    queue().call("SendDataPoint", {input.get("Point"), input.get("View")});
    input = queue().call("GetInput", {3, 2});
    const auto second = input.get("Point").toPoint();
    // The second corner has been read but not sent on. Starting the command anew and resetting it
    // abandons the fence under way.
    queue().call("SendCommand", {"PLACE FENCE ICON ", false});
    queue().call("SendReset");
    queue().call("SendKeyin", {"ECHO"});
    app.get("CommandState").call("StartDefaultCommand");

    EXPECT_EQ(first, (platform::Point3{100, 200, 0}));
    // The corners come back as picked, not sorted: the second has the smaller x, 50 against 100.
    EXPECT_EQ(second, (platform::Point3{50, 250, 0}));
    EXPECT_EQ(elementCount(), 0) << "a fence is no element";
    EXPECT_EQ(user.pending(), 0);
}
