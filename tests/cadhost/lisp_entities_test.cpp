/*
 * Exercises the LISP functions that read, make, change and delete entities, partly with short
 * expressions and partly with whole programs that lispFixture fills with the given values. A test
 * builds its drawing in C++, passes entities to LISP as handle text that handent turns into entity
 * names, and then reads the result back from the drawing or from the printed value. Calls of the
 * LISP function command are checked as the list of texts that f.host recorded. Each test has its
 * own LispFixture, but within a test the drawing, the LISP variables and the recorded commands
 * carry over from one run to the next, so the order of the steps matters.
 */
#include "lisptesthost.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace cadhost;

namespace {

// Builds the program lines that put entities into a selection set: one ssadd call for each handle,
// each started by a carriage return. ssadd changes the set it is given, so its result need not be
// assigned, but the surrounding program has to have a set in ss before these lines run. An empty
// vector gives an empty text.
QString adds(const std::vector<Handle>& handles)
{
    QString text;
    for (Handle h : handles) {
        text += QStringLiteral("\r(ssadd (handent \"%1\") ss)").arg(handleText(h));
    }
    return text;
}

// Adds the entity on the named layer and returns its handle. The layer is made only when it is
// missing, so a second call with the same name leaves the existing definition alone. The entity is
// taken by value; the caller's copy keeps its own layer.
Handle addOn(Drawing& d, Entity e, const QString& layer)
{
    if (!d.layers().contains(layer)) {
        Layer l;
        l.name = layer;
        d.addLayer(l);
    }
    e.layer = layer;
    return d.add(std::move(e));
}

} // namespace

TEST(LispEntities, MTextMaskProgramsSetTheBackgroundGroups)
{
    LispFixture f;
    // After BackgroundFill = True the mask is on with the automation's box; the first
    // program only narrows the box and drops the width.
    Entity filled = Entity::mtext(QStringLiteral("Opis"), {10, 10, 0}, 2.0);
    filled.data<MTextData>().width = 30.0;
    filled.data<MTextData>().backgroundFlags = 1;
    filled.data<MTextData>().backgroundScale = 1.5;
    const Handle a = f.drawing.add(filled);
    ASSERT_TRUE(f.lisp.evaluate(lispFixture("mtextmask.lsp", {{"handle", handleText(a)}})).ok);
    // Looked up after the program has run, so the checks see the entity as entmod left it.
    const auto& ma = f.drawing.entity(a)->data<MTextData>();
    // The comparison is exact: the 1.07 read from the program text must be the same double as the
    // C++ literal. The scale goes from 1.5 to 1.07 and the width from 30 to 0, while the flag and
    // the text stay as they were.
    EXPECT_EQ(ma.backgroundScale, 1.07);
    EXPECT_EQ(ma.width, 0.0);
    EXPECT_EQ(ma.backgroundFlags, 1);
    EXPECT_EQ(ma.text, "Opis");

    // Where BackgroundFill failed, the second program appends the mask groups themselves.
    Entity plain = Entity::mtext(QStringLiteral("Opis"), {10, 10, 0}, 2.0);
    // Only the width is set here, so the mask values checked below come from the program.
    plain.data<MTextData>().width = 30.0;
    const Handle b = f.drawing.add(plain);
    ASSERT_TRUE(
        f.lisp.evaluate(lispFixture("mtextmaskappended.lsp", {{"handle", handleText(b)}})).ok);
    const auto& mb = f.drawing.entity(b)->data<MTextData>();
    EXPECT_EQ(mb.backgroundFlags, 3);
    EXPECT_EQ(mb.backgroundColor, 9);
    EXPECT_EQ(mb.backgroundTrueColor, 13158600);
    EXPECT_EQ(mb.backgroundScale, 1.07);
    EXPECT_EQ(mb.backgroundTransparency, 0);
    EXPECT_EQ(mb.width, 0.0);
    // Reads the same values back through entget, in the order flags, colour, true colour, scale,
    // transparency, width. The printed form shows the types as well: the transparency is the
    // integer 0, the width the real 0.0.
    EXPECT_EQ(f.run(QStringLiteral("(mapcar '(lambda (c) (cdr (assoc c (entget (handent \"%1\")))))"
                                   " '(90 63 421 45 441 41))")
                        .arg(handleText(b))),
              "(3 9 13158600 1.07 0 0.0)");
}

TEST(LispEntities, ExtendedDataProgramReplacesTheApplicationsData)
{
    LispFixture f;
    Entity line = Entity::line({0, 0, 0}, {10, 0, 0});
    line.setXData(QStringLiteral("INNA"), {{1000, QStringLiteral("zostaje")}});
    const Handle h = f.drawing.add(line);
    // The data above was set directly in C++, without registration. The application has to be
    // registered before LISP names it, because entmod refuses data of an unregistered one, as the
    // NOWA case further down shows.
    f.drawing.registerApplication(QStringLiteral("INNA"));
    // The items are LISP source pasted into the program. Every call writes to the same line, so
    // the second one meets the data left by the first.
    auto run = [&](const QString& items) {
        return f.lisp.evaluate(lispFixture(
            "addxdata.lsp", {{"app", "OVRA"}, {"items", items}, {"handle", handleText(h)}}));
    };
    // The quotes pass through two levels of escaping: C++ turns the literal into \"x\" for LISP,
    // and the LISP reader turns that into "x", which is what the stored item holds.
    ASSERT_TRUE(
        run(" (cons 1000 \"kod=A;LINK=\") (cons 1005 \"2F\") (cons 1000 \";opis=\\\"x\\\"\")").ok);
    EXPECT_TRUE(f.drawing.applications().contains("OVRA")) << "the program registers it";
    const XData* x = f.drawing.entity(h)->findXData("OVRA");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->items, (GroupList{{1000, QStringLiteral("kod=A;LINK=")},
                                   {1005, QStringLiteral("2F")},
                                   {1000, QStringLiteral(";opis=\"x\"")}}));
    ASSERT_TRUE(run(" (cons 1000 \"kod=B\")").ok);
    // Looked up again instead of reusing x, because the second run has written the extended data
    // anew and the old pointer may no longer be valid.
    EXPECT_EQ(f.drawing.entity(h)->findXData("OVRA")->items,
              (GroupList{{1000, QStringLiteral("kod=B")}}))
        << "written again, the data is replaced, not added";
    EXPECT_TRUE(f.drawing.entity(h)->findXData("INNA")) << "other applications keep theirs";
    // The application list is a wildcard pattern: OV* takes in OVRA and leaves out INNA, although
    // the line carries data of both.
    EXPECT_EQ(
        f.run(QStringLiteral("(assoc -3 (entget (handent \"%1\") '(\"OV*\")))").arg(handleText(h))),
        "(-3 (\"OVRA\" (1000 . \"kod=B\")))");
    EXPECT_EQ(f.run(QStringLiteral("(assoc -3 (entget (handent \"%1\")))").arg(handleText(h))),
              "nil")
        << "without an application list entget gives no extended data";
    // setvar returns the value it has set, so a single expression covers both reading and writing
    // the variable.
    EXPECT_EQ(f.run(QStringLiteral("(setvar \"CMDECHO\" (getvar \"CMDECHO\"))")), "1");

    // entmod refuses data of an application that was never registered.
    EXPECT_EQ(f.run(QStringLiteral("(entmod (append (entget (handent \"%1\")) "
                                   "'((-3 (\"NOWA\" (1000 . \"x\"))))))")
                        .arg(handleText(h))),
              "nil");
    EXPECT_FALSE(f.drawing.entity(h)->findXData("NOWA"));
    // An application named without items loses its data.
    f.run(QStringLiteral("(entmod (append (entget (handent \"%1\")) '((-3 (\"INNA\")))))")
              .arg(handleText(h)));
    EXPECT_FALSE(f.drawing.entity(h)->findXData("INNA"));
}

TEST(LispEntities, GroupAsBlockProgramMovesTheEntitiesIntoANewBlock)
{
    LispFixture f;
    // Three entities that differ in layer, colour and type, so that a property lost in copying
    // shows up. The fourth, a point, is left out of the selection and has to survive.
    const Handle a = addOn(f.drawing, Entity::line({0, 0, 0}, {10, 0, 0}), "SKARPY");
    Entity coloured = Entity::line({0, 0, 0}, {0, 5, 0});
    coloured.color = 3;
    const Handle b = addOn(f.drawing, coloured, "SKARPY");
    const Handle c = f.drawing.add(Entity::circle({5, 5, 0}, 1.0));
    const Handle keep = f.drawing.add(Entity::point({9, 9, 0}));
    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture(
                        "groupasblock.lsp",
                        {{"adds", adds({a, b, c})}, {"description", "Skarpa"}, {"number", "4711"}}))
                    .ok);
    // The program joins description and number with an underscore: "Skarpa" and "4711" give
    // Skarpa_4711.
    const Block* block = f.drawing.block("Skarpa_4711");
    ASSERT_TRUE(block);
    ASSERT_EQ(block->count(), 3);
    EXPECT_EQ(block->at(0).layer, "SKARPY");
    // The block keeps the order of the selection set, so index 1 is the second handle passed to
    // adds, the coloured line.
    EXPECT_EQ(block->at(1).color, 3);
    EXPECT_EQ(block->at(1).data<LineData>().end, (Point3{0, 5, 0}));
    EXPECT_EQ(block->at(2).kind(), EntityKind::Circle);
    for (Handle h : {a, b, c}) {
        EXPECT_FALSE(f.drawing.entity(h)) << "the originals are deleted";
    }
    // Four entities, less the three moved, plus the new reference: 4 - 3 + 1 = 2. The reference
    // was added last and so stands after the point that was kept.
    ASSERT_EQ(f.drawing.modelSpace().count(), 2);
    EXPECT_EQ(f.drawing.modelSpace().at(0).handle, keep);
    const Entity& insert = f.drawing.modelSpace().at(1);
    ASSERT_EQ(insert.kind(), EntityKind::Insert);
    EXPECT_EQ(insert.data<InsertData>().block, "Skarpa_4711");
    EXPECT_EQ(insert.data<InsertData>().position, (Point3{0, 0, 0}));

    // entget gives an old-style polyline's head only, so its copy cannot be finished; the
    // entities after it still reach the block.
    const Handle old =
        f.drawing.add(Entity::polyline(EntityKind::Polyline2d, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    const Handle after = f.drawing.add(Entity::line({0, 0, 0}, {2, 2, 0}));
    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture(
                        "groupasblock.lsp",
                        {{"adds", adds({old, after})}, {"description", "Skarpa"}, {"number", "5"}}))
                    .ok);
    ASSERT_TRUE(f.drawing.block("Skarpa_5"));
    // Two entities were selected but only the line arrived, so the unfinished polyline neither
    // stops the program nor leaves a part of itself in the block.
    ASSERT_EQ(f.drawing.block("Skarpa_5")->count(), 1);
    EXPECT_EQ(f.drawing.block("Skarpa_5")->at(0).kind(), EntityKind::Line);
}

TEST(LispEntities, EntmakeBuildsBlocksWithAttributesAndPolylinesWithVertices)
{
    LispFixture f;
    // A successful entmake returns the list it was given. Closing a block is different: ENDBLK
    // below returns the block's name.
    EXPECT_EQ(f.run("(entmake '((0 . \"BLOCK\") (2 . \"SLUP\") (10 0.0 0.0 0.0) (70 . 2)))"),
              "((0 . \"BLOCK\") (2 . \"SLUP\") (10 0.0 0.0 0.0) (70 . 2))");
    f.run("(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)))");
    f.run("(entmake '((0 . \"ATTDEF\") (10 0.0 -2.0 0.0) (40 . 1.0) (1 . \"\") (3 . \"Numer\")"
          " (2 . \"NR\") (70 . 0)))");
    EXPECT_EQ(f.drawing.modelSpace().count(), 0) << "nothing reaches the drawing before ENDBLK";
    EXPECT_EQ(f.run("(entmake '((0 . \"ENDBLK\")))"), "\"SLUP\"");
    ASSERT_TRUE(f.drawing.block("SLUP"));
    // The circle and the attribute definition, both made while the block was open.
    EXPECT_EQ(f.drawing.block("SLUP")->count(), 2);

    // Group 66 with the value 1 announces attributes, so the reference is held back and the
    // following ATTRIB goes to it instead of to the drawing.
    f.run("(entmake '((0 . \"INSERT\") (2 . \"SLUP\") (66 . 1) (10 5.0 5.0 0.0)))");
    f.run("(entmake '((0 . \"ATTRIB\") (10 5.0 3.0 0.0) (40 . 1.0) (1 . \"17\") (2 . \"NR\")"
          " (70 . 0)))");
    EXPECT_EQ(f.drawing.modelSpace().count(), 0) << "the reference waits for its SEQEND";
    f.run("(entmake '((0 . \"SEQEND\")))");
    ASSERT_EQ(f.drawing.modelSpace().count(), 1);
    const auto& insert = f.drawing.modelSpace().at(0).data<InsertData>();
    ASSERT_EQ(insert.attributes.size(), 1u);
    EXPECT_EQ(insert.attributes[0].data<AttributeData>().text.text, "17");

    // Here 66 announces vertices in the same way, and 70 with the value 1 makes the polyline
    // closed. The two VERTEX calls then fill its vertex list until SEQEND adds the whole to the
    // drawing.
    f.run("(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 1)))");
    f.run("(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (42 . 0.5)))");
    f.run("(entmake '((0 . \"VERTEX\") (10 10.0 0.0 0.0)))");
    f.run("(entmake '((0 . \"SEQEND\")))");
    ASSERT_EQ(f.drawing.modelSpace().count(), 2);
    const Entity& poly = f.drawing.modelSpace().at(1);
    EXPECT_EQ(poly.kind(), EntityKind::Polyline2d);
    EXPECT_TRUE(poly.data<PolylineData>().closed);
    ASSERT_EQ(poly.data<PolylineData>().vertices.size(), 2u);
    // Group 42 was given for the first vertex only; it belongs to the vertex that carries it.
    EXPECT_EQ(poly.data<PolylineData>().vertices[0].bulge, 0.5);
    EXPECT_EQ(poly.layer, "0") << "the current layer";

    // What the CAD refuses: no such block, a linetype that is not loaded, a malformed list, a
    // circle or arc without a positive radius.
    for (const char* refused : {
             "(entmake '((0 . \"INSERT\") (2 . \"BRAK\") (10 0.0 0.0 0.0)))",
             "(entmake '((0 . \"LINE\") (6 . \"KRESKI\") (10 0 0) (11 1 1)))",
             "(entmake '((0 . \"LINE\") (10 . \"x\") (11 1 1)))",
             "(entmake '((0 . \"NOSUCH\")))",
             "(entmake '((0 . \"ENDBLK\")))",
             "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . -1.0)))",
             "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 0.0)))",
             "(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . -2.0) (50 . 0.0) (51 . 1.0)))",
         }) {
        // The lone ENDBLK is among these because the block opened earlier is already closed. The
        // count after the loop shows that no refused call left an entity behind.
        EXPECT_EQ(f.run(refused), "nil") << refused;
    }
    EXPECT_EQ(f.drawing.modelSpace().count(), 2);
    // A new layer named by the list is made.
    f.run("(entmake '((0 . \"LINE\") (8 . \"NOWA\") (10 0 0) (11 1 1)))");
    // A missing layer is created on the way, whereas the missing linetype in the loop above made
    // entmake fail.
    EXPECT_TRUE(f.drawing.layers().contains("NOWA"));
}

TEST(LispEntities, EntmakeWithoutAListDropsTheBlockOrPolylineUnderWay)
{
    LispFixture f;
    f.run("(entmake '((0 . \"BLOCK\") (2 . \"NIEDOKONCZONY\") (10 0.0 0.0 0.0) (70 . 0)))");
    // This line goes into the open block and has to vanish with it. If it reached the drawing, the
    // count of 1 at the end would be 2.
    f.run("(entmake '((0 . \"LINE\") (10 0 0) (11 1 1)))");
    EXPECT_EQ(f.run("(entmake)"), "nil");
    // ENDBLK succeeds only while a block is open, so nil shows that the bare entmake really ended
    // it.
    EXPECT_EQ(f.run("(entmake '((0 . \"ENDBLK\")))"), "nil") << "no block is under way";
    EXPECT_FALSE(f.drawing.block("NIEDOKONCZONY"));

    f.run("(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0)))");
    f.run("(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))");
    f.run("(entmake)");
    // With the polyline dropped, the line goes straight to model space instead of being taken for
    // part of an unfinished sequence.
    f.run("(entmake '((0 . \"LINE\") (10 0 0) (11 1 1)))");
    ASSERT_EQ(f.drawing.modelSpace().count(), 1) << "the line alone, in the drawing";
    EXPECT_EQ(f.drawing.modelSpace().at(0).kind(), EntityKind::Line);
}

TEST(LispEntities, EntnextWalksVerticesAndAttributesToTheirSeqend)
{
    LispFixture f;
    const Handle poly =
        f.drawing.add(Entity::polyline(EntityKind::Polyline2d, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    // The reference below names this block. It can stay empty, because the attribute is stored in
    // the reference, not in the block.
    f.drawing.addBlock("B");
    Entity insert = Entity::insert("B", {0, 0, 0});
    Entity attribute(EntityKind::Attribute);
    attribute.data<AttributeData>().tag = "NR";
    attribute.data<AttributeData>().text.height = 2.0;
    attribute.layer = "OPIS";
    insert.data<InsertData>().attributes.push_back(attribute);
    const Handle ins = f.drawing.add(insert);
    const Handle line = f.drawing.add(Entity::line({0, 0, 0}, {1, 1, 0}));
    // The loop puts each type at the front of l, hence the final reverse. The drawing keeps
    // vertices and attributes inside their owner, so entnext has to step into the owner, give a
    // SEQEND after the last part, and only then move on to the next entity.
    EXPECT_EQ(f.run("(setq e (entnext) l nil)"
                    "(while e (setq l (cons (cdr (assoc 0 (entget e))) l) e (entnext e)))"
                    "(reverse l)"),
              "(\"POLYLINE\" \"VERTEX\" \"VERTEX\" \"VERTEX\" \"SEQEND\" \"INSERT\" \"ATTRIB\" "
              "\"SEQEND\" \"LINE\")");
    // entlast gives the last main entity, here the line that was added last.
    EXPECT_EQ(f.run("(cdr (assoc 5 (entget (entlast))))"),
              QStringLiteral("\"%1\"").arg(handleText(line)));
    // entmod of an attribute and of a vertex changes them in their owner.
    EXPECT_EQ(f.run(QStringLiteral("(setq a (entget (entnext (handent \"%1\"))))"
                                   "(entmod (subst (cons 40 3.5) (assoc 40 a) a))"
                                   "(cdr (assoc 40 (entget (entnext (handent \"%1\")))))")
                        .arg(handleText(ins))),
              "3.5");
    EXPECT_EQ(
        f.drawing.entity(ins)->data<InsertData>().attributes[0].data<AttributeData>().text.height,
        3.5);
    f.run(QStringLiteral("(setq v (entget (entnext (handent \"%1\"))))"
                         "(entmod (subst '(10 5.0 6.0 0.0) (assoc 10 v) v))")
              .arg(handleText(poly)));
    EXPECT_EQ(f.drawing.entity(poly)->data<PolylineData>().vertices[0].point, (Point3{5, 6, 0}));
    EXPECT_EQ(
        f.run(QStringLiteral(
                  "(entmod (subst '(0 . \"CIRCLE\") '(0 . \"LINE\") (entget (handent \"%1\"))))")
                  .arg(handleText(line))),
        "nil")
        << "the type stays";
}

TEST(LispEntities, EditingProgramsOfTheBridge)
{
    LispFixture f;
    const Handle lw = f.drawing.add(
        Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    // The program substitutes values, not places: the coordinates are kept apart here.
    const Handle line = f.drawing.add(Entity::line({1, 2, 0}, {10, 0, 0}));
    // Runs the program with the same target point, 12.5 and -3, each time; only the entity and the
    // vertex number vary.
    auto move = [&](Handle h, int index) {
        return f.lisp.evaluate(lispFixture("movevertex.lsp", {{"handle", handleText(h)},
                                                              {"index", QString::number(index)},
                                                              {"x", "12.500000"},
                                                              {"y", "-3.000000"}}));
    };
    // Vertex numbers in the program count from 1, so index 2 changes v[1] while its neighbours
    // stay. For the line below, 1 is the start point.
    ASSERT_TRUE(move(lw, 2).ok);
    const auto& v = f.drawing.entity(lw)->data<PolylineData>().vertices;
    EXPECT_EQ(v[1].point, (Point3{12.5, -3, 0}));
    EXPECT_EQ(v[0].point, (Point3{0, 0, 0}));
    EXPECT_EQ(v[2].point, (Point3{10, 10, 0}));
    ASSERT_TRUE(move(line, 1).ok);
    EXPECT_EQ(f.drawing.entity(line)->data<LineData>().start, (Point3{12.5, -3, 0}));
    ASSERT_TRUE(move(line, 3).ok);
    EXPECT_EQ(f.drawing.entity(line)->data<LineData>().end, (Point3{10, 0, 0}))
        << "a line has no third vertex: nothing changes";

    Entity mline(EntityKind::MLine);
    mline.data<MLineData>().vertices = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
    const Handle ml = f.drawing.add(mline);
    ASSERT_TRUE(f.lisp.evaluate(lispFixture("closemline.lsp", {{"handle", handleText(ml)}})).ok);
    EXPECT_TRUE(f.drawing.entity(ml)->data<MLineData>().closed);

    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture("mlinescale.lsp",
                                          {{"handle", handleText(ml)}, {"scale", "0.500000"}}))
                    .ok);
    EXPECT_EQ(f.drawing.entity(ml)->data<MLineData>().scale, 0.5);
    // In the recorded text the arguments are joined by "|", an entity shows as its handle in angle
    // brackets, and an empty string, which stands for Enter, leaves an empty place. The double bar
    // is the Enter that ends the selection, the bar at the end the one that ends the command.
    EXPECT_EQ(f.host.commandTexts().last(),
              QStringLiteral("_CHANGE|<%1>||_P|_E|0|").arg(handleText(ml)));

    const Handle text = f.drawing.add(Entity::text("stary", {0, 0, 0}, 2.0));
    // The new text is pasted into a LISP string, so the caller has to escape its quotes
    // beforehand; the stored text holds them without backslashes.
    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture("settext.lsp", {{"handle", handleText(text)},
                                                          {"text", "nowy \\\"opis\\\""}}))
                    .ok);
    EXPECT_EQ(f.drawing.entity(text)->data<TextData>().text, "nowy \"opis\"");

    // The value is the printed form, so a string carries its quotes and an integer does not.
    struct Property
    {
        const char* code;
        const char* value;
    };
    Entity coloured = Entity::circle({0, 0, 0}, 1);
    coloured.color = 4;
    const Handle circle = addOn(f.drawing, coloured, "DROGI");
    for (const Property& p :
         {Property{"0", "\"CIRCLE\""}, Property{"8", "\"DROGI\""}, Property{"62", "4"}}) {
        ASSERT_TRUE(
            f.lisp
                .evaluate(lispFixture(
                    "entityproperty.lsp",
                    {{"variable", "$USERSI1"}, {"code", p.code}, {"handle", handleText(circle)}}))
                .ok);
        // The program leaves its result in the LISP variable whose name it was given, and the next
        // run reads it from there.
        EXPECT_EQ(f.run("$USERSI1"), p.value) << p.code;
    }
    f.lisp.evaluate(
        lispFixture("entityproperty.lsp",
                    {{"variable", "$USERSI1"}, {"code", "62"}, {"handle", handleText(line)}}));
    EXPECT_EQ(f.run("$USERSI1"), "nil") << "a colour by layer has no group 62";
}

TEST(LispEntities, HandlesTablesAndDeletion)
{
    LispFixture f;
    const Handle line = f.drawing.add(Entity::line({0, 0, 0}, {1, 0, 0}));
    const QString h = handleText(line);
    EXPECT_EQ(f.run("(handent \"FFFF\")"), "nil");
    // The handle is found in lower case too, although handleText gave it as h.
    EXPECT_EQ(f.run(QStringLiteral("(= (type (handent \"%1\")) 'ENAME)").arg(h.toLower())), "T");
    // The run's value is that of its last expression, so the nil comes from entget on the deleted
    // entity.
    EXPECT_EQ(f.run(QStringLiteral("(entdel (handent \"%1\")) (entget (handent \"%1\"))").arg(h)),
              "nil");
    EXPECT_FALSE(f.drawing.entity(line));
    f.run(QStringLiteral("(entdel (handent \"%1\"))").arg(h));
    EXPECT_TRUE(f.drawing.entity(line)) << "entdel of a deleted entity brings it back";
    EXPECT_EQ(f.run("(entget 5)"), "error: błędny typ argumentu: lentityp: 5");

    Layer roads;
    roads.name = "DROGI";
    roads.color = 3;
    f.drawing.addLayer(roads);
    // The layer was added as DROGI and is found as drogi: table names are compared without regard
    // to case.
    EXPECT_EQ(f.run("(cdr (assoc 62 (tblsearch \"LAYER\" \"drogi\")))"), "3");
    EXPECT_EQ(f.run("(tblsearch \"LAYER\" \"BRAK\")"), "nil");
    // A true second argument makes tblnext start again from the first record. (null l) is true
    // only while l is still empty, that is on the first pass; without that condition the loop
    // would keep returning layer 0 and not end.
    EXPECT_EQ(f.run("(setq l nil) (while (setq r (tblnext \"LAYER\" (null l)))"
                    "(setq l (cons (cdr (assoc 2 r)) l))) (reverse l)"),
              "(\"0\" \"DROGI\")");
    EXPECT_EQ(f.run("(regapp \"OVRA\")"), "\"OVRA\"");
    EXPECT_EQ(f.run("(regapp \"ovra\")"), "nil") << "registered already";
    EXPECT_EQ(f.run("(cdr (assoc 2 (tblsearch \"APPID\" \"OVRA\")))"), "\"OVRA\"");
    EXPECT_EQ(f.run("(setvar \"NOSUCH\" 1)"), "error: odrzucono ustawienie zmiennej: \"NOSUCH\" 1");
    // A value of the wrong type names the check of the variable's own type.
    EXPECT_EQ(f.run("(setvar \"CECOLOR\" 5)"), "error: błędny typ argumentu: stringp: 5");
    EXPECT_EQ(f.run("(setvar \"OSMODE\" \"a\")"), "error: błędny typ argumentu: fixnump: \"a\"");
    EXPECT_EQ(f.run("(setvar \"OSMODE\" 1.5)"), "error: błędny typ argumentu: fixnump: 1.5");
    EXPECT_EQ(f.run("(setvar \"ANGBASE\" \"0\")"), "error: błędny typ argumentu: numberp: \"0\"");
    EXPECT_EQ(f.run("(setvar \"INSBASE\" 1)"), "error: błędny typ argumentu: point: 1");
    EXPECT_EQ(f.run("(setvar \"CLAYER\" 'a)"), "error: błędny typ argumentu: stringp: A");
    EXPECT_EQ(f.run("(setvar \"CECOLOR\" \"1\") (getvar \"CECOLOR\")"), "\"1\"");
    // The line, brought back by the second entdel, is the only entity, so the extents end at its
    // end point.
    EXPECT_EQ(f.run("(getvar \"EXTMAX\")"), "(1.0 0.0 0.0)");
}

TEST(LispEntities, CommandHandsItsArgumentsToTheCommandProcessor)
{
    LispFixture f;
    const Handle line = f.drawing.add(Entity::line({0, 0, 0}, {10, 0, 0}));
    const QString h = handleText(line);
    // Queued before the run, because entsel takes its answer from there while the program is
    // executing.
    f.user.pick(line, {5, 0, 0});
    f.run(
        QStringLiteral(
            "(command \"_MOVE\" (handent \"%1\") \"\" \"0.0,0.0,0.0\" '(1 2))"
            "(command \"_.change\" (ssadd (handent \"%1\")) \"\" \"_P\" \"_C\" 5 \"_LW\" 0.35 \"\")"
            "(command \"_ROTATE\" (entsel) pause nil)"
            "(command)")
            .arg(h));
    // One text for each call of command. The list (1 2) becomes a point with a zero third
    // coordinate, pause shows as a backslash, nil leaves no entry, and command without arguments
    // gives an empty text.
    EXPECT_EQ(f.host.commandTexts(),
              (QStringList{QStringLiteral("_MOVE|<%1>||0.0,0.0,0.0|1,2,0").arg(h),
                           QStringLiteral("_.change|<%1>||_P|_C|5|_LW|0.35|").arg(h),
                           QStringLiteral("_ROTATE|<%1>|\\").arg(h), QString()}));
    // Third command, second argument: the entity chosen by entsel.
    EXPECT_TRUE(f.host.commands[2][1].hasPoint) << "entsel's pick point goes with the entity";
    f.host.hasCommandProcessor = false;
    EXPECT_EQ(f.run("(command \"_LINE\")"), "error: brak procesora poleceń");
    // There is still no command processor at this point, yet the error names the argument, so the
    // arguments are checked before the processor is asked for.
    EXPECT_EQ(f.run("(command \"_LINE\" car)"),
              "error: błędny typ argumentu: command: #<SUBR CAR>");
}

TEST(LispEntities, CommandFormsOfTheBridgeGiveEntitiesAndSelections)
{
    LispFixture f;
    const Handle a = f.drawing.add(Entity::line({0, 0, 0}, {1, 0, 0}));
    const Handle b = f.drawing.add(Entity::line({0, 1, 0}, {1, 1, 0}));
    Entity mline(EntityKind::MLine);
    mline.data<MLineData>().vertices = {{0, 0, 0}, {5, 0, 0}};
    const Handle ml = f.drawing.add(mline);
    const Handle text = f.drawing.add(Entity::text("t", {0, 0, 0}, 2.0));
    // The selection set built by the adds lines is recorded as one argument, with its handles
    // separated by a space.
    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture(
                        "groupcommand.lsp",
                        {{"adds", adds({a, b})}, {"name", "*"}, {"description", "Skarpa"}}))
                    .ok);
    ASSERT_TRUE(
        f.lisp
            .evaluate(lispFixture("insertvertex.lsp", {{"handle", handleText(ml)},
                                                       {"first", "0.000000,0.000000,0.000000"},
                                                       {"point", "2.000000,1.000000,0.000000"}}))
            .ok);
    // This program and the next one get no handle and have to find their entity themselves; the
    // drawing holds exactly one text and one multiline.
    ASSERT_TRUE(f.lisp.evaluate(lispFixture("textblock.lsp", {{"name", "temptxt42"}})).ok);
    ASSERT_TRUE(f.lisp.evaluate(lispFixture("mlinelinetype.lsp")).ok);
    EXPECT_EQ(f.host.commandTexts(),
              (QStringList{
                  QStringLiteral("_-group|_C|*|Skarpa|<%1 %2>|").arg(handleText(a), handleText(b)),
                  QStringLiteral("_pedit|<%1>|_E|_I|0.000000,0.000000,0.000000|_P|_M|"
                                 "2.000000,1.000000,0.000000|_X|")
                      .arg(handleText(ml)),
                  QStringLiteral("_-Block|temptxt42|0,0,0|<%1>|").arg(handleText(text)),
                  QStringLiteral("_.change|<%1>||_P|_LT|CONTINUOUS|").arg(handleText(ml))}));
    // The programs above leave no selection set behind in the global ss, which the step below
    // fills itself.
    EXPECT_EQ(f.run("ss"), "nil");

    // The height factor runs on a selection the person (or the typed rest of the command line)
    // made: "_ALL", then Enter.
    f.user.type("_ALL").enter();
    // The filter takes text objects on layer 0, so of all that "_ALL" offers only the text
    // remains. The set has to be in ss, because the program below gets nothing but the factor. The
    // height then becomes 2.0 * 1.5 = 3.0.
    f.run("(setq ss (ssget '((100 . \"*Text\")(8 . \"0\"))))");
    ASSERT_TRUE(f.lisp.evaluate(lispFixture("textheights.lsp", {{"factor", "1.5000"}})).ok);
    EXPECT_EQ(f.drawing.entity(text)->data<TextData>().height, 3.0);
}
