/*
 * Checks window lookup by title, the topmost flag, enabling of mixed controls and the bit test.
 * The window tests work on a process-wide window list, so entries added by hand are taken out
 * again at the end.
 */
#include "common/windowutils.h"

#include "common/bitwise.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

TEST(WindowUtils, FindWindowByTitleContainsOrBeginsWith)
{
    platform::WindowList& list = platform::WindowList::instance();
    const auto cad = list.add("AcadFrame", "AutoCAD - [plan.dwg]");
    const auto cancel = list.add("TCancelFrm", "plan - przerwij");
    // With 1 the title must begin with the text, so only the second window matches; with 0 the
    // text may stand anywhere, as in "AutoCAD - [plan.dwg]".
    EXPECT_EQ(FindWindowByTitle("plan", 1), cancel);
    EXPECT_EQ(FindWindowByTitle("[plan", 0), cad);
    EXPECT_EQ(FindWindowByTitle("AutoCAD", 1), cad);
    EXPECT_EQ(FindWindowByTitle("nothing", 0), 0u);
    list.remove(cad);
    list.remove(cancel);
}

TEST(WindowUtils, SetTopMostOnAnOwnWindowRegistersIt)
{
    QWidget tool;
    tool.setWindowTitle("Zamykanie linii");
    SetTopMost(&tool, true);
    const auto handle = platform::WindowList::instance().handleOf(&tool);
    // Handle 0 means not found, and the next line dereferences the entry, so the test has to stop
    // here.
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(platform::WindowList::instance().find(handle)->topMost);
    EXPECT_TRUE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(&tool, false);
    EXPECT_FALSE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(WindowUtils, EnableControlsTakesWidgetsAndActions)
{
    QPushButton button;
    QAction action(nullptr);
    // Neither a widget nor an action; like the null entry, it must be passed over without harm.
    QObject plain;
    EnableControls({&button, &action, &plain, nullptr}, false);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(action.isEnabled());
    EnableControls({&button, &action}, true);
    EXPECT_TRUE(button.isEnabled() && action.isEnabled());
}

TEST(Bitwise, IsBitSet)
{
    EXPECT_TRUE(IsBitSet(0b1010, 1));
    EXPECT_FALSE(IsBitSet(0b1010, 0));
    EXPECT_TRUE(IsBitSet(0x80, 7));
    // Valid bits are 0 to 7. Outside that range the answer is false even when all bits are set.
    EXPECT_FALSE(IsBitSet(0xff, 8));
    EXPECT_FALSE(IsBitSet(0xff, -1));
}
