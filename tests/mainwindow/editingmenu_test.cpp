// The menu "Edycja", "Przetwarzanie mapy" and the toolbar "Edycja": the CAD's own commands and
// the editing operations on what the person selected in AutoCAD.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "common/dialogservice.h"
#include "common/scripteddialogservice.h"
#include "mainwindow/elementsearch.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <numbers>

namespace {

// The tests run the editing items of the main window on a drawing they fill themselves. What an
// item works on comes from a selection made beforehand on the AutoCAD command line or from the
// scripted person, and its value questions are answered from the dialogs queue. The result is read
// back from the entities by handle, from the status bar or from the recorded dialogs.
class EditingMenuTest : public MainWindowTest
{
protected:
    EditingMenuTest()
    {
        startAcadSeeingSampleLineTypes();
    }
    TVelmarFrm& started() { return startedBesideRunningAcad(); }
    // Finds the action by object name, not by caption. A failed assertion leaves this helper but
    // not the calling test, which runs on to its own checks.
    void trigger(TVelmarFrm& frm, const char* name)
    {
        QAction* action = frm.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        // trigger() on a disabled action does nothing and reports nothing, so a disabled item has
        // to fail here.
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    // An item of "Narzędzia" › "Przetwarzanie mapy" chosen with the mouse.
    static void process(TVelmarFrm& frm, const char* caption)
    {
        chooseMenuItem(frm, {"Narzędzia", "Przetwarzanie mapy", QString::fromUtf8(caption)});
    }
    cadhost::Drawing& drawing() { return *acad->activeDrawing(); }
    cadhost::Handle selectedText()
    {
        const cadhost::Handle h = drawing().add(cadhost::Entity::text("Polna", {2, 3, 0}, 1.0));
        acad->commandLine().evaluateLisp("(ssget \"X\")");
        return h;
    }
    void close(TVelmarFrm& frm)
    {
        // Queued first, so that a question asked while closing is answered with No.
        dialogs.answerMessage(mrNo);
        EXPECT_TRUE(frm.FormClose());
    }
};

TEST_F(EditingMenuTest, TheMenusAndTheToolbarOfferTheEditingCommands)
{
    TVelmarFrm& frm = started();
    QMenu* edit = frm.findChild<QMenu*>("Edycja1");
    ASSERT_NE(edit, nullptr);
    QStringList captions;
    for (QAction* action : edit->actions())
        if (!action->isSeparator())
            captions << action->text();
    const QStringList editing{"Kopiuj", "Przesuń", "Przesuń równolegle", "Obróć", "Skaluj",
                              "Kopiuj i obróć", "Przesuń i obróć"};
    // Just the tail of the menu is compared, so items may be added above the seven editing
    // commands but not below or between them.
    EXPECT_EQ(captions.mid(captions.size() - editing.size()), editing)
        << captions.join(" | ").toStdString();
    edit->popup(frm.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    savePicture(*edit, "menu_edycja");
    edit->hide();
    QMenu* processing = frm.findChild<QMenu*>("Przetwarzaniemapy1");
    ASSERT_NE(processing, nullptr);
    QMenu* tools = frm.findChild<QMenu*>("Narzdzia1");
    ASSERT_NE(tools, nullptr);
    // The processing menu is popped up directly, so its parent never opens; the signal is sent by
    // hand to let the window prepare the items as it would for a person.
    emit tools->aboutToShow();
    processing->popup(frm.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    savePicture(*processing, "menu_przetwarzanie_mapy");
    processing->hide();

    frm.ToolbarEdit->show();
    QCoreApplication::processEvents();
    savePicture(*frm.ToolbarEdit, "toolbar_edycja");
    QStringList hints;
    // The name filter keeps out tool buttons that Qt itself puts into a toolbar, such as the one
    // for items that do not fit.
    for (QToolButton* button : frm.ToolbarEdit->findChildren<QToolButton*>())
        if (button->objectName().startsWith("ToolbarButton97"))
            hints << button->toolTip();
    EXPECT_EQ(hints, (QStringList{"Kopiuj", "Kopiuj i obróć", "Przesuń", "Przesuń i obróć", "Przesuń równolegle",
                                  "Obróć", "Skaluj"}));

    // A toolbar button runs its item: AutoCAD's own ROTATE asks for the objects.
    user.expecting("Wybierz obiekty").escape();
    // The script waits for AutoCAD's prompt and cancels there. Were the button not connected to
    // ROTATE, the prompt would never come and user.pending() would not be 0.
    frm.ToolbarEdit->findChild<QToolButton*>("ToolbarButton973")->click();
    EXPECT_EQ(user.pending(), 0);
    close(frm);
}

// The value dialogs are the standard input box with the default "1", which Cancel answers too:
// the scale and the angle end on "1" (the width, which applies it, is MicroStation's: see the
// drawing menu's tests).
TEST_F(EditingMenuTest, TheValueDialogsTakeCancelAsTheirDefaultOne)
{
    TVelmarFrm& frm = started();
    const cadhost::Handle text = drawing().add(cadhost::Entity::text("Polna", {2, 3, 0}, 1.0));
    // Selects everything in the drawing. The three scaling runs below share one selection, while
    // each rotation run makes its own.
    const auto select = [&] { acad->commandLine().evaluateLisp("(ssget \"X\")"); };
    // Reads the entity anew at each call and returns a copy, so the checks see the state after the
    // latest command.
    const auto t = [&] { return *drawing().entity(text)->textData(); };

    select();
    dialogs.cancelInput();
    process(frm, "Skalowanie tekstów");
    // Cancel counts as the default factor 1, and a height of 1.0 times 1 stays 1.0.
    EXPECT_DOUBLE_EQ(t().height, 1.0);
    dialogs.answerInput("1");
    process(frm, "Skalowanie tekstów");
    EXPECT_DOUBLE_EQ(t().height, 1.0);
    // 0 and a text that is no number are asked again.
    for (const char* answer : {"0", "abc", "0,5"})
        dialogs.answerInput(answer);
    // One run takes the three answers: "0" and "abc" bring the question back, and "0,5" is read
    // with its decimal comma, so the height becomes 1.0 * 0.5 = 0.5.
    process(frm, "Skalowanie tekstów");
    EXPECT_DOUBLE_EQ(t().height, 0.5);
    const auto* asked = dialogs.last<InputQueryRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->caption, "Skalowanie elementów");
    // The box still offers 1 after the refused answers; it does not repeat what was typed.
    EXPECT_EQ(asked->value, "1");

    // Both ways of ending on the default must leave the rotation at 0: here "1" means no rotation,
    // not one degree.
    for (const bool cancel : {false, true}) {
        select();
        cancel ? dialogs.cancelInput() : dialogs.answerInput("1");
        process(frm, "Obracanie elementów zawierających origin");
        EXPECT_DOUBLE_EQ(t().rotation, 0.0) << (cancel ? "Cancel" : "\"1\"") << " ends the command";
    }
    select();
    // Written as "1,0" the same number does turn the text, so this is how a person asks for
    // exactly one degree.
    dialogs.answerInput("1,0");
    process(frm, "Obracanie elementów zawierających origin");
    // Clockwise is negative, and the angle is kept within one full turn: 0 - 1° becomes 359°,
    // about 6.2657 rad.
    EXPECT_NEAR(t().rotation, 2 * std::numbers::pi - std::numbers::pi / 180, 1e-9) << "1° clockwise";

    // Hidden entities come back only after Yes.
    cadhost::Entity hidden = cadhost::Entity::circle({9, 9, 0}, 1.0);
    hidden.visible = false;
    // The entity is moved into the drawing, so from here on it is reached through its handle and
    // not through the local variable.
    const cadhost::Handle circle = drawing().add(std::move(hidden));
    dialogs.answerMessage(mrCancel);
    process(frm, "Pokaż elementy ukryte");
    // An answer other than Yes must leave the circle hidden, because the operation cannot be
    // undone.
    EXPECT_FALSE(drawing().entity(circle)->visible);
    EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith("Operacji tej nie można będzie cofnąć."));
    dialogs.answerMessage(mrYes);
    process(frm, "Pokaż elementy ukryte");
    EXPECT_TRUE(drawing().entity(circle)->visible);
    close(frm);
}

TEST_F(EditingMenuTest, ARefusedOperationIsToldInTheStatusBar)
{
    TVelmarFrm& frm = started();
    drawing().add(cadhost::Entity::mtext("ul.", {0, 0, 0}, 1.0));
    trigger(frm, "Wcz1"); // nothing selected
    // The text is in the drawing but not selected, so the item has nothing to work on; the message
    // names the command by its caption.
    EXPECT_EQ(frm.StatusBar2->currentMessage(), "Nie udało się wykonać polecenia „Maska tekstu”.");
    close(frm);
}

// "Symbol" without a name leaves the choice to AutoCAD's own INSERT.
// Offered in AutoCAD once "Narzędzia" opens: the attributes of the blocks the person takes
// become texts of the model space.
TEST_F(EditingMenuTest, BlockAttributesBecomeTextsFromTheProcessingMenu)
{
    TVelmarFrm& frm = started();
    // The block definition comes first, as the insert below refers to it by name.
    drawing().addBlock("ZNAK");
    cadhost::Entity insert = cadhost::Entity::insert("ZNAK", {5, 5, 0});
    cadhost::Entity attribute(cadhost::EntityKind::Attribute);
    attribute.data<cadhost::AttributeData>().tag = "NR";
    attribute.data<cadhost::AttributeData>().text.text = "17";
    // The attribute sits at (6, 7), away from the insertion point (5, 5), so the check of the new
    // text shows which of the two positions it took.
    attribute.data<cadhost::AttributeData>().text.position = {6, 7, 0};
    insert.data<cadhost::InsertData>().attributes.push_back(attribute);
    const cadhost::Handle block = drawing().add(std::move(insert));
    // Opening "Narzędzia" is what makes the item available; without this signal the check for an
    // enabled action in trigger() could fail.
    emit frm.findChild<QMenu*>("Narzdzia1")->aboutToShow();
    // The capital letter in "wSzystkie" is the key of the option, so S takes all blocks.
    user.expecting("Wybierz opcję - wSzystkie/[Wybrane]:").type("S");
    trigger(frm, "MenuItemAcadExplodeBlockAttr");
    EXPECT_EQ(user.pending(), 0);
    // The insert itself survives under its old handle and loses just its attributes.
    EXPECT_TRUE(drawing().entity(block)->data<cadhost::InsertData>().attributes.empty());
    const cadhost::Entity* text = drawing().newest();
    ASSERT_EQ(text->kind(), cadhost::EntityKind::Text);
    EXPECT_EQ(text->textData()->text, "17");
    EXPECT_EQ(text->textData()->position, (cadhost::Point3{6, 7, 0}));
    EXPECT_TRUE(user.messages().contains("Przetworzonych 1 atrybutów na teksty, w 1 blokach."));
    close(frm);
}

TEST_F(EditingMenuTest, ASymbolWithoutANameStartsTheInsertCommand)
{
    TVelmarFrm& frm = started();
    dialogs.cancelInput();
    // Cancelling the name box hands over to INSERT, which asks on the command line instead. Escape
    // there must leave the model space empty.
    user.expecting("Podaj nazwę bloku").escape();
    trigger(frm, "Symbol1");
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    close(frm);
}

// These checks are on plain text functions, so no main window is started.
TEST_F(EditingMenuTest, IdentifiersNameTheirHandles)
{
    // The cases fix the rules: the handle follows "ID-H" or "IDH", a tail such as "_2019" is cut
    // off but the short "_3" stays, blanks around are dropped, and text without a marker comes
    // back unchanged.
    const struct
    {
        const char* identifier;
        const char* handle;
    } cases[] = {
        {"ID-H1A2B", "1A2B"},          {"PL.XIDH1A2B_2019", "1A2B"}, {"XIDH12_3", "12_3"},
        {"  ID-H4F  ", "4F"},          {"1234", "1234"},             {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandleFromIdentifier(c.identifier), c.handle) << c.identifier;
    EXPECT_TRUE(IsElementHandleText("1A2B"));
    // This is 2^64 - 1, the largest 64-bit number. Its 20 digits are more than the 16 a
    // hexadecimal handle of that size needs, so the length limit must leave room for decimal IDs.
    EXPECT_TRUE(IsElementHandleText("18446744073709551615")) << "a 64-bit element ID";
    EXPECT_FALSE(IsElementHandleText("1A2B\")(command \"_ERASE"));
    // HandleFromIdentifier returns this very text for "XIDH12_3", so its result still has to pass
    // this check before it is used as a handle.
    EXPECT_FALSE(IsElementHandleText("12_3"));
}

TEST_F(EditingMenuTest, TheSearchShowsTheElementOfAnIdentifier)
{
    TVelmarFrm& frm = started();
    const cadhost::Handle text = drawing().add(cadhost::Entity::text("Polna", {200, 300, 0}, 1.0));
    dialogs.answerInput("ID-H" + cadhost::handleText(text));
    trigger(frm, "Szukanieelementuwgidentyfikatora1");
    const MessageRequest* shown = dialogs.last<MessageRequest>();
    // Having no message at all is fine, and so is a different one; the null test comes first
    // because last() may have nothing to return.
    EXPECT_TRUE(!shown || shown->text != "Nie znaleziono elementu.") << "found and shown";

    // The first identifier is well formed but names no element of the drawing, the second is no
    // handle at all; the person gets the same answer for both.
    for (const QString& wrong : {QString("ID-HFFFFF"), QString("ID-H1\")(command \"_ERASE\" \"_ALL\" \"\")")}) {
        dialogs.answerInput(wrong);
        dialogs.answerMessage(mrOk);
        trigger(frm, "Szukanieelementuwgidentyfikatora1");
        ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
        EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Nie znaleziono elementu.");
    }
    // The text is still there, so the command written inside the second identifier was not carried
    // out.
    EXPECT_NE(drawing().entity(text), nullptr);
    close(frm);
}

} // namespace
