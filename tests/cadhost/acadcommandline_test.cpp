/*
 * Drives the command line of the CAD host with typed text and scripted answers, then checks the
 * drawing, the prompts and the messages. Typed tokens answer a command's questions first, and what
 * is still open goes to the ScriptedUser, whose answers are therefore queued before the text is
 * sent. The long table of command texts builds a new host for each case, while the other tests use
 * the shared fixture. FakeLisp stands behind the LISP hook to show how expressions in the typed
 * text start, answer and cancel commands.
 */
#include "acadfixture.h"

#include "cadhost/acad/commandline.h"
#include "cadhost/acad/lisphook.h"
#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

#include "platform/transcript.h"

#include <QTemporaryDir>

#include <cmath>
#include <numbers>

using namespace cadhost;
using platform::SeamChannel;

namespace {

// Serves lightweight and 3-D polylines alike, since both keep their vertices in PolylineData; an
// entity of another kind must not be passed.
std::vector<Point3> verticesOf(const Entity& e)
{
    std::vector<Point3> points;
    for (const PolylineVertex& v : e.data<PolylineData>().vertices) {
        points.push_back(v.point);
    }
    return points;
}

// The variable must exist in the drawing, because the lookup result is dereferenced at once.
qint64 integerVariable(const Drawing& d, const char* name)
{
    return groupInteger(*d.variable(QString::fromLatin1(name)));
}

// Reads the text form, so a colour compares as "5" or "BYLAYER" in the same way. As with
// integerVariable, the name has to be known to the drawing.
QString textVariable(const Drawing& d, const char* name)
{
    return groupText(*d.variable(QString::fromLatin1(name)));
}

} // namespace

TEST_F(AcadTest, ScriptedPlineCompletesFromQueuedPointsWhileCommandActiveReadsBusy)
{
    CommandActiveProbe probe(
        user, [this] { return document().call("GetVariable", {"CMDACTIVE"}).toInt64(); });
    // The probe takes the place of the user as the source of answers and wraps it, so CMDACTIVE is
    // read through the object model while a question is open. It has to be in place before the
    // command is sent.
    cad->setUserInput(&probe);
    user.point({0, 0, 0}).point({10, 0, 0}).point({10, 5, 0}).enter();

    send("_PLINE\r");

    ASSERT_EQ(drawing().modelSpace().count(), 1);
    const Entity& pline = drawing().modelSpace().at(0);
    EXPECT_EQ(pline.kind(), EntityKind::LwPolyline);
    EXPECT_EQ(verticesOf(pline), (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
    EXPECT_FALSE(pline.data<PolylineData>().closed);
    // Three points and the closing Enter are four questions, hence four readings.
    EXPECT_EQ(probe.seen(), (std::vector<qint64>{1, 1, 1, 1})) << "busy at every question";
    EXPECT_EQ(integerVariable(drawing(), "CMDACTIVE"), 0) << "idle once the call returns";
    EXPECT_EQ(user.prompts().front(), "Określ punkt początkowy:");
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(seam.transcript().texts(SeamChannel::Command), QStringList{"_PLINE\r"});
}

TEST_F(AcadTest, EscapeCancelsThePolylineAndLeavesNoEntity)
{
    // Two points are already given when Esc comes, so a polyline could have been made; the test
    // shows that Esc drops it instead of ending it as Enter would.
    user.point({0, 0, 0}).point({10, 0, 0}).escape();
    send("_PLINE\r");
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    EXPECT_EQ(integerVariable(drawing(), "CMDACTIVE"), 0);
    EXPECT_TRUE(user.messages().contains("*Anuluj*"));

    send("_PLINE 0,0 5,5 \x1b"); // Esc typed into the command line: the person is not asked
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    EXPECT_EQ(user.pending(), 0);
}

TEST_F(AcadTest, UnexpectedPromptInStrictModeFailsNamingThePrompt)
{
    QStringList failures;
    // Collects the failure in a list, so that the unexpected prompt can be checked here as the
    // awaited result.
    user.setFailureHandler([&](const QString& m) { failures << m; });
    // The typed point answers the first question only, and with nothing queued the question for
    // the next point is the unexpected one.
    send("_PLINE 0,0\r");
    EXPECT_EQ(failures, QStringList{"unexpected prompt: \"Określ następny punkt lub [Cofnij]:\""});
    EXPECT_EQ(drawing().modelSpace().count(), 0) << "answered with Esc";
}

TEST_F(AcadTest, TypedTokensAnswerFirstThenThePerson)
{
    // The two typed points answer the first two questions; the person gives the third point and
    // the Enter. The prompts list therefore holds only the last two questions, and the second
    // segment ends at 10,10.
    user.point({10, 10, 0}).enter();
    send("_LINE 0,0 10,0\r");
    ASSERT_EQ(drawing().modelSpace().count(), 2);
    EXPECT_EQ(drawing().modelSpace().at(1).data<LineData>().end, (Point3{10, 10, 0}));
    EXPECT_EQ(user.prompts(), (QStringList{"Określ następny punkt lub [Cofnij]:",
                                           "Określ następny punkt lub [Zamknij/Cofnij]:"}));
}

TEST_F(AcadTest, AWrongAnswerIsAskedAgain)
{
    // The word abc is refused as a point, and the same question then passes to the person, whose
    // 3,4 ends the line.
    user.expecting("następny punkt").point({3, 4, 0}).enter();
    send("_LINE 0,0 abc\r");
    ASSERT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_EQ(drawing().modelSpace().at(0).data<LineData>().end, (Point3{3, 4, 0}));
    EXPECT_TRUE(user.messages().contains("Wymagany punkt lub słowo kluczowe opcji."));
}

// What the program types for its fallbacks, and what the drawing then holds.
TEST(AcadCommandTexts, CommandLinesOfTheProgramChangeTheDrawing)
{
    QTemporaryDir folder;
    // The blanks and the Polish letter in the name are there for the quoted _FILEOPEN case at the
    // end of the table.
    const QString spaced = folder.filePath("plan z odstępem.dxf");
    {
        // The source drawing holds one point, which is how the case that opens the file recognises
        // its content.
        Drawing source;
        source.add(Entity::point({7, 7, 0}));
        ASSERT_TRUE(saveDxf(source, spaced).ok);
    }
    // Setup is typed first to prepare the drawing, text is the input under test, and check looks
    // at the drawing that is active afterwards.
    struct Case
    {
        const char* what;
        QString setup;
        QString text;
        std::function<void(const Drawing&)> check;
    };
    // The written return type matters: without it the lambda would return a copy of the entity,
    // and the references that the checks take into its data would dangle.
    const auto only = [](const Drawing& d) -> const Entity& {
        EXPECT_EQ(d.modelSpace().count(), 1);
        return *d.newest();
    };
    const double degree = std::numbers::pi / 180.0;
    // In the typed texts "\r" is Enter and a blank also ends a token, except within quotes or
    // where a prompt takes a whole line, as with "Ala ma kota". An extra "\r" accepts a default or
    // ends a command that keeps asking.
    const Case cases[] = {
        {"layer made and set, quoted name with a blank",
         {},
         "(command)\r_-layer\r_n\r\"Drogi 1\"\r_s\r\"Drogi 1\"\r\r",
         [](const Drawing& d) {
             EXPECT_TRUE(d.layers().find("Drogi 1"));
             EXPECT_EQ(textVariable(d, "CLAYER"), "Drogi 1");
         }},
        {"layer lineweight in millimetres",
         {},
         "(command)\r_-Layer\r_LW\r0.25\r\r\r",
         [](const Drawing& d) { EXPECT_EQ(d.layers().find("0")->lineweight, 25); }},
        {"layer lineweight in hundredths (IntelliCAD form)",
         {},
         "_-Layer\r_LW\r050\r\r\r",
         [](const Drawing& d) { EXPECT_EQ(d.layers().find("0")->lineweight, 50); }},
        {"layer colour",
         {},
         "_-Layer\r_C\r3\r\r\r",
         [](const Drawing& d) { EXPECT_EQ(d.layers().find("0")->color, 3); }},
        {"current colour",
         {},
         "(command)\r_-Color\r5\r",
         [](const Drawing& d) { EXPECT_EQ(textVariable(d, "CECOLOR"), "5"); }},
        {"current colour by layer", "_-Color\r5\r", "_-Color\rbylayer\r",
         [](const Drawing& d) { EXPECT_EQ(textVariable(d, "CECOLOR"), "BYLAYER"); }},
        {"variable as a command",
         {},
         "CELWEIGHT 25\r",
         [](const Drawing& d) { EXPECT_EQ(integerVariable(d, "CELWEIGHT"), 25); }},
        {"text variable up to the line end",
         {},
         "(command)\rCELTYPE\rContinuous\r",
         [](const Drawing& d) { EXPECT_EQ(textVariable(d, "CELTYPE"), "Continuous"); }},
        {"angle variable typed in degrees",
         {},
         "_TEXTANGLE 30\r",
         [&](const Drawing& d) {
             // Typed in degrees but stored in radians: 30 becomes about 0.5236.
             EXPECT_NEAR(groupReal(*d.variable("TEXTANGLE")), 30 * degree, 1e-12);
         }},
        {"text size",
         {},
         "(command)\r_TEXTSIZE 3.750000\r",
         [](const Drawing& d) { EXPECT_EQ(groupReal(*d.variable("TEXTSIZE")), 3.75); }},
        {"text style made current with height 0",
         {},
         "(command)\r_-Style\rOpis\r\r0\r\r\r\r\r",
         [](const Drawing& d) {
             // ASSERT leaves only this lambda, which is enough to keep the next line from
             // dereferencing a missing style.
             ASSERT_TRUE(d.textStyles().find("Opis"));
             EXPECT_EQ(d.textStyles().find("Opis")->height, 0.0);
             EXPECT_EQ(textVariable(d, "TEXTSTYLE"), "Opis");
         }},
        {"line without cancel prefix",
         {},
         "_LINE 200.0000,100.0000,0.0000 220.0000,110.0000,0.0000\r\r",
         [&](const Drawing& d) {
             const auto& l = only(d).data<LineData>();
             EXPECT_EQ(l.start, (Point3{200, 100, 0}));
             EXPECT_EQ(l.end, (Point3{220, 110, 0}));
         }},
        {"polyline",
         {},
         "(command)\r_PLINE 1.000,2.000 3.000,4.000 5.000,2.000\r\r",
         [&](const Drawing& d) {
             EXPECT_EQ(verticesOf(only(d)), (std::vector<Point3>{{1, 2, 0}, {3, 4, 0}, {5, 2, 0}}));
         }},
        {"3-D polyline",
         {},
         "(command)\r_3DPOLY 0,0,1 5,0,2\r\r",
         [&](const Drawing& d) {
             EXPECT_EQ(only(d).kind(), EntityKind::Polyline3d);
             // The second point has a Z of its own, so a polyline flattened to one height would
             // fail.
             EXPECT_EQ(verticesOf(only(d)).back(), (Point3{5, 0, 2}));
         }},
        {"circle",
         {},
         "(command)\r_CIRCLE 5.0000,5.0000,0.0000 2.5000\r",
         [&](const Drawing& d) { EXPECT_EQ(only(d).data<CircleData>().radius, 2.5); }},
        {"point",
         {},
         "(command)\r_POINT 1.000000,2.000000,3.000000\r",
         [&](const Drawing& d) {
             EXPECT_EQ(only(d).data<PointData>().position, (Point3{1, 2, 3}));
         }},
        {"rectangle",
         {},
         "_Rectangle 0.000,0.000\r10.000,5.000\r",
         [&](const Drawing& d) {
             // Two opposite corners are typed, 0,0 and 10,5; the other two are derived, running
             // from the first corner along X and then up.
             EXPECT_EQ(verticesOf(only(d)),
                       (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}));
             EXPECT_TRUE(only(d).data<PolylineData>().closed);
         }},
        {"multiline with its options",
         {},
         "(command)\r_mline _s 2.0000 _j _b _st Standard\r0.0000,0.0000 10.0000,0.0000 \r",
         [&](const Drawing& d) {
             const auto& m = only(d).data<MLineData>();
             // The keyword _b is stored as justification 2, and _s 2.0000 as the scale. The
             // options come before the points, so they must not be counted as vertices.
             EXPECT_EQ(m.justification, 2);
             EXPECT_EQ(m.scale, 2.0);
             EXPECT_EQ(m.vertices.size(), 2u);
         }},
        {"multiline after its variables (BricsCAD form)",
         {},
         "CMLJUST 1 CMLSCALE 1.0000 CMLSTYLE Standard\r_mline\r0,0 5,5 \r",
         [&](const Drawing& d) { EXPECT_EQ(only(d).data<MLineData>().justification, 1); }},
        {"single-line text, middle centre, rotated",
         {},
         "_-TEXT _J\r_MC\r5.000000,6.000000,0.000000\r\r-30.00000000\rAla ma kota\r",
         [&](const Drawing& d) {
             const TextData& t = *only(d).textData();
             EXPECT_EQ(t.text, "Ala ma kota");
             // The keyword _MC is split into two fields, horizontal 1 and vertical 2, and the
             // typed point becomes the alignment point.
             EXPECT_EQ(t.horizontal, 1);
             EXPECT_EQ(t.vertical, 2);
             EXPECT_EQ(t.alignmentPoint, (Point3{5, 6, 0}));
             EXPECT_EQ(t.height, 2.5) << "Enter at the height prompt keeps TEXTSIZE";
             EXPECT_NEAR(t.rotation, -30 * degree, 1e-12);
         }},
        {"text of two lines, the second below",
         {},
         "_TEXT\r1,10\r\r0\rpierwszy\rdrugi\r\r",
         [](const Drawing& d) {
             ASSERT_EQ(d.modelSpace().count(), 2);
             // The first line is placed at y = 10, and the second gets its position from the
             // command, so only its being lower is checked.
             EXPECT_LT(d.modelSpace().at(1).textData()->position.y, 10.0);
         }},
        {"undo back to the mark",
         {},
         "(command)\r_.UNDO _MARK\r_LINE 0,0 1,1\r\r_.UNDO _BACK\r",
         [](const Drawing& d) { EXPECT_EQ(d.modelSpace().count(), 0); }},
        {"undo marks around commands undo them as one",
         {},
         "_.UNDO _BEGIN\r_LINE 0,0 1,1 2,0\r\r_POINT 3,3\r_.UNDO _END\r_.UNDO 1\r",
         [](const Drawing& d) { EXPECT_EQ(d.modelSpace().count(), 0); }},
        {"zoom window",
         {},
         "_Zoom _w 0.0000,0.0000,0 100.0000,50.0000,0 \r\r",
         [](const Drawing& d) {
             // The centre is the middle of the window's corners: (0 + 100) / 2 = 50 and (0 + 50) /
             // 2 = 25.
             EXPECT_EQ(d.view().centre, (Point3{50, 25, 0}));
         }},
        {"zoom centre by the English keyword",
         {},
         "Zoom c 10,20,0\r\r",
         [](const Drawing& d) {
             EXPECT_EQ(d.view().centre, (Point3{10, 20, 0}));
         }},
        {"delete the last entity", "_POINT 1,1\r", "_.Delete _L\r\r",
         [](const Drawing& d) { EXPECT_EQ(d.modelSpace().count(), 0); }},
        {"solid hatch of the last entity", "_Rectangle 0,0\r4,4\r",
         "_-hatch _p SOLID _s _l   \r(command)\r",
         [](const Drawing& d) {
             // The rectangle of the setup stays beside the hatch, which makes two entities, and
             // its four corners form the single loop.
             ASSERT_EQ(d.modelSpace().count(), 2);
             const auto& h = d.newest()->data<HatchData>();
             EXPECT_TRUE(h.solid);
             ASSERT_EQ(h.loops.size(), 1u);
             EXPECT_EQ(h.loops[0].vertices.size(), 4u);
         }},
        {"group of the last entity", "_POINT 1,1\r", "_-group\r_C\rG1\rOpis grupy\r_L\r\r",
         [](const Drawing& d) {
             const EntityGroup* g = d.groups().find("G1");
             ASSERT_TRUE(g);
             EXPECT_EQ(g->description, "Opis grupy");
             // The group keeps handles rather than entities, so the member is compared with the
             // handle of the point from the setup.
             EXPECT_EQ(g->members, std::vector<Handle>{d.newest()->handle});
         }},
        {"explode a rectangle", "_Rectangle 0,0\r4,4\r", "_EXPLODE\r_L\r\r",
         [](const Drawing& d) {
             // Four lines take the place of the polyline; five entities would mean that the
             // rectangle had stayed.
             ASSERT_EQ(d.modelSpace().count(), 4);
             EXPECT_EQ(d.newest()->kind(), EntityKind::Line);
         }},
        {"block made of the last entity", "_POINT 1,1\r", "_-Block\rZNAK\r0,0,0\r_L\r\r",
         [](const Drawing& d) {
             ASSERT_TRUE(d.block("ZNAK"));
             EXPECT_EQ(d.block("ZNAK")->count(), 1);
             // The point moves into the block definition and leaves model space, so the count
             // there falls from one to zero.
             EXPECT_EQ(d.modelSpace().count(), 0);
         }},
        {"insert with fixed scales and rotation", "_POINT 1,1\r_-Block\rZNAK\r0,0,0\r_L\r\r",
         "_-INSERT\rZNAK\r_X\r2.000000\r_Y\r2.000000\r_ROTATE\r90.000000d\r10.000000,20.000000,"
         "0.000000\r\x1b",
         [&](const Drawing& d) {
             // The setup's point went into the block, so the reference is the one entity that only
             // expects. Scale and rotation are typed before the position, and 90d is stored as pi
             // / 2.
             const auto& i = only(d).data<InsertData>();
             EXPECT_EQ(i.block, "ZNAK");
             EXPECT_EQ(i.position, (Point3{10, 20, 0}));
             EXPECT_EQ(i.scaleX, 2.0);
             EXPECT_NEAR(i.rotation, std::numbers::pi / 2, 1e-12);
         }},
        {"purge of an unused block", "_POINT 1,1\r_-Block\rZNAK\r0,0,0\r_L\r\r",
         "(command)\r_-purge\r_B\rZNAK\r_N\r",
         [](const Drawing& d) { EXPECT_FALSE(d.block("ZNAK")); }},
        {"purge keeps a used block",
         "_POINT 1,1\r_-Block\rZNAK\r0,0,0\r_L\r\r_-INSERT\rZNAK\r5,5\r\r\r\r",
         "(command)\r_-purge\r_B\rZNAK\r_N\r",
         [](const Drawing& d) { EXPECT_TRUE(d.block("ZNAK")); }},
        {"rotate about a base point", "_LINE 0,0 1,0\r\r", "_ROTATE _L\r\r0,0\r90\r",
         [&](const Drawing& d) {
             const Point3 end = only(d).data<LineData>().end;
             // Compared with a tolerance, because the cosine of 90 degrees comes out in floating
             // point as a tiny number instead of zero.
             EXPECT_NEAR(end.x, 0.0, 1e-12);
             EXPECT_NEAR(end.y, 1.0, 1e-12);
         }},
        {"scale about a base point", "_LINE 0,0 1,0\r\r", "_SCALE _L\r\r0,0\r2\r",
         [&](const Drawing& d) {
             EXPECT_EQ(only(d).data<LineData>().end, (Point3{2, 0, 0}));
         }},
        {"move by two points", "_LINE 0,0 1,0\r\r", "_MOVE _L\r\r0,0\r5,5\r",
         [&](const Drawing& d) {
             EXPECT_EQ(only(d).data<LineData>().start, (Point3{5, 5, 0}));
         }},
        {"copy until Enter", "_LINE 0,0 1,0\r\r", "_COPY _L\r\r0,0\r1,1\r2,2\r\r",
         [](const Drawing& d) {
             // The original and two copies make three. Both displacements count from the base
             // point 0,0, so the second copy starts at 2,2 and not at 3,3.
             ASSERT_EQ(d.modelSpace().count(), 3);
             EXPECT_EQ(d.newest()->data<LineData>().start, (Point3{2, 2, 0}));
         }},
        {"offset to the side of a point", "_LINE 0,0 10,0\r\r", "_OFFSET 1\r5,0\r5,3\r\r",
         [](const Drawing& d) {
             ASSERT_EQ(d.modelSpace().count(), 2);
             // The distance is 1 and the point 5,3 only chooses the side, so the copy lies at y =
             // 1, not at y = 3.
             EXPECT_EQ(d.newest()->data<LineData>().start, (Point3{0, 1, 0}));
         }},
        {"properties changed", "_-layer _n A\r\r_LINE 0,0 1,1\r\r",
         "(command)\r_CHANGE _L\r\r_P\r_LA\rA\r_C\r4\r\r",
         [&](const Drawing& d) {
             EXPECT_EQ(only(d).layer, "A");
             EXPECT_EQ(only(d).color, 4);
         }},
        // "_" asks for a keyword's English form, as every keyword prompt takes it.
        {"colour and line weight by layer by their English keywords", "_LINE 0,0 1,1\r\r",
         "(command)\r_CHANGE _L\r\r_P\r_C\r4\r_LW\r0.5\r_C\r_BYLAYER\r_LW\r_BYLAYER\r\r",
         [&](const Drawing& d) {
             // Colour 4 and weight 0.5 are typed first within the same command, so the _BYLAYER
             // answers have something to undo.
             EXPECT_EQ(only(d).color, Colors::ByLayer);
             EXPECT_EQ(only(d).lineweight, Lineweights::ByLayer);
         }},
        {"line weight back to the default by its Polish word", "_LINE 0,0 1,1\r\r",
         "(command)\r_CHANGE _L\r\r_P\r_LW\r0.5\r_LW\rdomyślna\r\r",
         [&](const Drawing& d) { EXPECT_EQ(only(d).lineweight, Lineweights::Default); }},
        {"vertex put first through vertex editing", "_PLINE 0,0 10,0\r\r",
         "_pedit 5,0 _E _I 0,0,0 _P _M -5,0,0 _X _X\r",
         [&](const Drawing& d) {
             // Inserting 0,0 after the first vertex doubles it, and moving the first one to -5,0
             // then leaves the inserted one as the old start. That is how a vertex gets in front
             // of the first.
             EXPECT_EQ(verticesOf(only(d)),
                       (std::vector<Point3>{{-5, 0, 0}, {0, 0, 0}, {10, 0, 0}}));
         }},
        {"drawing opened by a quoted name with blanks",
         {},
         QStringLiteral("(command)\r_FILEOPEN \"%1\"\r").arg(spaced),
         [&](const Drawing& d) {
             // The opened file has become the active drawing, and its one entity is the point
             // saved above.
             EXPECT_EQ(d.fullName(), spaced);
             EXPECT_EQ(d.modelSpace().count(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own transcript, user and host, so no layer, variable or open command
        // passes to the next. The user is declared before the host that points to it and so is
        // destroyed after it.
        platform::SeamTestScope seam;
        ScriptedUser user;
        user.setStrict(true);
        user.setFailureHandler(
            [&c](const QString& m) { ADD_FAILURE() << c.what << ": " << m.toStdString(); });
        AcadHost cad;
        cad.setUserInput(&user);
        // The setup goes in by another call than the text, and the transcript at the end of the
        // loop is expected to hold the text alone.
        cad.commandLine().type(c.setup);
        cad.typeFromOutside(c.text);
        c.check(*cad.activeDrawing());
        EXPECT_FALSE(cad.commandLine().isActive());
        EXPECT_EQ(seam.transcript().texts(SeamChannel::Command), QStringList{c.text});
    }
}

namespace {

// A stand-in for the LISP evaluator: "(insert)" starts a line from LISP and leaves it
// asking, "(command)" cancels, "(value)" gives a point; one command is defined.
class FakeLisp : public LispHook
{
public:
    explicit FakeLisp(CommandLine& line)
        : m_line(line)
    {
    }
    // Notes each text before acting on it, so that a test can check what reached the hook and in
    // which order. Any other expression gives null.
    std::optional<platform::AutoValue> evaluate(const QString& text, QString* = nullptr) override
    {
        evaluated << text;
        if (text == "(insert)") {
            // Only the first point is given, so the line is still asking when evaluate returns and
            // the typed text can go on with it.
            m_line.command({CommandToken::typed("_LINE"), CommandToken::typed("0,0")});
        } else if (text == "(command)") {
            // An empty list of tokens is the cancel, the counterpart of (command) without
            // arguments.
            m_line.command({});
        } else if (text == "(value)") {
            return platform::AutoValue::point(4, 4, 0);
        }
        return platform::AutoValue::null();
    }
    bool hasCommand(const QString& name) const override { return name == "OV_GET_POINT2"; }
    void runCommand(const QString& name) override
    {
        ran << name;
        // The variable is read while the command runs, because it would be idle again once the
        // call returns.
        busy = groupInteger(*m_line.activeDrawing()->variable("CMDACTIVE"));
    }

    QStringList evaluated;
    QStringList ran;
    qint64 busy = -1;

private:
    CommandLine& m_line;
};

} // namespace

TEST_F(AcadTest, LispTextGoesToTheHookAndItsCommandsContinueWithTheTypedText)
{
    FakeLisp lisp(cad->commandLine());
    cad->setLispHook(&lisp);

    // The first (command) finds nothing to cancel, (insert) begins a line at 0,0 and stays open,
    // and 10,0 then answers its next question. Only the two expressions reach the hook.
    send("(command)\r(insert)\r10,0\r\r");
    EXPECT_EQ(lisp.evaluated, (QStringList{"(command)", "(insert)"}));
    ASSERT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_EQ(drawing().newest()->data<LineData>().end, (Point3{10, 0, 0}))
        << "the line LISP began takes the typed point";

    send("(insert)\r(command)\r");
    EXPECT_EQ(drawing().modelSpace().count(), 1) << "(command) cancelled the line";

    // The value 4,4,0 returned by the hook is taken as the second point, just as if it had been
    // typed.
    send("_LINE 0,0 (value) \r");
    EXPECT_EQ(drawing().newest()->data<LineData>().end, (Point3{4, 4, 0}))
        << "LISP typed at a prompt answers it with its value";

    send("OV_GET_POINT2\r");
    EXPECT_EQ(lisp.ran, QStringList{"OV_GET_POINT2"});
    EXPECT_EQ(lisp.busy & 1, 1) << "a LISP command counts as a command";

    EXPECT_EQ(document().call("EvaluateLispExpression", {"(value)"}),
              platform::AutoValue::point(4, 4, 0));
}

TEST_F(AcadTest, WithoutLispOnlyTheCancelIsKnownAndAnUnclosedExpressionIsDropped)
{
    cad->setLispHook(nullptr);
    send("(setq a 1)\r_POINT 1,1\r");
    EXPECT_EQ(drawing().modelSpace().count(), 1) << "the command after the LISP still runs";
    // The message has to appear exactly once: the expression is reported, and the _POINT behind it
    // adds no second report.
    EXPECT_TRUE(user.messages().filter("LISP nie jest dostępny").size() == 1);

    // Both the string and the bracket are left open, so the rest of the text belongs to the
    // expression. It must not be kept, or the next text would be read as its continuation.
    send("(setq a \"x\r");
    EXPECT_TRUE(user.messages().contains("; błąd: niezamknięte wyrażenie LISP"));
    send("_POINT 2,2\r");
    EXPECT_EQ(drawing().modelSpace().count(), 2) << "nothing left over from the broken text";
    // Through the object model the missing evaluator is an error for the caller, whereas on the
    // command line it is only a message.
    EXPECT_THROW(document().call("EvaluateLispExpression", {"(+ 1 2)"}), platform::AutomationError);
}

TEST_F(AcadTest, ACommandLeftAskingByAnUnclosedExpressionAsksThePerson)
{
    cad->setLispHook(nullptr);
    // The typed 0,0 answers the first question, and the broken expression gives no answer to the
    // second, so the person's 7,7 and Enter have to finish the line.
    user.expecting("następny punkt").point({7, 7, 0}).enter();
    send("_LINE 0,0 (list 1");
    EXPECT_TRUE(user.messages().contains("; błąd: niezamknięte wyrażenie LISP"));
    ASSERT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_EQ(drawing().newest()->data<LineData>().end, (Point3{7, 7, 0}));
    EXPECT_EQ(integerVariable(drawing(), "CMDACTIVE"), 0)
        << "no stale prompt for the next text to answer";
    // With the line finished, this text is read as a new command and adds a second entity.
    send("_POINT 2,2\r");
    EXPECT_EQ(drawing().modelSpace().count(), 2);
}

TEST_F(AcadTest, UnknownCommandIsReportedAndTheRestRuns)
{
    // Neither the unknown command nor the line after it may stop the reading, so the point at the
    // end is still drawn.
    send("_-vbarun\rThisDrawing.Macro\r_POINT 1,1\r");
    EXPECT_TRUE(user.messages().contains("Nieznane polecenie \"_-vbarun\"."));
    EXPECT_EQ(drawing().modelSpace().count(), 1);
}
