// MicroStation's own program for single groups of retaining-wall strokes, run by the embedded
// CAD's interpreter for a scripted person and read back from the design file.

#include "cadhost/drawing/drawing.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/walls/wallmacro.h"

#include <cmath>

using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::Point3;

namespace {

const QString firstPrompt = QStringLiteral("Wskaż pierwszą linię");
const QString secondPrompt = QStringLiteral("Wskaż drugą linię");
const QString confirmPrompt = QStringLiteral("Potwierdź");

struct Stroke
{
    Point3 start, end;
};

class WallMacroTest : public ToolCadTest
{
protected:
    std::vector<Stroke> strokes() const
    {
        std::vector<Stroke> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            if (model.at(i).kind() == EntityKind::Line) {
                const auto& l = model.at(i).data<cadhost::LineData>();
                found.push_back({l.start, l.end});
            }
        return found;
    }
    // The wall's edges at y = 0 and y = 3, and the person locating both.
    void addStraightWall()
    {
        addLine({{0, 0, 0}, {100, 0, 0}});
        addLine({{0, 3, 0}, {100, 3, 0}});
    }
    void locateStraightWall()
    {
        addStraightWall();
        user.expecting(firstPrompt).point({50, 0.05, 0});
        user.expecting(secondPrompt).point({50, 2.95, 0});
    }
    // A stroke from the first edge (y = 0) to the second (y = 3) at 45 degrees, starting at x.
    static void expectStroke(const Stroke& s, double x, double dx)
    {
        EXPECT_NEAR(s.start.x, x, 1e-3);
        EXPECT_NEAR(s.start.y, 0.0, 1e-9);
        EXPECT_NEAR(s.end.x, x + dx, 1e-3);
        EXPECT_NEAR(s.end.y, 3.0, 1e-9);
    }
};

// One group of two: the strokes start 0.502 s to either side of the pick's foot (0.71 s apart
// across them, s along the edge) and run at 45 degrees to the second edge; reset turns them the
// other way before they are kept.
TEST_P(WallMacroTest, AGroupIsPlacedConfirmedAndTurnedByReset)
{
    locateStraightWall();
    user.expecting(confirmPrompt).enter();
    user.expecting(confirmPrompt).point({50, 1, 0});
    user.expecting(QStringLiteral("UNDO - cofnij poprzednie")).enter();
    EXPECT_EQ(DrawRetainingWallHatchByMacro(1.0), 1);

    const std::vector<Stroke> drawn = strokes();
    ASSERT_EQ(drawn.size(), 2u) << "the group turned by the reset replaced the first";
    const double shift = 0.355 / std::cos(M_PI / 4);
    expectStroke(drawn[0], 50 - shift, -3);
    expectStroke(drawn[1], 50 + shift, -3);
}

// UNDO at the confirmation takes the group back and asks for the edges again; UNDO at the first
// prompt takes the last group kept back; Esc at the confirmation takes its group back and ends.
TEST_P(WallMacroTest, UndoAndEscTakeTheStrokesBack)
{
    locateStraightWall();
    user.expecting(confirmPrompt).type("undo");
    user.expecting(firstPrompt).point({20, 0.05, 0});
    user.expecting(secondPrompt).point({20, 2.95, 0});
    user.expecting(confirmPrompt).point({20, 1, 0});
    user.expecting(QStringLiteral("UNDO - cofnij poprzednie")).type("UNDO");
    user.expecting(firstPrompt).point({70, 0.05, 0});
    user.expecting(secondPrompt).point({70, 2.95, 0});
    user.expecting(confirmPrompt).type(QString(QChar(27)));
    EXPECT_EQ(DrawRetainingWallHatchByMacro(1.0), 1);
    EXPECT_TRUE(strokes().empty());
    EXPECT_EQ(drawing().modelSpace().count(), 2) << "the edges stay";
}

// A cell is refused with a beep and a message, so is the first segment picked again as the
// second; an empty place finds nothing; the program goes on asking.
TEST_P(WallMacroTest, ACellOrTheSameSegmentTwiceIsRefused)
{
    drawing().addBlock("DRZEWO");
    drawing().add(Entity::line({-1, 0, 0}, {1, 0, 0}), "DRZEWO");
    ustn->addElement(Entity::insert("DRZEWO", {50, -10, 0}));
    expectedMessages << "Wskazano komórkę. Wskaż linię lub łuk."
                     << "Ten odcinek wskazano już jako pierwszą linię." << "Nie znaleziono elementu";
    addStraightWall();
    user.expecting(firstPrompt).point({50, -10, 0});
    user.expecting(firstPrompt).point({50, 0.05, 0});
    user.expecting(secondPrompt).point({51, 0.05, 0});
    user.expecting(secondPrompt).point({51, 60, 0});
    user.expecting(secondPrompt).point({50, 2.95, 0});
    user.expecting(confirmPrompt).point({50, 1, 0});
    user.expecting(firstPrompt).enter();
    EXPECT_EQ(DrawRetainingWallHatchByMacro(1.0), 1);
    EXPECT_EQ(ustn->beeps(), 2) << user.messages().join(" | ").toStdString();
    EXPECT_EQ(strokes().size(), 2u);
    EXPECT_TRUE(user.messages().contains("Wskazano komórkę. Wskaż linię lub łuk."));
    EXPECT_TRUE(user.messages().contains("Ten odcinek wskazano już jako pierwszą linię."));
}

// An arc as the second edge: each stroke ends on the arc, at 45 degrees from its start on the
// line. An edge the strokes cannot reach in either direction is told and the edges asked again.
TEST_P(WallMacroTest, StrokesEndOnAnArcOrAreToldImpossible)
{
    addLine({{-20, 0, 0}, {20, 0, 0}});
    ustn->addElement(Entity::arc({0, 0, 0}, 5.0, 0.0, M_PI));
    user.expecting(firstPrompt).point({1, 0.05, 0});
    user.expecting(secondPrompt).point({1, std::sqrt(24.0), 0});
    user.expecting(confirmPrompt).point({1, 1, 0});
    // A small arc above the line, where no stroke at 45 degrees meets it.
    ustn->addElement(Entity::arc({-10, 3, 0}, 0.2, M_PI, 2 * M_PI));
    expectedMessages << "Nie można narysować kresek.";
    user.expecting(firstPrompt).point({-10, 0.05, 0});
    user.expecting(secondPrompt).point({-10, 2.8, 0});
    user.expecting(firstPrompt).type(QString(QChar(27)));
    EXPECT_EQ(DrawRetainingWallHatchByMacro(1.0), 1);

    const std::vector<Stroke> drawn = strokes();
    ASSERT_EQ(drawn.size(), 2u);
    for (const Stroke& s : drawn) {
        EXPECT_NEAR(s.start.y, 0.0, 1e-9);
        EXPECT_NEAR(std::hypot(s.end.x, s.end.y), 5.0, 1e-6) << "on the arc";
        EXPECT_NEAR(std::abs(s.end.x - s.start.x), std::abs(s.end.y - s.start.y), 1e-6) << "at 45 degrees";
    }
    EXPECT_TRUE(user.messages().contains("Nie można narysować kresek."));
}

// Another command typed ends the program and runs; a spacing that is nothing at six decimals
// starts no program.
TEST_P(WallMacroTest, AnotherCommandEndsTheProgramAndATinySpacingStartsNone)
{
    user.expecting(firstPrompt).type("co=3");
    EXPECT_EQ(DrawRetainingWallHatchByMacro(1.0), 1);
    EXPECT_EQ(ustn->activeColor(), 3);
    EXPECT_TRUE(strokes().empty());

    dialogs.answerMessage(mrOk);
    EXPECT_EQ(DrawRetainingWallHatchByMacro(4e-7), 0);
    EXPECT_EQ(user.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cads, WallMacroTest, ::testing::Values(ToolCad::V8, ToolCad::V7), ToolCadName);

} // namespace
