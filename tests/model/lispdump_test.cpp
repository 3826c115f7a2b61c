/*
 * Feeds small hand-written dumps of DXF group codes and printed values to the reader and checks
 * the model that comes out. readPairs turns a flat list of alternating codes and values into
 * lines, and entity opens each record with its -1 and 0 groups, so a test lists only the groups it
 * is about and adds several records together into one drawing. Entities are then fetched by index
 * and cast to the exact class expected, so the order of the records matters.
 */
#include "model/dumplines.h"
#include "model/lispdump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

std::unique_ptr<CmEntities> readPairs(const QStringList& pairs)
{
    // Each code and each value takes a line of its own, so the list needs an even number of items
    // to form whole groups. The last line is ended like the others.
    DumpLines lines;
    lines.SetText(pairs.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return ReadLispDumpLines(lines);
}

// Every record gets the same entity name, so a test can't use it to tell entities apart; the
// handle comes from group 5.
QStringList entity(const QString& type, const QStringList& groups)
{
    return QStringList{QStringLiteral("-1"), QStringLiteral("<Entity name: 7ff6a1b0>"),
                       QStringLiteral("0"), type}
           + groups;
}

} // namespace

TEST(LispDump, ReadsALineWithItsProperties)
{
    // Groups 10 and 11 hold whole printed points, brackets included. A LINE is expected as a
    // polyline of two vertices, not as a class of its own.
    const auto model = readPairs(entity(QStringLiteral("LINE"),
                                        {"5", "2F", "8", "DROGI", "62", "3", "10",
                                         "(10.000000 20.000000 0.000000)", "11",
                                         "(15.000000 20.000000 0.000000)"}));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Count(), 1);
    const auto* line = ExactlyAs<CmPolylineEntity>(model->GetEntity(0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Vertices, (TPointList{{10, 20, 0}, {15, 20, 0}}));
    EXPECT_EQ(line->Layer, "DROGI");
    EXPECT_EQ(line->Color, 3);
    EXPECT_EQ(line->Handle, "2F");
    EXPECT_EQ(line->LineStyle, "BYLAYER"); // no group 6
}

// The circle has neither group 62 nor group 6, the arc has both. Its colour 0 is a value in its
// own right (by block) and must not be taken for a missing one, which gives 256.
TEST(LispDump, MissingColourAndLineTypeAreByLayer)
{
    const auto model = readPairs(entity("CIRCLE", {"8", "0", "10", "(1.0 2.0 0.0)", "40", "2.5"})
                                 + entity("ARC", {"6", "DASHED", "62", "0", "10", "(0 0 0)", "40",
                                                  "1", "50", "0", "51", "1"}));
    ASSERT_TRUE(model);
    const auto* circle = ExactlyAs<CmCircleEntity>(model->GetEntity(0));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->Color, 256);
    EXPECT_EQ(circle->LineStyle, "BYLAYER");
    EXPECT_EQ(circle->radius, 2.5);
    const auto* arc = ExactlyAs<CmArcEntity>(model->GetEntity(1));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->Color, 0);
    EXPECT_EQ(arc->LineStyle, "DASHED");
}

// The strings of an application's list are joined with nothing between them, so a value split in
// mid-word comes back whole: "NR=12;OP" and "IS=a" give "NR=12;OPIS=a". The application's name
// matches in any case, and its list may stand before or after another one.
TEST(LispDump, ExtendedDataOfEachApplicationStaysApart)
{
    // In the MSG40 list the 1002 braces enclose a name and its value, and the "=" and ";" have to
    // be added: {NR 12}{OP a} becomes NR=12;OP=a. Brackets inside a value, as in "dom (nowy)", do
    // not end the list.
    const struct
    {
        const char* printed;
        const char* attributes;
    } cases[] = {
        {"((OVRA (1000 . NR=12;OP) (1000 . IS=a)))", "NR=12;OPIS=a"},
        {"((ovra (1000 . NR=1;H=) (1005 . 2F)))", "NR=1;H=2F"},
        {"((ACAD (1000 . x) (1070 . 5)) (OVRA (1000 . NR=1)))", "NR=1"},
        {"((OVRA (1000 . NR=1)) (ACAD (1000 . x) (1070 . 5)))", "NR=1"},
        {"((OVRA (1000 . OPIS=dom (nowy)) (1000 . ;X=1)) (ACAD (1000 . y)))", "OPIS=dom (nowy);X=1"},
        {"((MSG40 (1002 . {) (1000 . NR) (1000 . 12) (1002 . }) (1002 . {) (1000 . OP) (1000 . a) (1002 . })))",
         "NR=12;OP=a"},
        {"((ACAD (1000 . NR=5)))", ""},
        {"garbage", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(LispDumpXDataString(QString::fromUtf8(c.printed)), QString::fromUtf8(c.attributes));
    }
    const auto model = readPairs(entity("POINT", {"10", "(1 2 3)", "-3", "((OVRA (1000 . NR=7)) (X (1000 . q)))"}));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetEntity(0)->XDataString, "NR=7");
}

// In an LWPOLYLINE each 42 belongs to the vertex just before it, and a vertex without one has
// bulge 0, so 0.0, 0.5 and nothing give {0, 0.5, 0}. One non-zero bulge makes the entity a
// polyarc; with all of them zero it becomes a plain polyline.
TEST(LispDump, PolylinesKeepBulgesOrBecomeStraight)
{
    const auto model = readPairs(
        entity("LWPOLYLINE", {"70", "1", "38", "4.5", "10", "(0.0 0.0)", "42", "0.0", "10",
                              "(1.0 0.0)", "42", "0.5", "10", "(1.0 1.0)"})
        + entity("LWPOLYLINE", {"10", "(0 0)", "42", "0.0", "10", "(5 0)", "42", "0"})
        + entity("POLYLINE", {"70", "0", "10", "(0.0 0.0 0.0)"})
        + entity("VERTEX", {"10", "(3 4 1)", "42", "1.0"}) + entity("VERTEX", {"10", "(6 8 2)"})
        + entity("SEQEND", {"8", "0"}));
    ASSERT_TRUE(model);
    // Six records make three entities: the VERTEX and SEQEND records belong to the POLYLINE before
    // them.
    ASSERT_EQ(model->Count(), 3);
    const auto* arcs = ExactlyAs<CmPolyarcEntity>(model->GetEntity(0));
    ASSERT_TRUE(arcs);
    EXPECT_TRUE(arcs->Closed);
    EXPECT_EQ(arcs->Bulges, (std::vector<double>{0, 0.5, 0}));
    EXPECT_EQ(arcs->Vertices.GetZ(2), 4.5); // the elevation
    const auto* straight = ExactlyAs<CmPolylineEntity>(model->GetEntity(1));
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->Vertices.Count(), 2);
    const auto* old = ExactlyAs<CmPolyarcEntity>(model->GetEntity(2));
    ASSERT_TRUE(old);
    // The header's own group 10 is not a vertex; only the two VERTEX points count, each with its
    // own z.
    EXPECT_EQ(old->Vertices, (TPointList{{3, 4, 1}, {6, 8, 2}}));
    EXPECT_EQ(old->Bulges, (std::vector<double>{1.0, 0}));
}

TEST(LispDump, TextsGetTheirJustificationRotationAndWholeText)
{
    const auto model = readPairs(
        entity("TEXT", {"1", "%%uNR 12", "10", "(1 1 0)", "11", "(5 6 0)", "40", "2.0", "41", "0.8",
                        "50", "0.5", "72", "1", "73", "2"})
        + entity("TEXT", {"1", "a", "10", "(1 1 0)", "11", "(0 0 0)", "72", "4"})
        + entity("INSERT", {"2", "DRZEWO", "10", "(100 200 0)", "41", "2.0", "50", "0", "66", "1"})
        + entity("ATTRIB", {"1", "12", "2", "NR", "10", "(1 2 0)", "72", "2", "74", "1"})
        + entity("MTEXT", {"10", "(7 8 0)", "11", "(1 0 0)", "71", "5", "90", "1", "3",
                           QString(249, u'a') + u' ', "3", QString(250, u'b'), "1", " koniec"}));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Count(), 4);
    const auto* text = ExactlyAs<CmTextEntity>(model->GetEntity(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text, "NR 12");
    // A justified text stands at its alignment point, group 11, and not at group 10.
    EXPECT_EQ(text->x, 5);
    EXPECT_EQ(text->y, 6);
    // Centre with middle (72 = 1, 73 = 2), 72 = 4 alone and an MTEXT's 71 = 5 all mean the middle
    // of the text, so each must give 30.
    EXPECT_EQ(text->alignment, 30);
    // The dump's angles run counter-clockwise and the model's text rotation clockwise, hence the
    // full turn less 0.5.
    EXPECT_DOUBLE_EQ(text->rotation, 2 * Pi - 0.5);
    // The height 2.0 times the width factor 0.8 from group 41.
    EXPECT_DOUBLE_EQ(text->FontWidith, 1.6);
    const auto* second = ExactlyAs<CmTextEntity>(model->GetEntity(1));
    EXPECT_EQ(second->x, 1); // the alignment point at 0,0 does not count
    EXPECT_EQ(second->alignment, 30);
    const auto* symbol = ExactlyAs<CmSymbolEntity>(model->GetEntity(2));
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->SymbolName, "DRZEWO");
    EXPECT_EQ(symbol->scale, 2.0);
    // The ATTRIB goes into the symbol before it and not into the model, which is why five records
    // count as four entities. No SEQEND follows here, so the MTEXT has to end the attributes. The
    // tag from group 2 is kept in XDataString and the value in Text.
    ASSERT_EQ(symbol->Attributes.Count(), 1);
    const auto* attribute = ExactlyAs<CmTextEntity>(symbol->Attributes.GetEntity(0));
    EXPECT_EQ(attribute->XDataString, "NR");
    EXPECT_EQ(attribute->Text, "12");
    // An ATTRIB has its vertical justification in group 74, where a TEXT has it in 73.
    EXPECT_EQ(attribute->alignment, 10);
    EXPECT_EQ(symbol->GetAttrString(false), "NR=12");
    const auto* mtext = ExactlyAs<CmTextEntity>(model->GetEntity(3));
    ASSERT_TRUE(mtext);
    // Long text comes in pieces, the groups 3 first and group 1 last. The first piece ends with a
    // space and the last begins with one, so trimming the values would lose both.
    EXPECT_EQ(mtext->Text, QString(249, u'a') + u' ' + QString(250, u'b') + " koniec");
    EXPECT_EQ(mtext->alignment, 30);
    EXPECT_TRUE(mtext->mask);
    EXPECT_EQ(mtext->x, 7);
}

TEST(LispDump, ArcsSweepCounterClockwise)
{
    const auto model = readPairs(entity("ARC", {"10", "(0 0 0)", "40", "1.0", "50", "3.0", "51", "1.0"}));
    ASSERT_TRUE(model);
    const auto* arc = ExactlyAs<CmArcEntity>(model->GetEntity(0));
    ASSERT_TRUE(arc);
    EXPECT_DOUBLE_EQ(arc->startAngle, 3.0);
    // The sweep must come out positive although the end angle is the smaller: 1.0 - 3.0 + 2 * Pi,
    // passing through angle 0.
    EXPECT_DOUBLE_EQ(arc->sweepAngle, 2 * Pi - 2);
}

// With the extrusion (0, 0, -1) the plane's x axis runs along the drawing's -x while y stays, so a
// point (x, y, z) becomes (-x, y, -z).
TEST(LispDump, AFlippedExtrusionMirrorsThePlanesPoints)
{
    const QString down = QStringLiteral("(0.000000 0.000000 -1.000000)");
    const auto model = readPairs(
        entity("ARC", {"10", "(10.0 20.0 5.0)", "40", "2.0", "50", "0.0", "51", "1.5707963267949", "210", down})
        + entity("CIRCLE", {"10", "(10.0 20.0 5.0)", "40", "2.0", "210", down})
        + entity("LWPOLYLINE", {"38", "3.0", "10", "(1.0 2.0)", "42", "0.5", "10", "(4.0 2.0)", "210", down})
        + entity("TEXT", {"1", "t", "10", "(1.0 2.0 0.0)", "50", "0.0", "210", down})
        + entity("INSERT", {"2", "B", "10", "(1.0 2.0 0.0)", "50", "0.5", "210", down}));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Count(), 5);
    const auto* arc = ExactlyAs<CmArcEntity>(model->GetEntity(0));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->x, -10);
    EXPECT_EQ(arc->y, 20);
    EXPECT_EQ(arc->z, -5);
    // The plane's quarter from +x to +y lies from +y to -x in the drawing.
    EXPECT_NEAR(arc->StartPoint().x, -10, 1e-9);
    EXPECT_NEAR(arc->StartPoint().y, 22, 1e-9);
    // In the plane the arc goes from (12, 20) to (10, 22). Mirrored, these are (-12, 20) and (-10,
    // 22), and they change places so that the sweep stays counter-clockwise.
    EXPECT_NEAR(arc->EndPoint().x, -12, 1e-9);
    EXPECT_NEAR(arc->EndPoint().y, 20, 1e-9);
    EXPECT_EQ(ExactlyAs<CmCircleEntity>(model->GetEntity(1))->x, -10);
    const auto* arcs = ExactlyAs<CmPolyarcEntity>(model->GetEntity(2));
    ASSERT_TRUE(arcs);
    EXPECT_EQ(arcs->Vertices, (TPointList{{-1, 2, -3}, {-4, 2, -3}}));
    // Mirroring puts the arc on the other side of its chord, so the bulge changes sign and keeps
    // its size.
    EXPECT_EQ(arcs->Bulges, (std::vector<double>{-0.5, 0}));
    const auto* text = ExactlyAs<CmTextEntity>(model->GetEntity(3));
    EXPECT_EQ(text->x, -1);
    EXPECT_NEAR(text->rotation, Pi, 1e-12); // runs towards -x
    const auto* symbol = ExactlyAs<CmSymbolEntity>(model->GetEntity(4));
    EXPECT_EQ(symbol->x, -1);
    EXPECT_NEAR(symbol->rotation, Pi + 0.5, 1e-12); // the CAD angle pi - 0.5, clockwise
}

// A dump that yields no entity gives null and not an empty model, whether the file can't be read,
// the type is not taken over, or an attribute has no symbol to belong to.
TEST(LispDump, NothingReadGivesNoModel)
{
    EXPECT_EQ(ReadLispDump(QStringLiteral("/nonexistent/dump.txt")), nullptr);
    EXPECT_EQ(readPairs(entity("HATCH", {"8", "0"})), nullptr);
    EXPECT_EQ(readPairs({"0"}), nullptr); // a group without its value
    EXPECT_EQ(readPairs(entity("ATTRIB", {"1", "orphan"})), nullptr);
}
