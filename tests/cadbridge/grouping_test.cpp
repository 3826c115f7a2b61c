/*
 * Checks how entities drawn between vkBeginEntityGroup and vkEndEntityGroup are joined, and how
 * block definitions are loaded from a file. The drawing helpers make a line by automation and hand
 * it to the open group together with its extents. Ending the group turns the collection into an
 * AutoCAD group, a block with one reference or a MicroStation cell. The collection lives in the
 * shared vkCollecting and vkEntityGroup, so several tests also check that it is cleared.
 */
#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/entities/grouping.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

#include <QDir>

#include <deque>

using cadhost::EntityKind;
using platform::AutoValue;

namespace {

// The numbers of the group blocks' names, in order.
class FixedBlockNumbers : public GroupBlockNumbers
{
public:
    // At least one number is required, because next reads the front of the queue without checking
    // that there is one.
    explicit FixedBlockNumbers(std::deque<int> numbers)
        : m_numbers(std::move(numbers))
    {
    }
    int next() override
    {
        // The last number stays in the queue and repeats: 5, 5, 7 gives 5, 5, 7, 7 and so on. A
        // caller that asks more often than planned still gets an answer.
        const int n = m_numbers.front();
        if (m_numbers.size() > 1)
            m_numbers.pop_front();
        return n;
    }

private:
    std::deque<int> m_numbers;
};

} // namespace

class EntityGroups : public SymbologyTest
{
protected:
    // A line drawn as the line primitive draws it, collected into the open group. Interface
    // coordinates: X is the CAD's y.
    AutoValue drawAcadLine(double x1, double y1, double x2, double y2)
    {
        // An interface line from 0, 0 to 10, 0 becomes one from 0, 0 to 0, 10 in the CAD. The
        // group receives the unswapped values, since it keeps its extents in interface
        // coordinates.
        const AutoValue line =
            vkDocument.get("ModelSpace")
                .call("AddLine", {AutoValue::point(y1, x1, 0), AutoValue::point(y2, x2, 0)});
        EXPECT_TRUE(vkAddToEntityGroup(line, x1, y1, 0, x2, y2, 0));
        return line;
    }
    AutoValue drawUstnLine(double x1, double y1, double x2, double y2)
    {
        const AutoValue line = vkAppIntf.call(
            "CreateLineElement", {AutoValue(), vkAppIntf.call("Point3d", {y1, x1, 0.0}),
                                  vkAppIntf.call("Point3d", {y2, x2, 0.0})});
        // Creating the element does not place it in the model; AddElement does, and only then is
        // it collected.
        vkAppIntf.get("ActiveModelReference").call("AddElement", {line});
        EXPECT_TRUE(vkAddToEntityGroup(line, x1, y1, 0, x2, y2, 0));
        return line;
    }
    // Counts model space alone, so entities that moved into a block are no longer included.
    int modelSpaceCount(EntityKind kind) const
    {
        int n = 0;
        const cadhost::Block& ms = drawing().modelSpace();
        for (int i = 0; i < ms.count(); ++i)
            n += ms.at(i).kind() == kind ? 1 : 0;
        return n;
    }
};

TEST_F(EntityGroups, EndingWithoutABeginningFailsAndSendsNothing)
{
    attachAcad();
    EXPECT_EQ(vkEndEntityGroup("G", "opis"), vkFailed);
    // The failure is decided from the bridge's own state, before anything is sent to the CAD.
    EXPECT_TRUE(seam.transcript().lines().isEmpty());
    EXPECT_FALSE(vkAddToEntityGroup(AutoValue(), 0, 0, 0, 1, 1, 1)) << "no group is open";
}

TEST_F(EntityGroups, AutoCadMakesAnAnonymousGroupOfTheCollectedEntities)
{
    attachAcad();
    const CadOperation link;
    EXPECT_EQ(vkBeginEntityGroup(), vkDone);
    drawAcadLine(0, 0, 10, 0);
    drawAcadLine(0, 0, 0, 20);

    // With no name given, AutoCAD names the group itself, and such names start with *A.
    EXPECT_EQ(vkEndEntityGroup("", "Skarpa"), vkDone);

    ASSERT_EQ(drawing().groups().count(), 1);
    const cadhost::EntityGroup& group = drawing().groups().at(0);
    EXPECT_TRUE(group.name.startsWith("*A"));
    EXPECT_EQ(group.members.size(), 2u);
    // Both are cleared when the group ends, or the next one would take over these entities.
    EXPECT_FALSE(vkCollecting);
    EXPECT_TRUE(vkEntityGroup.empty());
}

TEST_F(EntityGroups, AsBlocksEachGroupGetsABlockOfItsOwnInsertedAtTheOrigin)
{
    attachAcad();
    // Makes vkEndEntityGroup build a block where it would otherwise make an AutoCAD group.
    vkGroupAsBlock = true;
    // The first group takes 5. The second draws 5 too, finds Skarpa_5 in the drawing and asks
    // again, which gives 7.
    FixedBlockNumbers numbers({5, 5, 7}); // the second group meets the first one's name
    // Declared after numbers and so destroyed before it, which keeps the number source alive for
    // as long as it is in use.
    const ScopedGroupBlockNumbers scopedNumbers(numbers);
    const CadOperation link;
    for (int i = 0; i < 2; ++i) {
        vkBeginEntityGroup();
        drawAcadLine(0, 0, 10, 0);
        drawAcadLine(0, 0, 0, 20);
        EXPECT_EQ(vkEndEntityGroup("", "Skarpa"), vkDone);
    }

    for (const char* name : {"Skarpa_5", "Skarpa_7"}) {
        SCOPED_TRACE(name);
        const cadhost::Block* block = drawing().block(name);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->count(), 2);
    }
    EXPECT_EQ(modelSpaceCount(EntityKind::Line), 0) << "the originals went into the blocks";
    ASSERT_EQ(modelSpaceCount(EntityKind::Insert), 2);
    const auto& insert = drawing().modelSpace().at(0).data<cadhost::InsertData>();
    // A reference at the origin leaves the entities where they were drawn, because the block keeps
    // their drawing coordinates.
    EXPECT_EQ(insert.position, cadhost::Point3(0, 0, 0));
    EXPECT_TRUE(drawing().groups().count() == 0);
}

TEST_F(EntityGroups, WhenAnEntityCannotBeCopiedTheDrawingStaysAsItWas)
{
    attachAcad();
    vkGroupAsBlock = true;
    FixedBlockNumbers numbers({3});
    const ScopedGroupBlockNumbers scopedNumbers(numbers);
    const CadOperation link;
    vkBeginEntityGroup();
    drawAcadLine(0, 0, 10, 0);
    const AutoValue text =
        vkDocument.get("ModelSpace").call("AddText", {"opis", AutoValue::point(0, 0, 0), 1.0});
    vkAddToEntityGroup(text, 0, 0, 0, 1, 1, 0);
    // A style the drawing no longer has: the copy of the text is refused.
    drawing().modify(drawing().newest()->handle,
                     [](cadhost::Entity& e) { e.textData()->style = "BRAK"; });

    vkEndEntityGroup("", "Skarpa");

    // The line could already have been copied when the text is refused, so the new block has to go
    // and both originals must remain.
    EXPECT_FALSE(drawing().block("Skarpa_3"));
    EXPECT_EQ(modelSpaceCount(EntityKind::Line), 1);
    EXPECT_EQ(modelSpaceCount(EntityKind::Text), 1);
    EXPECT_EQ(modelSpaceCount(EntityKind::Insert), 0);
}

TEST_F(EntityGroups, MicroStationMakesAnUnnamedCellAtTheCentreOfTheExtents)
{
    attachConnect();
    const CadOperation link;
    vkBeginEntityGroup();
    drawUstnLine(0, 0, 10, 0);
    drawUstnLine(0, 0, 0, 20);

    EXPECT_EQ(vkEndEntityGroup("", ""), vkDone);

    const cadhost::Entity& cell = *drawing().newest();
    ASSERT_EQ(cell.kind(), EntityKind::Insert);
    // The extents run from 0 to 10 in the interface's X and from 0 to 20 in its Y. The middles are
    // 5 and 10, which swap to 10, 5 in the CAD.
    EXPECT_EQ(cell.data<cadhost::InsertData>().position, cadhost::Point3(10, 5, 0))
        << "x the middle of the interface's Y, y the middle of its X";
    EXPECT_EQ(drawing().block(cell.data<cadhost::InsertData>().block)->count(), 2);
}

TEST_F(EntityGroups, AMicroStationCellThatCannotBeMadeIsAFailureAfterOneRetry)
{
    attachConnect();
    const CadOperation link;
    vkBeginEntityGroup();
    drawUstnLine(0, 0, 10, 0);
    // The fault stays raised, so the retry meets it as well.
    seam.faults().raise("Application", "CreateCellFromElements");

    EXPECT_EQ(vkEndEntityGroup("", ""), vkFailed);

    EXPECT_EQ(automationCalls().filter("CreateCellFromElements").size(), 2);
    // One wait of 900 lies between the two attempts, and none follows the second.
    EXPECT_EQ(clock.sleeps(), std::vector<int>({900}));
    // A failed group is emptied too, so its entities cannot turn up in the next one.
    EXPECT_TRUE(vkEntityGroup.empty());
}

TEST_F(EntityGroups, OtherKindsCollectNothing)
{
    attachAcadDde();
    // Beginning reports success although nothing will be collected, so callers learn from the end
    // call that no group was made.
    EXPECT_EQ(vkBeginEntityGroup(), vkDone);
    EXPECT_FALSE(vkCollecting);
    EXPECT_EQ(vkEndEntityGroup("G", ""), vkFailed) << "no group was opened";
}

class BlockDefinitions : public SymbologyTest
{
protected:
    // A drawing file that defines the linetype KRESKA and the block ZNAK, and draws one line.
    QString writeBlockFile() const
    {
        cadhost::Drawing file;
        cadhost::Linetype kreska;
        kreska.name = "KRESKA";
        kreska.pattern = {1.0, -0.5};
        file.addLinetype(kreska);
        file.addBlock("ZNAK");
        file.add(cadhost::Entity::circle({0, 0, 0}, 1.0), "ZNAK");
        // This line belongs to the file's own model space. Inserting the file turns that content
        // into a block named after it, here znaki, beside the ZNAK it defines.
        file.add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
        const QString path = sandbox.root() + "/config/znaki.dxf";
        QDir().mkpath(sandbox.root() + "/config");
        EXPECT_TRUE(cadhost::saveDxf(file, path).ok);
        return path;
    }
};

TEST_F(BlockDefinitions, TheFilesDefinitionsStayAndItsOwnBlockGoes)
{
    attachAcad();
    const QString file = writeBlockFile();

    // True asks for the file's own block to be dropped after loading, while the definitions that
    // came with it stay.
    EXPECT_EQ(vkLoadBlockDefinition(file, true), vkDone);

    EXPECT_TRUE(drawing().linetypes().find("KRESKA"));
    EXPECT_TRUE(drawing().block("ZNAK"));
    EXPECT_FALSE(drawing().block("znaki")) << "dropped";
    EXPECT_EQ(drawing().modelSpace().count(), 0) << "the reference is deleted";
    EXPECT_TRUE(vkBlockExists("ZNAK"));
    EXPECT_FALSE(vkBlockExists("znaki"));

    // Loading again into a drawing that already has ZNAK and KRESKA also succeeds.
    EXPECT_EQ(vkLoadBlockDefinition(file, false), vkDone);
    EXPECT_TRUE(drawing().block("znaki")) << "kept when asked";
}

TEST_F(BlockDefinitions, ABlockTheDrawingHadBeforeIsNotDropped)
{
    attachAcad();
    const QString file = writeBlockFile();
    drawing().addBlock("znaki");
    // With ZZZ newest, dropping whichever definition came last would remove the wrong block, and
    // dropping by file name would remove the user's znaki. Both must survive.
    drawing().addBlock("ZZZ"); // the newest definition

    EXPECT_EQ(vkLoadBlockDefinition(file, true), vkDone);

    EXPECT_TRUE(drawing().block("znaki"));
    EXPECT_TRUE(drawing().block("ZZZ"));
}

TEST_F(BlockDefinitions, AMissingFileFailsWithoutContactingTheCad)
{
    attachAcad();
    EXPECT_EQ(vkLoadBlockDefinition(sandbox.root() + "/brak.dwg", true), vkFailed);
    // The file is looked for before the CAD is contacted, so a wrong path leaves the transcript
    // empty.
    EXPECT_TRUE(seam.transcript().lines().isEmpty());
}
