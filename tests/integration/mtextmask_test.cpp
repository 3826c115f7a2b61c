/*
 * Checks how SetMTextMask switches the background mask of selected texts on and off, in
 * MicroStation and in the AutoCAD family. Each test attaches a host, puts entities into its
 * drawing, calls the function and reads the return code, the prompt or the background data the
 * entities hold afterwards. The selection has to stand before the call, and forgetCad lets go of
 * one host before the next is attached in the same test.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "model/editing/mtextmask.h"
#include "tests/cadbridge/symbologyfixture.h"

using cadhost::Entity;
using cadhost::Handle;

namespace {

class MTextMask : public SymbologyTest
{
protected:
    // Selections add up from call to call: the first test selects a text, a multiline text and a
    // line this way and expects both texts to be processed by one SetMTextMask.
    Handle selectedInUstn(Entity e)
    {
        const Handle h = ustn->addElement(std::move(e));
        ustn->select({ustn->activeModel(), h});
        return h;
    }
    const cadhost::MTextData& node(Handle h) { return drawing().entity(h)->data<cadhost::MTextData>(); }
    const cadhost::TextData::Background& textBackground(Handle h)
    {
        return drawing().entity(h)->textData()->background;
    }
};

TEST_F(MTextMask, MicroStationSetsTheBackgroundOfTheSelectedTextsAndClearsItAgain)
{
    for (const bool connect : {true, false}) {
        SCOPED_TRACE(connect ? "CONNECT" : "V8");
        attachV8OrConnect(connect);
        const Handle text = selectedInUstn(Entity::text("Polna", {0, 0, 0}, 2.0));
        const Handle multi = selectedInUstn(Entity::mtext("ul.\\PPolna", {10, 0, 0}, 2.0));
        const Handle line = selectedInUstn(Entity::line({0, 5, 0}, {10, 5, 0}));
        const Handle aside = ustn->addElement(Entity::text("obok", {0, 20, 0}, 2.0));

        EXPECT_EQ(SetMTextMask(1), vkDone);
        EXPECT_TRUE(textBackground(text).on);
        EXPECT_EQ(textBackground(text).fillColor, 255);
        EXPECT_EQ(textBackground(text).borderColor, 255);
        EXPECT_EQ(textBackground(text).borderWidth, 0.0);
        EXPECT_EQ(node(multi).backgroundFlags, 1);
        EXPECT_FALSE(textBackground(aside).on) << "not selected";
        EXPECT_EQ(drawing().entity(line)->kind(), cadhost::EntityKind::Line);
        // Three elements are selected but two are counted: the line is passed over without making
        // the call fail.
        EXPECT_EQ(ustn->promptText(), "Przetworzono 2 elementów.");

        EXPECT_EQ(SetMTextMask(0), vkDone);
        EXPECT_FALSE(textBackground(text).on);
        EXPECT_EQ(textBackground(text).fillColor, 255) << "only the switch goes off";
        EXPECT_EQ(node(multi).backgroundFlags, 0);

        ustn->clearSelection();
        EXPECT_EQ(SetMTextMask(1), vkFailed);
        EXPECT_EQ(ustn->promptText(), "Nie zaznaczono żadnych elementów.");
        forgetCad();
    }
}

TEST_F(MTextMask, MicroStationStopsAtTheFirstTextThatRefuses)
{
    attachConnect();
    const Handle first = selectedInUstn(Entity::text("1", {0, 0, 0}, 2.0));
    selectedInUstn(Entity::text("2", {5, 0, 0}, 2.0));
    // The fault has to be set before the call, so that rewriting an element fails inside it.
    seam.faults().raise("Element", "Rewrite", platform::AutomationError::Kind::Failed, 1);
    EXPECT_EQ(SetMTextMask(1), vkFailed);
    EXPECT_EQ(ustn->promptText(), "Nie mogę zmienić maski. Przerwano przetwarzanie.");
    EXPECT_FALSE(textBackground(first).on) << "not rewritten";
}

TEST_F(MTextMask, TheAutoCadFamilyMasksOnlyTheSelectedMultilineTexts)
{
    attachAcad();
    const Handle multi = drawing().add(Entity::mtext("ul.\\PPolna", {0, 0, 0}, 2.0));
    const Handle single = drawing().add(Entity::text("Polna", {0, 10, 0}, 2.0));
    const Handle other = drawing().add(Entity::mtext("obok", {50, 50, 0}, 2.0));
    // The window from -1,-1 to 20,20 takes the texts at 0,0 and 0,10 and leaves out the one at
    // 50,50.
    acad->commandLine().evaluateLisp("(ssget \"C\" '(-1 -1) '(20 20))");
    EXPECT_EQ(SetMTextMask(1), vkDone);
    EXPECT_NE(drawing().entity(multi)->data<cadhost::MTextData>().backgroundFlags & 1, 0);
    EXPECT_EQ(drawing().entity(other)->data<cadhost::MTextData>().backgroundFlags, 0);
    EXPECT_EQ(drawing().entity(single)->kind(), cadhost::EntityKind::Text);
    // The call leaves no selection set behind in the drawing, and the texts are selected anew
    // before the mask is cleared.
    EXPECT_EQ(drawing().selectionSets().count(), 0);

    acad->commandLine().evaluateLisp("(ssget \"C\" '(-1 -1) '(20 20))");
    EXPECT_EQ(SetMTextMask(0), vkDone);
    EXPECT_EQ(drawing().entity(multi)->data<cadhost::MTextData>().backgroundFlags, 0);
}

TEST_F(MTextMask, NothingSelectedOrNoAutomationOrAnotherKind)
{
    attachAcad();
    drawing().add(Entity::mtext("ul.", {0, 0, 0}, 2.0));
    EXPECT_EQ(SetMTextMask(1), vkFailed);
    forgetCad();

    // Attached by key-ins alone, MicroStation gives vkNotSupported, which callers can tell from
    // the vkFailed of an empty selection.
    attachUstnKeyins(CadKind::Ustn);
    EXPECT_EQ(SetMTextMask(1), vkNotSupported) << "without automation";
    forgetCad();
    attachUstnKeyins(CadKind::Ustn7);
    EXPECT_EQ(SetMTextMask(1), vkNotSupported);
}

} // namespace
