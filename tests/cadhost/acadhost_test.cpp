/*
 * Checks what other programs can see of a running CAD: its ProgIDs, its top-level window, its DDE
 * service, and what becomes of objects they still hold once it is gone. Text that comes in as
 * typed characters, as copy data or by DDE ends up at the same command line and in the Command
 * channel of the transcript. Tests that need another identity or a shorter life build their own
 * AcadHost inside a SeamTestScope; the others use the fixture.
 */
#include "acadfixture.h"

#include "cadhost/acad/acadhost.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/window/drawingwindow.h"

#include "platform/activeobjects.h"
#include "platform/dde.h"
#include "platform/transcript.h"
#include "platform/windowlist.h"
#include "platform/windowmessages.h"

using namespace cadhost;
using platform::AutomationError;
using platform::AutoValue;
using platform::SeamChannel;

// The program tells the CADs of the family apart by what it finds under which ProgID.
TEST(AcadIdentityTest, EachIdentityAnswersUnderItsOwnProgIds)
{
    // answers must find the CAD and silent must raise while this identity is the one running;
    // indexBase is the index of the first item in a collection.
    struct Case
    {
        AcadIdentity identity;
        const char* answers;
        const char* silent;
        const char* name;
        int indexBase;
    };
    const Case cases[] = {
        {AcadIdentity::autoCad(19), "AutoCad.Application", "BricscadApp.AcadApplication", "AutoCAD",
         0},
        {AcadIdentity::autoCad(23), "AutoCAD.Application.23", "AutoCAD.Application.19", "AutoCAD",
         0},
        {AcadIdentity::bricsCad(20), "BricscadApp.AcadApplication", "AutoCAD.Application",
         "BricsCAD", 0},
        {AcadIdentity::zwCad(2020), "ZWCAD.Application", "AutoCAD.Application", "ZWCAD", 1},
        {AcadIdentity::gstarCad(2012), "Gcad.Application", "ICAD.Application", "GstarCAD", 0},
        {AcadIdentity::progeCad(2018), "ICAD.Application", "AutoCAD.Application", "progeCAD", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // Scope and host are made anew for each case and destroyed in reverse order, so no
        // registration reaches the next identity.
        platform::SeamTestScope seam;
        AcadHost cad(c.identity);
        platform::ActiveObjects& objects = platform::ActiveObjects::instance();
        const AutoValue app = objects.getActiveObject(c.answers);
        EXPECT_EQ(app.get("Name"), AutoValue(c.name));
        EXPECT_EQ(app.get("Version"), AutoValue(c.identity.version));
        // Creating the object gives the running CAD, not a second one.
        EXPECT_EQ(objects.createObject(c.answers), app);
        EXPECT_THROW(objects.getActiveObject(c.silent), AutomationError);
        const AutoValue doc = app.get("ActiveDocument");
        EXPECT_EQ(doc.call("GetVariable", {"ACADVER"}), AutoValue(c.identity.version));
        doc.get("ModelSpace").call("AddPoint", {AutoValue::point(0, 0, 0)});
        // The space holds a single point, so it is found at 0 or at 1 depending on the base.
        EXPECT_NO_THROW(doc.get("ModelSpace").item(c.indexBase));
    }
    EXPECT_THROW(platform::ActiveObjects::instance().getActiveObject("AutoCAD.Application"),
                 AutomationError)
        << "the registrations go with the CAD";
}

TEST_F(AcadTest, WindowIsListedWithItsClassAndTheCaptionAndTakesKeysAndCopyData)
{
    const platform::WindowHandle hwnd = cad->windowHandle();
    const platform::TopLevelWindow* window = platform::WindowList::instance().find(hwnd);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->className, cad->identity().windowClass);
    EXPECT_EQ(window->title, "Autodesk AutoCAD - [Rysunek1.dwg]");
    EXPECT_EQ(application().get("Caption"), AutoValue(window->title));
    EXPECT_EQ(application().get("Hwnd").toInt64(), qint64(hwnd));

    // The count is read right after the loop with no event processing in between, so the test
    // relies on posted characters having taken effect by then.
    for (const QChar c : QStringLiteral("_POINT 1,2\r")) {
        platform::postMessage(hwnd, platform::WmChar, c.unicode(), 1);
    }
    ASSERT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_EQ(drawing().newest()->data<PointData>().position, (Point3{1, 2, 0}));

    EXPECT_EQ(platform::sendCopyData(hwnd, 0, 0, platform::copyDataFromText("_POINT 3,4\r")), 1);
    EXPECT_EQ(drawing().modelSpace().count(), 2);
    // Characters posted one by one are recorded as one text up to the carriage return, just like
    // the copy data.
    EXPECT_EQ(seam.transcript().texts(SeamChannel::Command),
              (QStringList{"_POINT 1,2\r", "_POINT 3,4\r"}));
}

TEST_F(AcadTest, DdeServiceOfTheReleaseTakesCommandTexts)
{
    platform::DdeClientConversation dde;
    // The service name carries the release: the fixture's default identity is 19, so R20 finds no
    // partner.
    EXPECT_FALSE(dde.setLink("AutoCAD.R20.DDE", "SYSTEM"));
    ASSERT_TRUE(dde.setLink("AutoCAD.R19.DDE", "SYSTEM"));
    // Each carriage return ends one answer; the last, empty one ends the layer command.
    EXPECT_TRUE(dde.executeMacro("(command)\r_-layer\r_n\rŻwirownia\r\r", true));
    EXPECT_TRUE(drawing().layers().find("Żwirownia")) << "code page 1250 text arrives whole";
    EXPECT_EQ(seam.transcript().texts(SeamChannel::Command),
              QStringList{"(command)\r_-layer\r_n\rŻwirownia\r\r"});
}

TEST(AcadHostLifetime, ObjectsKeptAfterTheCadHasGoneRaise)
{
    platform::SeamTestScope seam;
    // Declared outside the inner block so that both references outlive the host.
    AutoValue document;
    AutoValue line;
    {
        AcadHost cad;
        document = platform::ActiveObjects::instance()
                       .getActiveObject("AutoCAD.Application")
                       .get("ActiveDocument");
        line = document.get("ModelSpace")
                   .call("AddLine", {AutoValue::point(0, 0, 0), AutoValue::point(1, 0, 0)});
    }
    EXPECT_THROW(document.get("Name"), AutomationError);
    EXPECT_THROW(line.get("Layer"), AutomationError);
}
