// The References dialog and the reference commands of the embedded MicroStation: a reference
// moved, scaled and clipped stands and is found where it was put, also after the design file
// is opened again; merged, its elements inside the clip become the file's own; what the CAD
// refuses is told on its message field.

#include "tests/cadhost/ustnfixture.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

using cadhost::Entity;
using cadhost::Point3;
using cadhost::ustn::ReferencePlacement;

namespace {

class UstnReferences : public UstnTest
{
protected:
    // The plan with the reference "ewidencja.dgn" (a text at 50,50) attached as "ewid".
    void attach()
    {
        const QString reference = writeDesignFile(sandbox.root() + "/ewidencja.dgn",
                                                  Entity::text("dz. 12", {50, 50, 0}, 2.0));
        host->newDesignFile(sandbox.root() + "/plan.dgn");
        host->keyin("RF=\"" + reference + "\",ewid,,,,,");
    }
    const ReferencePlacement& placement() const
    {
        return host->activeModel()->attachments.front()->placement;
    }
    void points(std::initializer_list<Point3> given)
    {
        for (const Point3 p : given)
            host->dataPoint(p);
    }
    void setFactor(const char* expression, double value)
    {
        host->setCExpressionValue(QLatin1String(expression), platform::AutoValue(value), QString());
    }
};

TEST_F(UstnReferences, AReferenceIsMovedScaledAndClippedWhereItIsFoundAndKept)
{
    attach();
    host->keyin("REFERENCE MOVE \"ewidencja.dgn\"");
    EXPECT_EQ(host->promptText(), "Wskaż punkt początkowy");
    points({{0, 0, 0}, {100, 0, 0}});
    host->resetInput();
    // By the factor of the tool settings, read at the data point, about it.
    host->keyin("REFERENCE SCALE FACTOR ewid");
    setFactor("tcb->refScale.rescaleFactor", 2.0);
    EXPECT_EQ(host->promptText(), "Wskaż środek skalowania");
    points({{100, 0, 0}});
    EXPECT_DOUBLE_EQ(placement().scale, 2.0);
    EXPECT_DOUBLE_EQ(placement().offset.x, 100.0);
    // The text at 50,50 now stands at 200,100.
    ASSERT_TRUE(host->locate({200.5, 100.5, 0}).has_value());
    EXPECT_FALSE(host->locate({50.5, 50.5, 0}).has_value());

    host->keyin("PLACE FENCE ICON");
    points({{150, 150, 0}, {300, 160, 0}});
    host->keyin("REFERENCE CLIP BOUNDARY ewidencja");
    points({{0, 0, 0}});
    ASSERT_EQ(placement().clip.size(), 4u);
    EXPECT_FALSE(host->locate({200.5, 100.5, 0}).has_value()) << "outside the clip";
    host->keyin("PLACE FENCE ICON");
    points({{150, 50, 0}, {300, 160, 0}});
    host->keyin("REFERENCE CLIP BOUNDARY ewidencja");
    points({{0, 0, 0}});
    EXPECT_TRUE(host->locate({200.5, 100.5, 0}).has_value()) << "a new boundary replaces the old";
    EXPECT_TRUE(user.errors().isEmpty()) << user.errors().join(" | ").toStdString();

    host->saveDesignFile();
    host->openDesignFile(writeDesignFile(sandbox.root() + "/pusty.dgn", Entity::point({0, 0, 0})), false);
    host->openDesignFile(sandbox.root() + "/plan.dgn", false);
    ASSERT_EQ(host->activeModel()->attachments.size(), 1u);
    EXPECT_DOUBLE_EQ(placement().scale, 2.0);
    EXPECT_EQ(placement().clip.size(), 4u);
    EXPECT_TRUE(host->locate({200.5, 100.5, 0}).has_value()) << "kept with the design file";
}

// Without a name the commands take the reference chosen in the open dialog, else the one the
// first data point identifies; V7's scale is the ratio of master to reference units.
TEST_F(UstnReferences, WithoutANameTheChosenOrTheIdentifiedReference)
{
    restart(cadhost::UstnIdentity::v7());
    attach();
    host->keyin("DIALOG REFERENCE TOGGLE");
    host->keyin("DIALOG REFERENCE TOGGLE");
    ASSERT_FALSE(host->referenceDialogOpen());
    host->keyin("REFERENCE MOVE");
    EXPECT_EQ(host->promptText(), "Wskaż odnośnik");
    points({{10, 10, 0}});
    EXPECT_EQ(user.errors(), QStringList{"Nie znaleziono odnośnika"}) << "nothing of a reference there";
    points({{50.5, 50.5, 0}, {0, 0, 0}, {0, 10, 0}});
    EXPECT_DOUBLE_EQ(placement().offset.y, 10.0);

    host->keyin("DIALOG REFERENCE");
    host->keyin("REFERENCE DISPLAY DESIGN");
    host->keyin("REFERENCE SCALE DEFAULT ewid");
    setFactor("tcb->refScale.master", 3.0);
    setFactor("tcb->refScale.reference", 2.0);
    host->keyin("REFERENCE SCALE");
    EXPECT_EQ(host->promptText(), "Wskaż środek skalowania") << "the dialog's choice";
    points({{0, 0, 0}});
    EXPECT_DOUBLE_EQ(placement().scale, 1.5);
    EXPECT_DOUBLE_EQ(placement().offset.y, 15.0);
}

TEST_F(UstnReferences, WhatTheCadRefusesIsToldAndChangesNothing)
{
    attach();
    const struct
    {
        QString keyin;
        std::vector<Point3> points;
        std::function<void()> before;
        QString error;
    } cases[] = {
        {"REFERENCE MOVE \"brak.dgn\"", {}, {}, "Nie znaleziono pliku odniesienia brak.dgn"},
        {"REFERENCE CLIP BOUNDARY ewid", {{0, 0, 0}}, {}, "Nie określono ogrodzenia"},
        {"REFERENCE SCALE FACTOR ewid", {{0, 0, 0}},
         [this] { setFactor("tcb->refScale.rescaleFactor", 0.0); }, "Nieprawidłowa skala odnośnika"},
        {"REFERENCE CLIP BOUNDARY ewid", {{0, 0, 0}},
         [this] {
             host->keyin("PLACE FENCE");
             points({{0, 0, 0}, {10, 10, 0}});
             setFactor("tcb->msToolSettings.refTools.clipMethod", 1);
         },
         "Ta metoda przycinania nie jest dostępna"},
        {"REFERENCE DISPLAY ON ewid", {}, {}, "Nieznany parametr polecenia reference display: ON ewid"},
        {"DIALOG REFERENCE CLOSE", {}, {}, "Nieznany parametr polecenia dialog reference: CLOSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyin.toStdString());
        if (c.before)
            c.before();
        const qsizetype errors = user.errors().size();
        host->keyin(c.keyin);
        for (const Point3 p : c.points)
            host->dataPoint(p);
        ASSERT_EQ(user.errors().size(), errors + 1);
        EXPECT_EQ(user.errors().back(), c.error);
        EXPECT_TRUE(placement().isIdentity());
        host->keyin("nocommand");
    }
}

// Merged, the reference's elements that the clip shows come into the design file where the
// reference stood, as one undo step, and the reference is detached.
TEST_F(UstnReferences, AMergedReferenceLeavesItsElementsInTheFile)
{
    cadhost::Drawing base;
    base.add(Entity::line({0, 0, 0}, {10, 0, 0}));
    base.add(Entity::line({500, 500, 0}, {510, 500, 0}));
    const QString reference = sandbox.root() + "/podklad.dgn";
    ASSERT_TRUE(cadhost::saveDxf(base, reference).ok);
    host->newDesignFile(sandbox.root() + "/plan.dgn");
    host->keyin("RF=" + reference + ",,");
    host->keyin("REFERENCE MOVE podklad");
    points({{0, 0, 0}, {100, 100, 0}});
    host->keyin("PLACE FENCE ICON");
    points({{90, 90, 0}, {120, 110, 0}});
    host->keyin("REFERENCE CLIP BOUNDARY podklad");
    points({{0, 0, 0}});
    host->keyin("REFERENCE MERGE podklad");
    EXPECT_EQ(host->promptText(), "Zaakceptuj scalenie odnośnika");
    points({{0, 0, 0}});
    EXPECT_TRUE(host->activeModel()->attachments.empty());
    const cadhost::Block& space = host->drawing().modelSpace();
    ASSERT_EQ(space.count(), 1) << "the line outside the clip stays behind";
    const auto& line = space.at(0).data<cadhost::LineData>();
    EXPECT_DOUBLE_EQ(line.start.x, 100);
    EXPECT_DOUBLE_EQ(line.end.x, 110);
    EXPECT_DOUBLE_EQ(line.end.y, 100);
    host->drawing().undo(1);
    EXPECT_EQ(host->drawing().modelSpace().count(), 0) << "one undo takes the merge back";
    EXPECT_TRUE(user.errors().isEmpty()) << user.errors().join(" | ").toStdString();
}

} // namespace
