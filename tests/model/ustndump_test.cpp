/*
 * Feeds small hand-built MicroStation dumps to the reader and checks the entities, or the error,
 * that come back. A dump is a flat list of lines in which a key is followed by its values on lines
 * of their own; block wraps the keys of one element, and blocks placed among the keys of another
 * become its components. read joins the lines and passes them through DumpLines to
 * ReadUstnDumpLines, which returns null and sets the error text on failure.
 */
#include "model/dumplines.h"
#include "model/ustndump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// An element block: the header lines, then the given key lines, then the end.
QStringList block(int level, int type, const QStringList& keys, int props = 0)
{
    // The header comes to eight lines; the cut-off cases further down count on this when they
    // slice a block with mid(0, 8).
    return QStringList{QStringLiteral("StartElement"), QString::number(level), QStringLiteral("Type"),
                       QString::number(type),          QStringLiteral("TypeName"), QStringLiteral("?"),
                       QStringLiteral("Props"),        QString::number(props)}
           + keys + QStringList{QStringLiteral("EndElement"), QString::number(level)};
}

QStringList vertex(double x, double y, double z)
{
    // QString::number writes six significant digits by default, which 5.00001, the longest
    // coordinate used, just fits.
    return {QStringLiteral("Vertex"), QString::number(x), QString::number(y), QString::number(z)};
}

std::unique_ptr<CmEntities> read(const QStringList& dump, QString* error = nullptr)
{
    DumpLines lines;
    lines.SetText(dump.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return ReadUstnDumpLines(lines, error);
}

// The block lines without the "StartElement" line, as a nested block follows its key.
QStringList nested(QStringList lines)
{
    return lines;
}

} // namespace

TEST(UstnDump, ReadsElementsWithTheirSymbology)
{
    // Four elements in one dump: an open line string, a shape, a line of two points and a text.
    // Entities come out in the order of their blocks, which the GetEntity indexes below rely on.
    const auto model = read(
        block(0, 4, QStringList{"FilePos", " 1234 ", "Size", "40", "LevelName", "Drogi ", "Color", "3",
                                "Style", "DASHED", "RangeLow", "0", "0", "0", "RotationMatrix", "1", "0",
                                "0", "0", "1", "0", "0", "0", "1", "Rotation", "0"}
                        + vertex(0, 0, 0) + vertex(10, 0, 0) + vertex(10, 5, 0))
        + block(0, 6, vertex(0, 0, 0) + vertex(1, 0, 0) + vertex(1, 1, 0) + vertex(0, 1, 0) + vertex(0, 0, 0))
        + block(0, 3, QStringList{"XData", "NR=5", "Style", QString(QChar(0x18)), "hidden", "LevelName", "P"}
                          + vertex(3, 4, 5) + vertex(3, 4, 5.00001))
        + block(0, 17, {"Origin", "1", "2", "0", "ChWidth", "0.5", "ChHeight", "1.25000000000000E+0000",
                        "Justification", "7", "String", " NR 12 ", "Rotation", "0.25"}));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Count(), 4);
    const auto* line = ExactlyAs<CmPolylineEntity>(model->GetEntity(0));
    ASSERT_TRUE(line);
    // The blanks around FilePos are dropped, unlike those of the level name and the text.
    EXPECT_EQ(line->Handle, "1234");
    EXPECT_EQ(line->Layer, "Drogi "); // level names are not trimmed
    EXPECT_EQ(line->Color, 3);
    EXPECT_EQ(line->LineStyle, "DASHED");
    EXPECT_EQ(line->Vertices.Count(), 3);
    EXPECT_FALSE(line->Closed);
    const auto* shape = ExactlyAs<CmPolylineEntity>(model->GetEntity(1));
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->Closed);
    // Five vertices were given; the last repeats the first and is left out, as Closed already
    // stands for the final side.
    EXPECT_EQ(shape->Vertices.Count(), 4);
    const auto* point = ExactlyAs<CmSymbolEntity>(model->GetEntity(2));
    ASSERT_TRUE(point);
    // The ends of this line differ only by 0.00001 in z, so it is read as a point: a symbol
    // without a name at the first vertex, with z 5.
    EXPECT_TRUE(point->SymbolName.isEmpty());
    EXPECT_EQ(point->XDataString, "NR=5");
    EXPECT_EQ(point->Layer, "P");
    // The control character given as the style leaves the style empty, and the line "hidden" after
    // it does not keep LevelName from being read.
    EXPECT_TRUE(point->LineStyle.isEmpty());
    EXPECT_EQ(point->z, 5);
    const auto* text = ExactlyAs<CmTextEntity>(model->GetEntity(3));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text, " NR 12 ");
    EXPECT_EQ(text->FontHeight, 1.25);
    // MicroStation's 7 is code 30, the same pair as in UstnJustificationToCode.
    EXPECT_EQ(text->alignment, 30);
    EXPECT_EQ(text->rotation, 0.25);
}

TEST(UstnDump, ArcsBecomeCirclesWhenTheySweepAFullTurn)
{
    const auto model = read(block(0, 16, {"Origin", "5", "6", "7", "PrimaryAxis", "2", "StartAngle", "1.0",
                                          "SweepAngle", "2.0", "Rotation", "0.5"})
                            + block(0, 16, {"LevelName", "L", "Origin", "5", "6", "7", "PrimaryAxis", "3",
                                            "StartAngle", "0", "SweepAngle", "6.2832"}));
    ASSERT_TRUE(model);
    const auto* arc = ExactlyAs<CmArcEntity>(model->GetEntity(0));
    ASSERT_TRUE(arc);
    // StartAngle is not taken over as it stands: 1.0 with a Rotation of 0.5 gives 0.5, while the
    // sweep stays as read.
    EXPECT_DOUBLE_EQ(arc->startAngle, 0.5);
    EXPECT_DOUBLE_EQ(arc->sweepAngle, 2.0);
    EXPECT_EQ(arc->radius, 2);
    // 6.2832 is slightly more than two pi, about 6.283185, so the sweep covers a full turn.
    // PrimaryAxis becomes the radius, as it does for the arc.
    const auto* circle = ExactlyAs<CmCircleEntity>(model->GetEntity(1));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->z, 7);
    EXPECT_EQ(circle->radius, 3);
    EXPECT_EQ(circle->Layer, "L");
}

TEST(UstnDump, ComplexElementsTakeTheirComponents)
{
    // The chain is a line from (0, 0) to (2, 0) and a half circle round (2, 1) from (2, 0) up to
    // (2, 2). The angles are written with 17 digits so that they read back as the same doubles;
    // six digits would move the end by about a millionth, far more than the 1e-12 allowed.
    const auto model = read(
        block(0, 12, nested(block(1, 4, vertex(0, 0, 0) + vertex(2, 0, 0)))
                         + block(1, 16, {"Origin", "2", "1", "0", "PrimaryAxis", "1", "StartAngle",
                                         QString::number(-std::numbers::pi / 2, 'g', 17), "SweepAngle",
                                         QString::number(std::numbers::pi, 'g', 17)}))
        + block(0, 2, QStringList{"CellName", "DRZEWO", "Origin", "10", "20", "0", "PrimaryAxis", "1.5"}
                          + block(1, 4, QStringList{"LevelName", "Zielen", "Color", "2", "Style", "1"}
                                            + vertex(0, 0, 0) + vertex(1, 1, 0))
                          + block(1, 17, {"LevelName", "Opisy", "String", "x"}))
        + block(0, 7, block(1, 17, {"String", "a"}) + block(1, 17, {"String", "b"})));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Count(), 2); // the text node gives nothing
    const auto* chain = ExactlyAs<CmPolyarcEntity>(model->GetEntity(0));
    ASSERT_TRUE(chain);
    // The two components meet at (2, 0), which is stored once, so they give three vertices. A
    // bulge belongs to the segment that starts at its index and is the tangent of a quarter of the
    // sweep: tan(pi / 4) = 1.
    ASSERT_EQ(chain->Vertices.Count(), 3);
    EXPECT_NEAR(chain->Vertices.GetX(2), 2, 1e-12);
    EXPECT_NEAR(chain->Vertices.Gety(2), 2, 1e-12);
    EXPECT_NEAR(chain->Bulges[1], 1.0, 1e-12);
    const auto* cell = ExactlyAs<CmSymbolEntity>(model->GetEntity(1));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->SymbolName, "DRZEWO");
    // The cell header gives no level, colour or style, so they come from its first component; the
    // text on Opisy, being second, changes nothing.
    EXPECT_EQ(cell->Layer, "Zielen");
    EXPECT_EQ(cell->Color, 2);
    EXPECT_EQ(cell->LineStyle, "1");
    EXPECT_EQ(cell->scale, 1.5);
}

// V7 writes its level names empty: the level's number, as the definitions write a V7 layer,
// names the layer. A level name, where there is one, names it whatever the number.
TEST(UstnDump, AnElementWithoutALevelNameLiesOnItsLevelNumber)
{
    // Level may stand before or after LevelName, and the blanks around it are dropped. A level
    // that is zero, negative or not a number names no layer, yet it does not stop the reading as a
    // bad Color does.
    const struct
    {
        QStringList levelKeys;
        const char* layer;
    } cases[] = {
        {{"Level", " 5 ", "LevelCode", " 0", "LevelName", ""}, "5"},
        {{"LevelName", "", "Level", "12"}, "12"},
        {{"Level", " 3", "LevelCode", " 3", "LevelName", "Drogi "}, "Drogi "},
        {{"LevelName", "Drogi", "Level", "3"}, "Drogi"},
        {{"Level", " 0", "LevelName", ""}, ""}, // no level
        {{"Level", "x", "LevelName", ""}, ""},
        {{"Level", "-4", "LevelName", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelKeys.join('|').toStdString());
        const auto model = read(block(0, 3, c.levelKeys + vertex(0, 0, 0) + vertex(1, 0, 0)));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->GetEntity(0)->Layer.toStdString(), c.layer);
    }
    // A V7 cell header outside any level takes the level of its first component.
    const auto cell = read(block(0, 2, QStringList{"Level", " 0", "LevelName", "", "CellName", "DRZ_L"}
                                           + block(1, 15, {"Level", " 10", "LevelName", "", "Origin", "1",
                                                           "2", "0", "PrimaryAxis", "1"})));
    ASSERT_TRUE(cell);
    // Level 0 does not count as a level of the header, so the component's 10 is used, without its
    // blank.
    EXPECT_EQ(cell->GetEntity(0)->Layer.toStdString(), "10");
}

TEST(UstnDump, ANumberThatMustBeWholeStopsTheReading)
{
    QString error;
    EXPECT_EQ(read(block(0, 3, {"Color", "red"}), &error), nullptr);
    // The message has to say which value was bad, here the colour.
    EXPECT_TRUE(error.contains(QStringLiteral("kolor"))) << error.toStdString();
    EXPECT_EQ(read({"StartElement", "x"}, &error), nullptr);
    EXPECT_EQ(ReadUstnDump(QStringLiteral("/nonexistent/dump.txt")), nullptr);
    QStringList deep;
    // A hundred elements are opened one inside another and none is closed. The reader has to give
    // up on the depth before it reaches the end of the lines, or the message would be about a
    // cut-off dump instead.
    for (int i = 0; i < 100; ++i)
        deep += QStringList{"StartElement", "0", "Type", "2", "TypeName", "?", "Props", "0"};
    EXPECT_EQ(read(QStringList{"StartElement"} + deep.mid(1), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("zagnieżdżone")));
}

// A dump cut off before a value it promises is refused, naming its own last line.
TEST(UstnDump, ADumpCutOffBeforeAValueNamesItsLastLine)
{
    // The line expected is the number of lines present: eight header lines and a Vertex with two
    // of its three numbers make 11, and the header with a bare Vertex makes 9.
    const struct
    {
        QStringList dump;
        const char* line;
    } cases[] = {
        {{"StartElement", "0", "Type", "3", "Props"}, "Wiersz 5 "},
        {block(0, 3, {}).mid(0, 8) + QStringList{"Vertex", "1", "2"}, "Wiersz 11 "},
        {block(0, 3, vertex(1, 2, 3)).mid(0, 9), "Wiersz 9 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dump.join(' ').toStdString());
        QString error;
        EXPECT_EQ(read(c.dump, &error), nullptr);
        // The blank that ends each expected prefix makes the number match in full, so that 50 does
        // not pass for 5.
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.line))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("urywa się"))) << error.toStdString();
    }
}
