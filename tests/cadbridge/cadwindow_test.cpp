/*
 * Drives vkActivateCadWindow against the simulated window list and checks which window ends up in
 * front. A test attaches a CAD or sets vkCadKind by hand, puts some other window in the
 * foreground, makes the call and reads WindowList back. WindowList is a single shared instance, so
 * the Notepad entries are removed again at the end of their tests.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadhost/window/drawingwindow.h"
#include "platform/windowlist.h"
#include "tests/cadbridge/cadfixture.h"

#include <QMainWindow>

using platform::SeamChannel;
using platform::WindowList;

using CadWindow = CadBridgeTest;

TEST_F(CadWindow, TheCadsWindowComesToTheFrontAndAHiddenOneIsShownAgain)
{
    startAcad(cadhost::AcadIdentity::autoCad(19));
    attachAs(CadKind::Acad);
    WindowList& windows = WindowList::instance();
    const platform::WindowHandle cad = acad->windowHandle();
    const platform::WindowHandle other = windows.add("Notepad", "notes.txt");
    ASSERT_EQ(windows.foreground(), other);

    vkActivateCadWindow();
    EXPECT_EQ(windows.foreground(), cad) << "found by its Hwnd";

    windows.bringToFront(other);
    windows.setVisible(cad, false);
    // Emptied so that the WM_USER count below covers the second activation alone.
    seam.transcript().clear();
    vkActivateCadWindow();
    EXPECT_TRUE(windows.find(cad)->visible);
    EXPECT_EQ(windows.foreground(), cad);
    EXPECT_EQ(seam.transcript().texts(SeamChannel::Window).filter("WM_USER").size(), 1)
        << seam.transcript().texts(SeamChannel::Window).join('\n').toStdString();
    windows.remove(other);
}

TEST_F(CadWindow, ASearchByTheCaptionDoesNotFindTheProgramsOwnWindow)
{
    startUstn();
    attachAs(CadKind::Ustn);
    // The caption looks like MicroStation's, but the class VelmarFrm is not the MstnTop expected
    // in front.
    QMainWindow main;
    main.setWindowTitle("MicroStation CONNECT - our own window");
    WindowList& windows = WindowList::instance();
    windows.addWidget(&main, "VelmarFrm");
    windows.bringToFront(windows.handleOf(&main));

    vkActivateCadWindow();

    const platform::WindowHandle front = windows.foreground();
    ASSERT_NE(front, 0u);
    EXPECT_EQ(windows.find(front)->className, "MstnTop");
    EXPECT_EQ(main.windowTitle(), "MicroStation CONNECT - our own window") << "restored";
}

TEST_F(CadWindow, KindsWithoutAWindowRuleAreLeftAlone)
{
    // No CAD is attached here: the kind alone has to make the call leave the foreground as it is.
    vkCadKind = CadKind::AcadR14;
    const platform::WindowHandle other = WindowList::instance().add("Notepad", "notes.txt");
    vkActivateCadWindow();
    EXPECT_EQ(WindowList::instance().foreground(), other);
    WindowList::instance().remove(other);
}
