/*
 * Checks entity selection by filter and the conversion programs that work on a selection. Most
 * tests start from one drawing whose entities have names, so an expected set reads as a list of
 * names. The Lisp variable ss carries the selection: a program or an ssget call sets it,
 * selected() turns it into names, and a conversion program run afterwards changes what it holds.
 * The selecting step therefore has to come before the converting one, in the same fixture.
 */
#include "lisptesthost.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace cadhost;

namespace {

// A drawing with texts, lines, blocks and curves on two layers, each entity named.
struct ConversionDrawing : LispFixture
{
    // Read in both directions: a test looks up a handle by name, and selected() finds the name for
    // a handle. Names must be unique, since a second insert under the same name would replace the
    // first handle.
    QMap<QString, Handle> named;

    // The order of the add calls is part of what the tests expect, because selections are compared
    // in drawing order and the "_L" check relies on the hatch being last. Layers, linetypes,
    // blocks and the application name are registered before the entities that refer to them.
    ConversionDrawing()
    {
        Layer old;
        old.name = "STARA";
        drawing.addLayer(old);
        Linetype dashed;
        dashed.name = "DASHED";
        drawing.addLinetype(dashed);
        drawing.addBlock("DRZEWO");
        drawing.addBlock("KRZEW");
        drawing.registerApplication("OVRA");

        add("text", Entity::text("1", {0, 0, 0}, 2.0), "STARA");
        add("mtext", Entity::mtext("2", {0, 5, 0}, 2.0), "STARA");
        add("smalltext", Entity::text("3", {0, 10, 0}, 1.0), "STARA");
        add("othertext", Entity::text("4", {0, 15, 0}, 2.0), "0");
        Entity red = Entity::line({0, 0, 0}, {5, 0, 0});
        // The one entity with a colour of its own. The others keep the default, which the filter
        // (62 . 256), colour by layer, matches.
        red.color = 1;
        add("redline", red, "STARA");
        Entity thick = Entity::line({0, 1, 0}, {5, 1, 0});
        // Weight, linetype and extended data are set on this line alone, so a filter on 370, 6 or
        // -3 can single it out.
        thick.lineweight = 35;
        thick.linetype = "DASHED";
        thick.setXData("OVRA", {{1000, QStringLiteral("kod=X")}});
        add("thickline", thick, "STARA");
        add("lwpolyline",
            Entity::polyline(EntityKind::LwPolyline, {{0, 2, 0}, {5, 2, 0}, {5, 7, 0}}), "STARA");
        add("tree", Entity::insert("DRZEWO", {20, 20, 0}), "STARA");
        add("bush", Entity::insert("KRZEW", {25, 20, 0}), "STARA");
        add("circle", Entity::circle({30, 30, 0}, 1.0), "STARA");
        Entity ellipse(EntityKind::Ellipse);
        // Only the centre is set. The default axis ratio stays and is what a filter on group 40
        // with 1.0 later matches.
        ellipse.data<EllipseData>().centre = {35, 30, 0};
        add("ellipse", ellipse, "STARA");
        Entity hatch(EntityKind::Hatch);
        hatch.data<HatchData>().loops.push_back({{{{40, 40, 0}}, {{41, 40, 0}}, {{41, 41, 0}}}});
        add("hatch", hatch, "STARA");
    }

    void add(const QString& name, Entity e, const QString& layer)
    {
        e.layer = layer;
        // The handle is known only once the drawing has taken the entity, so the layer is set
        // before and the name recorded after.
        named.insert(name, drawing.add(std::move(e)));
    }

    // The names of the entities in ss, in order; "nil" when ss is nil.
    QString selected()
    {
        QStringList names;
        // cons puts each handle at the front of l, so the list is reversed to give back the order
        // of the set. When ss is nil the loop is skipped and l stays nil. The expression
        // overwrites the Lisp variables l and i.
        const QString handles =
            run("(setq l nil i 0)"
                "(if ss (repeat (sslength ss)"
                "(setq l (cons (cdr (assoc 5 (entget (ssname ss i)))) l) i (1+ i))))"
                "(vl-princ-to-string (reverse l))");
        if (handles == "\"nil\"") {
            return QStringLiteral("nil");
        }
        // Cuts the quote and bracket at both ends. For "(2A 2B)" with its quotes, nine characters,
        // it takes five from index 2 and leaves 2A 2B.
        QString inner = handles.mid(2, handles.size() - 4);
        for (const QString& h : inner.split(' ', Qt::SkipEmptyParts)) {
            // A handle without a name appears as its own text, so an unexpected entity shows up in
            // the failure message instead of vanishing.
            names << named.key(parseHandle(h).value_or(0), h);
        }
        return names.join(' ');
    }
};

} // namespace

TEST(LispSelection, ConversionSelectionsWithTheirFilters)
{
    struct Case
    {
        const char* fixture;
        QMap<QString, QString> values;
        const char* selected;
    };
    // With layer STARA, colour 256 and height 2.0, text and mtext remain: smalltext is 1.0 high
    // and othertext lies on layer 0. The second program adds linear entities without the height
    // test, so thickline and lwpolyline join while redline fails on its colour. It also shows that
    // "stara" matches STARA. A comma in a value separates alternatives, so "ByLayer,JakWarstwa"
    // leaves out only the dashed line.
    const Case cases[] = {
        {"convertselecttext.lsp",
         {{"filter", "(8 . \"STARA\")(62 . 256)"}, {"textfilter", "(40 . 2.0)"}},
         "text mtext"},
        {"convertselecttextlines.lsp",
         {{"filter", "(8 . \"stara\")(62 . 256)"}, {"textfilter", "(40 . 2.0)"}},
         "text mtext thickline lwpolyline"},
        {"convertselectsymbol.lsp", {{"filter", "(2 . \"DRZEWO\")"}, {"textfilter", ""}}, "tree"},
        {"convertselectkind.lsp", {{"kind", "ELLIPSE"}, {"filter", ""}}, "ellipse"},
        {"convertselectkind.lsp", {{"kind", "CIRCLE"}, {"filter", "(8 . \"STARA\")"}}, "circle"},
        {"convertselectlinear.lsp", {{"filter", "(62 . 1)"}}, "redline"},
        {"convertselectline.lsp", {{"filter", "(370 . 35)(6 . \"DASHED\")"}}, "thickline"},
        {"convertselectline.lsp",
         {{"filter", "(6 . \"ByLayer,JakWarstwa\")"}},
         "redline lwpolyline"},
        {"convertselectother.lsp",
         {{"marker", "(100 . \"*Hatch\")"}, {"filter", ""}, {"textfilter", ""}},
         "hatch"},
        {"convertselectother.lsp",
         {{"marker", "(100 . \"*Shape\")"}, {"filter", ""}, {"textfilter", ""}},
         "nil"},
        {"convertselectother.lsp",
         {{"marker", ""}, {"filter", ""}, {"textfilter", "(40 . 1.0)"}},
         "smalltext circle ellipse"}, // 40 is also a radius and a ratio
    };
    for (const Case& c : cases) {
        ConversionDrawing f;
        ASSERT_TRUE(f.lisp.evaluate(lispFixture(c.fixture, c.values)).ok) << c.fixture;
        // QMap sorts its keys, and "filter" sorts first in all these cases, so first() prints the
        // filter.
        EXPECT_EQ(f.selected(), c.selected) << c.fixture << " " << c.values.first().toStdString();
    }
    ConversionDrawing f;
    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture("convertselectother.lsp",
                                          {{"marker", ""}, {"filter", ""}, {"textfilter", ""}}))
                    .ok);
    // Compares counts only: twelve names against the twelve entities added by the constructor.
    EXPECT_EQ(f.selected().split(' ').size(), f.named.size()) << "an empty filter takes everything";
}

TEST(LispSelection, FilterOperators)
{
    struct Case
    {
        const char* filter;
        const char* selected;
    };
    // A relational operator applies to the one group after it. XOR drops othertext, which is both
    // a TEXT and on layer 0. In ">,>,*" each coordinate has its own test, and the tree at x 20
    // fails because 20 is not greater than 20. The "&" test finds redline, as 1 and 1 share a bit,
    // while 256 and 1 share none. The "*" operator accepts any value, so colour 0 does not keep
    // the two lines out.
    const Case cases[] = {
        {"(-4 . \"<NOT\") (0 . \"*TEXT,LINE,LWPOLYLINE,INSERT\") (-4 . \"NOT>\")",
         "circle ellipse hatch"},
        {"(-4 . \"<XOR\") (0 . \"TEXT\") (8 . \"0\") (-4 . \"XOR>\")", "text smalltext"},
        {"(0 . \"TEXT\") (-4 . \"<\") (40 . 1.5)", "smalltext"},
        {"(0 . \"TEXT\") (-4 . \">=\") (40 . 2)", "text othertext"},
        {"(0 . \"*TEXT\") (-4 . \"!=\") (8 . \"STARA\")", "othertext"},
        {"(-4 . \">,>,*\") (10 20.0 10.0 0.0)", "bush circle ellipse hatch"},
        {"(-4 . \"<OR\") (-4 . \"<AND\") (0 . \"INSERT\") (2 . \"K*\") (-4 . \"AND>\")"
         " (-4 . \"&\") (62 . 1) (-4 . \"OR>\")",
         "redline bush"},
        {"(-3 (\"OVRA\"))", "thickline"},
        {"(0 . \"LINE\") (-4 . \"*\") (62 . 0)", "redline thickline"},
    };
    for (const Case& c : cases) {
        ConversionDrawing f;
        // The filter is quoted, so Lisp takes it as data. Asking for the type makes an empty
        // result stop the case here, as it would give nil and not PICKSET.
        ASSERT_EQ(f.run(QStringLiteral("(type (setq ss (ssget \"_X\" '(%1))))").arg(c.filter)),
                  "PICKSET")
            << c.filter;
        EXPECT_EQ(f.selected(), c.selected) << c.filter;
    }
    // An unclosed group, a close without an opening, an XOR with a single operand, an unknown
    // operator and an item that is no pair must each raise an error. A plain nil would look like a
    // filter that matched nothing.
    for (const char* malformed :
         {"(-4 . \"<OR\") (0 . \"LINE\")", "(0 . \"LINE\") (-4 . \"OR>\")",
          "(-4 . \"<XOR\") (0 . \"LINE\") (-4 . \"XOR>\")", "(-4 . \"~\") (0 . \"LINE\")", "5"}) {
        ConversionDrawing f;
        EXPECT_TRUE(
            f.run(QStringLiteral("(ssget \"_X\" '(%1))").arg(malformed)).startsWith("error: "))
            << malformed;
    }
}

// The whole drawing is tested entity by entity where it stands, reading only the groups the
// filter names; the previous selection of every entity tests each entity's whole list by its
// handle: the two agree.
TEST(LispSelection, WholeDrawingAndPreviousSelectionTakeTheSameByAnyFilter)
{
    const char* filters[] = {
        "(0 . \"LINE\") (8 . \"STARA\")",
        "(62 . 256)",
        "(-4 . \"<OR\") (6 . \"BYLAYER\") (370 . 35) (-4 . \"OR>\")",
        "(-4 . \"<NOT\") (48 . 2.0) (-4 . \"NOT>\") (-4 . \"<NOT\") (60 . 1) (-4 . \"NOT>\")",
        "(-4 . \"<OR\") (0 . \"TEXT\") (40 . 1.0) (-4 . \"OR>\")", // 40 is no head group
        "(100 . \"AcDbEntity\") (62 . 1)",
        "(-3 (\"OVRA\")) (8 . \"stara\")",
    };
    for (const char* filter : filters) {
        ConversionDrawing f;
        f.run(QStringLiteral("(setq ss (ssget \"_X\" '(%1)))").arg(filter));
        const QString whole = f.selected();
        // Makes all entities the previous selection for "_P" to filter. It has to come after the
        // first filtered call, whose smaller result would otherwise be the previous selection and
        // make the comparison pass trivially.
        f.run("(ssget \"_X\")");
        f.run(QStringLiteral("(setq ss (ssget \"_P\" '(%1)))").arg(filter));
        EXPECT_EQ(whole, f.selected()) << filter;
        // Two empty results would agree as well, so each filter must take something.
        EXPECT_NE(whole, "nil") << filter;
    }
    ConversionDrawing f;
    // run returns the printed form, so the handle arrives with its quotes and can go into the
    // filter below as a string.
    const QString handle = f.run(QStringLiteral("(cdr (assoc 5 (entget (handent \"%1\"))))")
                                     .arg(handleText(f.named["circle"])));
    f.run(QStringLiteral("(setq ss (ssget \"_X\" '((5 . %1))))").arg(handle));
    EXPECT_EQ(f.selected(), "circle") << "by handle";
}

TEST(LispSelection, SelectionModesAndSets)
{
    ConversionDrawing f;
    // A window takes what lies wholly inside. The lines at y 0 and 1 fit under the upper edge at
    // 1.5. The text at the origin is 2.0 high and reaches above it, and the polyline starts at y
    // 2.
    EXPECT_EQ(f.run("(setq ss (ssget \"_W\" '(-0.5 -0.5) '(6 1.5)))") == "nil", false);
    EXPECT_EQ(f.selected(), "redline thickline");
    EXPECT_EQ(f.run("(setq ss (ssget \"_L\"))") == "nil", false);
    EXPECT_EQ(f.selected(), "hatch");
    f.run("(setq ss (ssget \"_P\"))");
    EXPECT_EQ(f.selected(), "hatch") << "the previous selection";
    // Picks one by one, Enter ends; a filter given to the person's selection applies.
    f.user.pick(f.named["circle"], {30, 30, 0}).pick(f.named["text"], {0, 0, 0}).enter();
    f.run("(setq ss (ssget '((0 . \"CIRCLE\"))))");
    EXPECT_EQ(f.selected(), "circle");
    // Typed "_ALL" as the command line would give it, then Enter.
    f.user.type("_ALL").enter();
    f.run("(setq ss (ssget '((100 . \"*Text\")(8 . \"STARA\"))))");
    EXPECT_EQ(f.selected(), "text mtext smalltext");
    f.user.escape();
    EXPECT_EQ(f.run("(ssget)"), "error: Funkcja anulowana");
    EXPECT_EQ(f.run("(ssget \"_X\" '((0 . \"NOSUCH\")))"), "nil") << "an empty selection is nil";

    // An empty set made by ssadd is a real set of length 0, unlike the nil that ssget gives for no
    // match.
    EXPECT_EQ(f.run("(setq s (ssadd)) (sslength s)"), "0");
    // Adding an entity that is already in the set leaves the length at 1.
    EXPECT_EQ(f.run("(ssadd (entlast) s) (ssadd (entlast) s) (sslength s)"), "1");
    EXPECT_EQ(f.run("(eq (ssmemb (entlast) s) nil)"), "nil");
    // ssdel changes the set in place, so s needs no new assignment. After that, index 0 gives nil,
    // and so does removing an entity that is no longer a member.
    EXPECT_EQ(f.run("(ssdel (entlast) s) (list (sslength s) (ssname s 0) (ssdel (entlast) s))"),
              "(0 nil nil)");
}

TEST(LispSelection, ConversionProgramsChangeTheSelection)
{
    ConversionDrawing f;
    // Text heights: the selected texts get the active height.
    f.lisp.evaluate(
        lispFixture("convertselecttext.lsp", {{"filter", "(8 . \"STARA\")"}, {"textfilter", ""}}));
    ASSERT_TRUE(f.lisp.evaluate(lispFixture("converttextheight.lsp", {{"height", "3.500000"}})).ok);
    EXPECT_EQ(f.drawing.entity(f.named["text"])->data<TextData>().height, 3.5);
    EXPECT_EQ(f.drawing.entity(f.named["smalltext"])->data<TextData>().height, 3.5);
    EXPECT_EQ(f.drawing.entity(f.named["mtext"])->data<MTextData>().height, 3.5);
    EXPECT_EQ(f.drawing.entity(f.named["othertext"])->data<TextData>().height, 2.0);

    // Symbols: the references go to the target block with the scale.
    f.lisp.evaluate(lispFixture("convertselectsymbol.lsp", {{"filter", ""}, {"textfilter", ""}}));
    ASSERT_TRUE(
        f.lisp
            .evaluate(lispFixture("convertblock.lsp", {{"block", "KRZEW"}, {"scale", "2.000000"}}))
            .ok);
    const auto& tree = f.drawing.entity(f.named["tree"])->data<InsertData>();
    EXPECT_EQ(tree.block, "KRZEW");
    EXPECT_EQ(tree.scaleX, 2.0);
    EXPECT_EQ(tree.scaleY, 2.0);
    // The scale goes to x and y only, and z keeps 1.0.
    EXPECT_EQ(tree.scaleZ, 1.0);

    // The last text hands the selection to the change command and clears ss.
    f.lisp.evaluate(lispFixture("convertselectline.lsp", {{"filter", "(62 . 1)"}}));
    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture("convertfinaltext.lsp", {{"layer", "NOWA"},
                                                                   {"linetype", "CONTINUOUS"},
                                                                   {"color", "\"_BYLAYER\""},
                                                                   {"weight", "0.35"},
                                                                   {"sourcelayer", "NIC"},
                                                                   {"height", "3.500000"}}))
                    .ok);
    // The parts of a command are joined with a bar. The empty part after the selection is the
    // Enter that closes object selection, and the empty one at the end finishes the command.
    EXPECT_EQ(f.host.commandTexts(),
              QStringList{
                  QStringLiteral("_.change|<%1>||_P|_LA|NOWA|_LT|CONTINUOUS|_C|_BYLAYER|_LW|0.35|")
                      .arg(handleText(f.named["redline"]))});
}

TEST(LispSelection, ConversionSetsTheHeightOfAttributesOnTheSourceLayer)
{
    LispFixture f;
    f.drawing.addBlock("SLUP");
    auto attribute = [](const char* layer, double height) {
        Entity a(EntityKind::Attribute);
        a.layer = layer;
        a.data<AttributeData>().tag = "NR";
        a.data<AttributeData>().text.height = height;
        return a;
    };
    // One attribute lies on the source layer and one does not, so the program has to decide for
    // each attribute and not for the whole block reference.
    Entity first = Entity::insert("SLUP", {0, 0, 0});
    first.data<InsertData>().attributes = {attribute("STARA", 1.0), attribute("INNA", 1.0)};
    const Handle a = f.drawing.add(first);
    // A reference without attributes stands between the two that have them, so the program must
    // pass over it and still reach the second.
    const Handle plain = f.drawing.add(Entity::insert("SLUP", {5, 0, 0}));
    Entity second = Entity::insert("SLUP", {9, 0, 0});
    second.data<InsertData>().attributes = {attribute("STARA", 2.0)};
    const Handle b = f.drawing.add(second);
    f.drawing.add(Entity::text("po", {0, 0, 0}, 1.0)); // so that entnext after the last goes on
    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture("convertfinaltext.lsp", {{"layer", "NOWA"},
                                                                   {"linetype", "CONTINUOUS"},
                                                                   {"color", "3"},
                                                                   {"weight", "\"_BYLAYER\""},
                                                                   {"sourcelayer", "STARA"},
                                                                   {"height", "3.500000"}}))
                    .ok);
    // Looks the entity up by handle on each call, so it reads the height as it stands after the
    // program has run.
    auto height = [&](Handle h, int i) {
        return f.drawing.entity(h)
            ->data<InsertData>()
            .attributes[i]
            .data<AttributeData>()
            .text.height;
    };
    EXPECT_EQ(height(a, 0), 3.5);
    EXPECT_EQ(height(a, 1), 1.0) << "another layer";
    EXPECT_EQ(height(b, 0), 3.5);
    EXPECT_TRUE(f.drawing.entity(plain));
    EXPECT_TRUE(f.host.commands.empty()) << "ss was nil: no change command";
}
