/*
 * Checks the process-wide list of windows, which holds both entries added by class and title and
 * the program's own Qt widgets. It is ordered front to back in two bands, topmost windows before
 * the others. Widget entries follow their widget's title and lifetime by themselves; other entries
 * stay until removed.
 */
#include "platform/windowlist.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <QWidget>

using namespace platform;

TEST(WindowList, FollowsOwnWindowsAndKeepsTopmostInFront)
{
    WindowList& list = WindowList::instance();
    const WindowHandle cad = list.add("AfxMDIFrame", "Drawing1.dwg - CAD");
    // Declared outside the block, so the handle can still be looked up once the widget is
    // destroyed.
    WindowHandle own = 0;
    {
        QWidget widget;
        widget.setWindowTitle("Velmar");
        own = list.addWidget(&widget, "TVelmarFrm");
        EXPECT_EQ(list.handleOf(&widget), own);
        EXPECT_EQ(list.windows().front().handle, own) << "the newest window is in front";

        // The list is not told of the change; the entry has to follow the widget's title.
        widget.setWindowTitle("Velmar - mapa500.cfg");
        EXPECT_EQ(list.find(own)->title, "Velmar - mapa500.cfg");

        list.setTopMost(cad, true);
        EXPECT_EQ(list.windows().front().handle, cad);
        // Brings the window to the front of its own band only, so it becomes second, behind the
        // topmost one.
        list.bringToFront(own);
        EXPECT_EQ(list.windows().front().handle, cad) << "topmost stays above";
        EXPECT_EQ(list.windows()[1].handle, own);
        EXPECT_EQ(list.findByClass("afxmdiframe"), cad);
    }
    EXPECT_EQ(list.find(own), nullptr) << "a destroyed window leaves the list";
    // No widget ends this entry, and the list is shared by all tests in the process, so it is
    // removed by hand.
    list.remove(cad);
    EXPECT_EQ(list.find(cad), nullptr);
}

TEST(WindowList, AModalWindowChangesBandWhileItRuns)
{
    WindowList& list = WindowList::instance();
    QDialog dialog;
    const WindowHandle handle = list.addWidget(&dialog, "TVektodetectFrm");
    bool stillRunning = false;
    // Runs once exec() has started its loop. Changing window flags in Qt hides a widget, and
    // hiding a dialog ends its exec(), so a plain change of the flag would close the dialog here.
    QTimer::singleShot(0, &dialog, [&] {
        list.setTopMost(handle, true);
        list.setTopMost(handle, false);
        // Posted after the changes: it runs only if the dialog's loop kept going.
        QTimer::singleShot(0, &dialog, [&] {
            stillRunning = dialog.isVisible();
            dialog.accept();
        });
    });
    // A dialog ended by hiding would return Rejected instead.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stillRunning) << "the band changed without hiding the window";
    EXPECT_FALSE(list.find(handle)->topMost);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}
