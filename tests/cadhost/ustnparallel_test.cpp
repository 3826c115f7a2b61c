// MicroStation's parallel move and its shape from pieces, by a person, through the input queue
// and from BASIC; and BASIC's FileExists.

#include "tests/cadhost/ustnfixture.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/elementtypes.h"
#include "platform/codepage.h"
#include "platform/dde.h"

#include <QCoreApplication>
#include <QDir>

using cadhost::Point3;
using platform::AutoValue;

namespace {

// Reads the vertices as a client program would, through the Vertices property, and turns them into
// drawing points. The height is kept, so comparisons cover z too.
std::vector<Point3> verticesOf(const AutoValue& element)
{
    std::vector<Point3> points;
    const AutoValue all = element.get("Vertices");
    for (const AutoValue& v : all.toArray()) {
        const auto p = v.toPoint();
        points.push_back({p[0], p[1], p[2]});
    }
    return points;
}

// Adds to the common fixture an open, right-angled line to work on and a short way to set tool
// settings by expression.
class UstnParallel : public UstnTest
{
protected:
    // A line string the person drew before: (0,0) (10,0) (10,10).
    AutoValue drawnLine()
    {
        // The reset ends the string and nocommand leaves the tool, so the next command starts with
        // nothing under way. The element must be fetched at once, while it is still the newest.
        keyin("place lstring point;xy=0,0;xy=10,0;xy=10,10;reset;nocommand");
        return newest();
    }
    void setting(const char* variable, int value)
    {
        app.call("SetCExpressionValue", {QString::fromLatin1(variable), value, QStringLiteral("3DMODIFY")});
    }
};

} // namespace

// Identified by a click, then moved through the next click; its ID and vertex count stay.
TEST_F(UstnParallel, APersonMovesALineParallelThroughAPoint)
{
    const AutoValue line = drawnLine();
    keyin("move parallel");
    user.expecting("przesunięcia równoległego").point({5, 0, 0});
    // The distance comes from the segment nearest to the point, not from the one clicked: (12,4)
    // lies 2 to the right of the side x = 10. Both sides move outward by 2 and meet in the new
    // corner (12,-2).
    user.expecting("odległość").point({12, 4, 0});
    user.escape();
    QCoreApplication::processEvents();
    EXPECT_EQ(elementCount(), 1);
    // Read again by the old ID, which shows that the element was changed in place and not
    // replaced.
    EXPECT_EQ(verticesOf(model().call("GetElementByID", {line.get("ID")})),
              (std::vector<Point3>{{0, -2, 0}, {12, -2, 0}, {12, 10, 0}}));
}

// With "make copy" each point gives a copy of the located element on its side, the element
// staying as it was; located through the input queue, as the program does it.
TEST_F(UstnParallel, CopiesGoThroughEachPointUntilReset)
{
    const AutoValue line = drawnLine();
    // The setting decides between moving and copying, so it is in force before the points are
    // sent.
    setting("tcb->ms3DToolSettings.offsetCurve.makeCopy", 1);
    queue().call("SendCommand", {"MOVE PARALLEL OFFSET "});
    queue().call("SendDataPointForLocate", {line, point(10, 10)});
    // Lies 1 outside the side x = 10, which gives the copy through (11,-1); the next point lies 1
    // inside and gives the one through (9,1).
    queue().call("SendDataPoint", {point(11, 5)});
    queue().call("SendDataPoint", {point(9, 5)});
    queue().call("SendReset");
    app.get("CommandState").call("StartDefaultCommand");
    // Must stop the test if it fails, as the positions 1 and 2 read below exist only when both
    // copies were made; the original stays at position 0.
    ASSERT_EQ(elementCount(), 3);
    EXPECT_EQ(verticesOf(line), (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    const cadhost::Block& elements = host->drawing().modelSpace();
    const auto pointsOf = [&](int i) { return *cadhost::ustn::elementVertices(elements.at(i)); };
    EXPECT_EQ(pointsOf(1), (std::vector<Point3>{{0, -1, 0}, {11, -1, 0}, {11, 10, 0}}));
    EXPECT_EQ(pointsOf(2), (std::vector<Point3>{{0, 1, 0}, {9, 1, 0}, {9, 10, 0}}));
}

// Pieces located in turn become one closed shape, each joined at its nearer end; the pieces go.
TEST_F(UstnParallel, PiecesBecomeOneClosedShape)
{
    // The two pieces get different levels and colours on purpose: the shape has to show level
    // Budynki and colour 3, which proves that it takes them from the first piece located.
    keyin("level create Budynki;lv=Budynki;co=3");
    const AutoValue first = drawnLine();
    keyin("lv=Default;co=0");
    // Starts at (12,10), 2 away from the first piece's end (10,10), and finishes at (0,-2). It
    // therefore joins in its drawn direction, and the shape has 3 + 3 vertices and the repeated
    // first one, seven in all.
    keyin("place lstring point;xy=12,10;xy=12,-2;xy=0,-2;reset;nocommand");
    const AutoValue second = newest();
    queue().call("SendCommand", {"CREATE SHAPE ICON "});
    app.call("SetCExpressionValue", {"tcb->msToolSettings.general.simplifyGeometry", 1});
    queue().call("SendDataPointForLocate", {first, point(5, 0)});
    queue().call("SendDataPointForLocate", {second, point(12, 5)});
    // One more data point after the last piece accepts it and builds the shape; locating alone
    // does not finish the job.
    queue().call("SendDataPoint", {point(12, 5)});
    app.get("CommandState").call("StartDefaultCommand");
    ASSERT_EQ(elementCount(), 1);
    const AutoValue shape = newest();
    EXPECT_EQ(shape.get("Type").toInt(), 6);
    EXPECT_EQ(read(shape, "Level.Name").toText(), "Budynki");
    EXPECT_EQ(shape.get("Color").toInt(), 3);
    EXPECT_EQ(verticesOf(shape), (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {12, 10, 0},
                                                       {12, -2, 0}, {0, -2, 0}, {0, 0, 0}}));
}

// What the commands cannot take is refused in the CAD's message field; nothing changes.
TEST_F(UstnParallel, ElementsTheCommandsCannotTakeAreRefused)
{
    // A circle can be located but has no place in a shape made of lines, so the refusal comes as a
    // status text and not as an exception.
    keyin("place circle;xy=0,0;xy=5,0;nocommand");
    const AutoValue circle = newest();
    queue().call("SendCommand", {"CREATE SHAPE ICON "});
    queue().call("SendDataPointForLocate", {circle, point(5, 0)});
    queue().call("SendDataPoint", {point(5, 0)});
    EXPECT_EQ(host->statusText(), "Element nie może być częścią kształtu");
    keyin("move parallel");
    EXPECT_EQ(host->statusText(), "Element nie może być częścią kształtu");
    // An unknown word after the command is refused too, and the message names it so the person can
    // see which part was wrong.
    keyin("move parallel sideways");
    EXPECT_EQ(host->statusText(), "Nieznany parametr polecenia move parallel: sideways");
    EXPECT_EQ(elementCount(), 1);
}

// The BASIC route of MicroStation before CONNECT: located by file position.
TEST_F(UstnParallel, ABasicProgramCopiesParallelAndJoinsTheCopy)
{
    // Comes before the drawing, so that the line belongs to the restarted CAD.
    restart(cadhost::ustn::UstnIdentity::v8());
    keyin("place lstring point;xy=0,0;xy=10,0;reset;nocommand");
    // Positions in the file stand in for element objects: the line is at 0, and adding its
    // fileSize gives the position of the copy that follows it. The copy passes through (10,3), 3
    // above the line. Locating 0 and then fpos2 feeds both to the shape command.
    const QString path = sandbox.writeFile(
        "temp/band.bas", platform::toCp1250(
                             "Sub Main\r\nDim point As MbePoint\r\nDim fpos2 As Long\r\nDim elem As New MbeElement\r\n"
                             "MbeSendCommand \"MOVE PARALLEL OFFSET \"\r\n"
                             "MbeSetAppVariable \"3DMODIFY\", \"tcb->ms3DToolSettings.offsetCurve.makeCopy\", 1&\r\n"
                             "MbeLocateElement 0\r\npoint.x = 10\r\npoint.y = 3\r\nMbeSendDataPoint point\r\n"
                             "MbeSendReset\r\nfpos2 = elem.fromFile(0)\r\nfpos2 = elem.fromFile(0 + elem.fileSize)\r\n"
                             "MbeSendCommand \"CREATE SHAPE ICON \"\r\nMbeLocateElement 0\r\nMbeLocateElement fpos2\r\n"
                             "MbeSendDataPoint point\r\nMbeStartDefaultCommand\r\nEnd Sub\r\n"));
    // The macro is started by a key-in sent over a DDE link, as another program would do it. The
    // result is checked straight after, so the macro must have finished when executeMacro returns.
    platform::DdeClientConversation conversation;
    ASSERT_TRUE(conversation.setLink("Ustn", "keyin"));
    ASSERT_TRUE(conversation.executeMacro(platform::toCp1250("MACRO " + path), false));
    ASSERT_EQ(elementCount(), 1);
    const cadhost::Entity& shape = host->drawing().modelSpace().at(0);
    // The copy runs from (0,3) to (10,3), but its far end is the nearer one to (10,0), so it is
    // taken backwards: (10,3), then (0,3), then back to the start.
    EXPECT_EQ(*cadhost::ustn::elementVertices(shape),
              (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {0, 3, 0}, {0, 0, 0}}));
}

// FileExists is true for a file and false for a missing name and for a folder, and its result also
// works directly as an If condition.
TEST_F(UstnParallel, BasicTellsWhetherAFileExists)
{
    restart(cadhost::ustn::UstnIdentity::v8());
    const QString file = sandbox.writeFile("temp/stop.bab", "-1");
    const QString answer = sandbox.root() + "/temp/answer.txt";
    // The four values go in by one arg call, which fills all places in a single pass, both uses of
    // %2 included; chained calls could mistake a percent sign inside a path for a place to fill.
    const QString path = sandbox.writeFile(
        "temp/exists.bas",
        platform::toCp1250(QStringLiteral("Sub main\r\nOpen \"%1\" For Output As #1\r\n"
                                          "Print #1, FileExists(\"%2\")\r\nPrint #1, FileExists(\"%3\")\r\n"
                                          "Print #1, FileExists(\"%4\")\r\nIf FileExists(\"%2\") Then\r\n"
                                          "Print #1, \"stop\"\r\nEnd If\r\nClose #1\r\nEnd Sub\r\n")
                               .arg(answer, file, file + "x", QFileInfo(file).absolutePath())));
    platform::DdeClientConversation conversation;
    ASSERT_TRUE(conversation.setLink("Ustn", "keyin"));
    ASSERT_TRUE(conversation.executeMacro(platform::toCp1250("MACRO " + path), false));
    // Each Print ends its line, so the split leaves an empty last part, which is skipped. The
    // fourth entry is there only if the If branch ran.
    EXPECT_EQ(platform::decodeText(Sandbox::readFile(answer)).split("\r\n", Qt::SkipEmptyParts),
              (QStringList{"True", "False", "False", "stop"}));
}
