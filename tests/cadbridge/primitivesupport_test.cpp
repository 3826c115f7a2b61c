/*
 * Checks the helpers the primitives lean on, each against simulated CADs of one or both families.
 * The elements are mostly put straight into the drawing, so the helper under test is the only part
 * of the bridge that looks at them. Where a test goes from one CAD to the next it calls
 * forgetCad() first, so that nothing known about the earlier one answers for the later.
 */
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/placement/celllibrary.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/cadbridge/symbologyfixture.h"

using platform::AutoValue;

// What the drawing primitives need around an element: the newest element's handle, an
// element's extents, the cell library and the end of a running command.
class PrimitiveSupport : public SymbologyTest
{
protected:
    // The library is a drawing with one block, DRZEWO, holding a circle, written as DXF under a
    // .cel name. The path comes back even if saving fails; the failed expectation then explains
    // the errors that follow.
    QString writeCellLibrary(const QString& name = "komorki.cel") const
    {
        cadhost::Drawing library;
        library.addBlock("DRZEWO");
        library.add(cadhost::Entity::circle({0, 0, 0}, 1.0), "DRZEWO");
        const QString path = sandbox.root() + "/" + name;
        EXPECT_TRUE(cadhost::saveDxf(library, path).ok);
        return path;
    }
};

TEST_F(PrimitiveSupport, TheNewestElementIsTheLastOfTheDrawingOnBothFamilies)
{
    attachAcad();
    EXPECT_EQ(vkGetNewestElementHandle(), "") << "an empty drawing";
    drawing().add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
    const cadhost::Handle second = drawing().add(cadhost::Entity::point({2, 2, 0}));
    EXPECT_EQ(vkGetNewestElementHandle(), cadhost::handleText(second));

    forgetCad();
    attachConnect();
    const cadhost::Handle element = drawing().add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
    // The two families write handles differently: handleText() for AutoCAD, the plain decimal
    // number for MicroStation.
    EXPECT_EQ(vkGetNewestElementHandle(), QString::number(element)) << "the element ID";

    forgetCad();
    attachUstnKeyins(CadKind::Ustn);
    drawing().add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
    // The line is in the drawing, but over DDE there is no object to ask, so the answer is the
    // same as for an empty drawing.
    EXPECT_EQ(vkGetNewestElementHandle(), "") << "without automation no handle is known";
}

TEST_F(PrimitiveSupport, AnElementsExtentsAreInCadCoordinates)
{
    for (const bool ustn : {false, true}) {
        SCOPED_TRACE(ustn ? "MicroStation" : "AutoCAD");
        ustn ? attachConnect() : attachAcad();
        // The link must be held before the element is made: vkAppIntf and vkDocument are used
        // directly below.
        const CadOperation link;
        const AutoValue element =
            ustn ? vkAppIntf.call("CreateLineElement",
                                  {AutoValue(), AutoValue::point(5, 1, 0), AutoValue::point(2, 7, 3)})
                 : vkDocument.get("ModelSpace")
                       .call("AddLine", {AutoValue::point(5, 1, 0), AutoValue::point(2, 7, 3)});
        ElementRange range;
        ASSERT_EQ(vkGetElementRange(element, range), vkDone);
        // The ends 5,1,0 and 2,7,3 are chosen so that neither is the lower corner: the least x
        // comes from the second, the least y and z from the first. Returning the ends as they
        // stand would fail.
        EXPECT_EQ(range.MinX, 2);
        EXPECT_EQ(range.MinY, 1);
        EXPECT_EQ(range.MinZ, 0);
        EXPECT_EQ(range.MaxX, 5);
        EXPECT_EQ(range.MaxY, 7);
        EXPECT_EQ(range.MaxZ, 3);
        forgetCad();
    }
}

TEST_F(PrimitiveSupport, TheCellLibraryIsAttachedOnce)
{
    attachConnect();
    vkCellLibrary = writeCellLibrary();
    EXPECT_EQ(vkAttachCellLibrary(), vkDone);
    EXPECT_TRUE(ustn->cellLibrary().isAttached());
    seam.transcript().clear();

    EXPECT_EQ(vkAttachCellLibrary(), vkDone);
    EXPECT_TRUE(automationCalls().filter("AttachCellLibrary(").isEmpty()) << "already attached";

    // A library is still attached at this point, yet an empty setting counts as a failure and not
    // as already done.
    vkCellLibrary.clear();
    EXPECT_EQ(vkAttachCellLibrary(), vkFailed) << "none configured";
}

TEST_F(PrimitiveSupport, WithoutAutomationTheLibraryIsAttachedByAKeyinWithItsPathQuoted)
{
    attachUstnKeyins(CadKind::Ustn7);
    vkCellLibrary = writeCellLibrary("komórki mapy.cel");
    EXPECT_EQ(vkAttachCellLibrary(), vkDone);
    EXPECT_TRUE(ustn->cellLibrary().isAttached());
    EXPECT_EQ(ustn->cellLibrary().fileName(), vkCellLibrary) << "the blank stays in the path";

    // The semicolon would end the key-in and start another with the rest of the path, so the call
    // has to fail before anything is sent.
    vkCellLibrary = sandbox.root() + "/a.cel;delete all";
    seam.transcript().clear();
    EXPECT_EQ(vkAttachCellLibrary(), vkFailed);
    EXPECT_TRUE(commands().isEmpty()) << "a path that would end the key-in is not sent";
}
