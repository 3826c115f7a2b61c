/*
 * Checks that elements are found by handle, by file position and inside an attached model, on
 * hosts attached as AutoCAD, an IntelliCAD and MicroStation. Each test attaches a host, fills the
 * active drawing directly, calls the bridge functions and compares their answers with the handle
 * the drawing gave back. Handles cross the bridge's interface as text, so expected values are
 * spelled for the attached host. A test that goes on to another host calls forgetCad first.
 */
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

#include <QDir>

using cadhost::Entity;
using cadhost::EntityKind;
using platform::AutoValue;

// Handles, file positions and element objects on the routes the two personalities give.
class ElementAccess : public SymbologyTest
{
protected:
    // The handle the bridge's interface names an element of the active drawing by.
    QString handleOf(cadhost::Handle h) const
    {
        // The acad pointer picks the spelling, so a host must be attached before the call. Loops
        // over both hosts run AutoCAD first, which needs acad to be null again by the MicroStation
        // turn.
        return acad ? cadhost::handleText(h) : QString::number(h);
    }
    void attach(bool microStation)
    {
        if (microStation)
            attachConnect();
        else
            attachAcad();
    }
};

TEST_F(ElementAccess, AHandleGivesItsElementAndTheElementItsHandle)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        drawing().add(Entity::line({0, 0, 0}, {1, 0, 0}));
        const cadhost::Handle second = drawing().add(Entity::text("opis", {5, 5, 0}, 1.0));
        const CadOperation link;

        const AutoValue element = vkElementFromHandle(handleOf(second));
        ASSERT_TRUE(element.isObject());
        EXPECT_EQ(vkHandleFromElement(element), handleOf(second));
        EXPECT_EQ(vkGetNewestElementHandle(), handleOf(second));

        // Both texts are well-formed handles for their host, so the lookup fails because no
        // element has them. The unreadable text below covers the other way to fail.
        const AutoValue missing = vkElementFromHandle(microStation ? "999999" : "FFFFF");
        EXPECT_TRUE(missing.isNotFound()) << "the marker, not an exception";
        EXPECT_EQ(vkHandleFromElement(missing), "") << "every call on the marker fails";
        EXPECT_TRUE(vkElementFromHandle("nie uchwyt").isNotFound());
        forgetCad();
    }
}

TEST_F(ElementAccess, WithoutAutomationNoElementObjectIsMade)
{
    attachAcadDde();
    const cadhost::Handle h = drawing().add(Entity::line({0, 0, 0}, {1, 0, 0}));
    // The drawing does hold the line, so the empty answers come from the kind of connection. The
    // last check shows that no automation call was even tried.
    EXPECT_TRUE(vkElementFromHandle(handleOf(h)).isNotFound());
    EXPECT_EQ(vkGetNewestElementHandle(), "");
    EXPECT_TRUE(automationCalls().isEmpty());
}

TEST_F(ElementAccess, TheNewestEntityOfAnIntelliCadCountsItsItemsFromOne)
{
    attachAcad(cadhost::AcadIdentity::zwCad(), CadKind::Icad);
    EXPECT_EQ(vkGetNewestElementHandle(), "") << "an empty drawing has none";
    drawing().add(Entity::line({0, 0, 0}, {1, 0, 0}));
    const cadhost::Handle last = drawing().add(Entity::circle({0, 0, 0}, 2.0));
    // Of two entities the last is item 2 when items count from one. Counting from zero would end
    // at item 1, which here is the line.
    EXPECT_EQ(vkGetNewestElementHandle(), cadhost::handleText(last));
    EXPECT_EQ(vkIndexBase, 1);
}

TEST_F(ElementAccess, AnElementOfAnAttachedModelIsFoundInThatModel)
{
    cadhost::Drawing reference;
    reference.add(Entity::line({0, 0, 0}, {1, 0, 0}));
    // The reference holds two entities and the active drawing only one. With equal numbers the
    // same ID could exist in both, and the lookup in the active model further down would prove
    // nothing.
    const cadhost::Handle inReference = reference.add(Entity::line({0, 0, 0}, {0, 7, 0}));
    QDir().mkpath(sandbox.root() + "/dgn");
    const QString file = sandbox.root() + "/dgn/odniesienie.dgn";
    ASSERT_TRUE(cadhost::saveDxf(reference, file).ok);
    attachConnect();
    drawing().add(Entity::line({0, 0, 0}, {9, 9, 0}));
    const CadOperation link;
    const AutoValue attached =
        vkAppIntf.get("ActiveModelReference").call("AddAttachment", {file, "ODN"});
    // The bridge takes the model as the decimal text of its pointer value, read as 64 bits so that
    // a large one is not cut short.
    const QString model = QString::number(attached.get("MdlModelRefP").toInt64());

    const AutoValue element = vkElementFromHandleInModel(QString::number(inReference), model);
    ASSERT_TRUE(element.isObject());
    EXPECT_EQ(element.get("EndPoint").toPoint()[1], 7.0);
    EXPECT_TRUE(vkElementFromHandleInModel(QString::number(inReference), "").isNotFound())
        << "the active model has no element of that ID";
    EXPECT_TRUE(vkElementFromHandleInModel("1", "model?").isNotFound());
}

TEST_F(ElementAccess, FilePositionsAndHandlesTurnIntoEachOther)
{
    attachConnect();
    drawing().add(Entity::line({0, 0, 0}, {1, 0, 0}));
    drawing().add(Entity::line({0, 0, 0}, {2, 0, 0}));
    const cadhost::Handle third = drawing().add(Entity::line({0, 0, 0}, {3, 0, 0}));
    {
        // File positions count from zero, so the third line is at 2. An unknown handle answers 0
        // as well. The braces end the operation before forgetCad drops the host.
        const CadOperation link;
        EXPECT_EQ(vkHandleFromFilePos(2, 0), QString::number(third));
        EXPECT_EQ(vkFilePosFromHandle(QString::number(third)), 2);
        EXPECT_EQ(vkHandleFromFilePos(7, 0), "") << "no element there";
        EXPECT_EQ(vkFilePosFromHandle("999999"), 0);
    }
    forgetCad();

    // MicroStation V7 names elements by their file position.
    attachUstnKeyins(CadKind::Ustn7);
    // No element was added for 1234: the number is only turned into text and back. Text that is
    // not wholly a number, such as 12a, gives 0.
    EXPECT_EQ(vkHandleFromFilePos(1234, 0), "1234");
    EXPECT_EQ(vkFilePosFromHandle("1234"), 1234);
    EXPECT_EQ(vkFilePosFromHandle("12a"), 0);
}
