#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "platform/automationerror.h"
#include "platform/callretry.h"
#include "tests/cadbridge/primitivesfixture.h"
#include "tests/support/qtprinters.h"

using cadhost::EntityKind;

// A draw the CAD did not carry out names no element: the attributes a caller attaches to the
// placed element would otherwise land on one that was there before.
class PrimitiveFailures : public PrimitivesTest
{
protected:
    // An element of the drawing before the draw.
    cadhost::Handle drawEarlierElement()
    {
        const cadhost::Handle h = drawing().add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
        vkPlacedHandle = "stale";
        return h;
    }
    void expectNothingPlaced(int count)
    {
        EXPECT_EQ(entityCount(), count) << "nothing was drawn";
        EXPECT_TRUE(vkPlacedHandle.isEmpty()) << vkPlacedHandle.toStdString();
    }
};

TEST_F(PrimitiveFailures, ACellTheLibraryLacksIsAFailureOnMicroStation)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Nie znaleziono komórki BRAK");
    cadhost::Drawing library;
    library.addBlock("DRZEWO");
    library.add(cadhost::Entity::point({0, 0, 0}), "DRZEWO");
    vkCellLibrary = sandbox.root() + "/komorki.cel";
    ASSERT_TRUE(cadhost::saveDxf(library, vkCellLibrary).ok);
    attach(PrimitiveRoute::Connect);
    drawEarlierElement();

    EXPECT_EQ(vkInsertBlock("BRAK", 100, 200, 0, 1.0), vkFailed)
        << "the key-in went, the CAD made no cell";
    expectNothingPlaced(1);
}

TEST_F(PrimitiveFailures, ABlockNeitherDefinedNorAFileIsAFailureAndTheCommandIsEnded)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("BRAK");
    expectCadError("Nieznane polecenie \"");
    expectCadError("Wymagany punkt lub słowo kluczowe opcji.");
    attach(PrimitiveRoute::AcadAutomation);
    drawEarlierElement();

    EXPECT_EQ(vkInsertBlock("BRAK", 100, 200, 0, 1.0), vkFailed);

    expectNothingPlaced(1);
    const QStringList sent = commands();
    ASSERT_GE(sent.size(), 2);
    EXPECT_TRUE(sent[sent.size() - 2].contains("_-INSERT\rBRAK\r"));
    EXPECT_EQ(sent.last(), vkCancelPrefix) << "the command the CAD refused is ended";
}

TEST_F(PrimitiveFailures, ACadBusyPastItsLimitDrawsNothingAndNamesNothing)
{
    attach(PrimitiveRoute::AcadAutomation);
    drawEarlierElement();
    seam.faults().retryLater("ModelSpace", "AddText", -1);
    seam.faults().retryLater("Document", "SendCommand", -1);

    EXPECT_EQ(vkDrawText("Opis", 100, 200, 0), vkFailed);
    expectNothingPlaced(1);
    std::chrono::milliseconds waited{0};
    for (const auto sleep : seam.clock().sleeps())
        waited += sleep;
    EXPECT_GE(waited, platform::BusyCallRetry::kDefaultTimeLimit)
        << "the calls were retried up to their limit";
}

TEST_F(PrimitiveFailures, ABlockOrCellThatDoesNotExistIsAFailureWithoutAutomationToo)
{
    // The CAD refuses what this test sends it on purpose; on the command line the rest of the
    // insertion then goes to the command prompt.
    expectCadError("BRAK");
    expectCadError("Nieznane polecenie \"");
    expectCadError("Wymagany punkt lub słowo kluczowe opcji.");
    cadhost::Drawing library;
    library.addBlock("DRZEWO");
    library.add(cadhost::Entity::point({0, 0, 0}), "DRZEWO");
    const QString cells = sandbox.root() + "/komorki.cel";
    ASSERT_TRUE(cadhost::saveDxf(library, cells).ok);
    for (const PrimitiveRoute r :
         {PrimitiveRoute::AcadCommandLine, PrimitiveRoute::V8Keyins, PrimitiveRoute::V7Keyins}) {
        ROUTE_TRACE(r);
        vkCellLibrary = cells;
        attach(r);
        drawEarlierElement();

        EXPECT_EQ(vkInsertBlock("BRAK", 100, 200, 0, 1.0), vkFailed)
            << "the command went, the CAD made nothing";
        expectNothingPlaced(1);
        if (isUstnRoute(r))
            EXPECT_EQ(vkInsertBlock("DRZEWO", 100, 200, 0, 1.0), vkDone) << "a cell it has";
        detach();
    }
}
