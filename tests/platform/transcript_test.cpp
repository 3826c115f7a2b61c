/*
 * Drives the fake CAD by automation, DDE and window messages in turn, and checks that everything
 * lands in one transcript in the order it happened. Recording belongs to a SeamTestScope: it is on
 * inside one unless switched off, and off again after it.
 */
#include "fakecad.h"

#include "platform/activeobjects.h"
#include "platform/codepage.h"
#include "platform/dde.h"
#include "platform/seamtestscope.h"
#include "platform/windowmessages.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Transcript, KeepsTheOrderAcrossChannels)
{
    SeamTestScope seam;
    const auto app = std::make_shared<fakecad::Application>();
    const Registration running =
        ActiveObjects::instance().registerActiveObject("AutoCAD.Application", app);
    // The CAD's DDE service hands what it gets to its command line, as the command channel shows.
    const Registration service = DdeServers::instance().registerServer(
        "AutoCAD.R20.DDE", "SYSTEM", [](const QByteArray& text, bool) {
            Transcript::instance().recordCommand(fromCp1250(text));
            return true;
        });
    const WindowHandle window = WindowList::instance().add("AfxFrame", "Rysunek1.dwg");

    const AutoValue acad = ActiveObjects::instance().getActiveObject("AutoCAD.Application");
    // Kept in a variable, so reading ActiveDocument is recorded once, however often the document
    // is used below.
    const AutoValue document = acad.get("ActiveDocument");
    document.call("SendCommand", {"_LINE 0,0 1,1\r\r"});
    DdeClientConversation conversation;
    ASSERT_TRUE(conversation.setLink("AutoCAD.R20.DDE", "SYSTEM"));
    ASSERT_TRUE(conversation.executeMacro("(princ)\r", false));
    // Each step of the chain is recorded by itself: Layers, then Item(0), then the change of
    // Color. Item(0) is the layer "0" that a new document has.
    document.get("Layers").item(0).put("Color", 5);
    postMessage(window, WmUser, 0, 0);
    document.call("SetVariable", {"CMDECHO", 0});
    WindowList::instance().remove(window);

    // A SendCommand gives two lines, the automation call and then the command recorded by the fake
    // document. The DDE macro does likewise: its own line comes before the one recorded by its
    // handler, so a cause always stands before its effect here.
    EXPECT_EQ(seam.transcript().lines(),
              QStringList({
                  "automation: GetActiveObject(\"AutoCAD.Application\")",
                  "automation: Application.ActiveDocument",
                  "automation: Document.SendCommand(\"_LINE 0,0 1,1\r\r\")",
                  "command: _LINE 0,0 1,1\r\r",
                  "dde link: AutoCAD.R20.DDE|SYSTEM",
                  "dde AutoCAD.R20.DDE|SYSTEM: (princ)\r",
                  "command: (princ)\r",
                  "automation: Document.Layers",
                  "automation: Layers.Item(0)",
                  "automation: Layer.Color = 5",
                  "window AfxFrame: WM_USER(0x0, 0x0)",
                  "automation: Document.SetVariable(\"CMDECHO\", 0)",
              }));
    // Picks out a single channel; the two commands came by different ways, automation and DDE, and
    // still keep their order.
    EXPECT_EQ(seam.transcript().texts(SeamChannel::Command),
              QStringList({"_LINE 0,0 1,1\r\r", "(princ)\r"}));
}

TEST(Transcript, RecordsNothingUnlessRecording)
{
    // Made outside the inner block, so the same document can be used again after the scope has
    // ended.
    const AutoValue document(std::make_shared<fakecad::Document>());
    {
        SeamTestScope seam;
        // The fake's SendCommand calls recordCommand without asking whether recording is on, so
        // the transcript itself has to drop both that entry and the automation call.
        seam.transcript().setRecording(false);
        document.call("SendCommand", {"_REGEN\r"});
        EXPECT_TRUE(seam.transcript().entries().empty());
    }
    document.call("SendCommand", {"_REGEN\r"});
    EXPECT_TRUE(Transcript::instance().entries().empty()) << "off outside a test's scope";
}
