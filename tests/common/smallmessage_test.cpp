/*
 * Shows and hides the small notice window and checks that there is at most one at a time.
 */
#include "common/smallmessage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace {

// Qt lists top-level widgets even when they are hidden, so an empty result after hiding means that
// the notice is gone and not merely invisible.
QList<TSmallMessageFrm*> notices()
{
    QList<TSmallMessageFrm*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* notice = qobject_cast<TSmallMessageFrm*>(widget))
            found << notice;
    return found;
}

} // namespace

TEST(SmallMessage, NoticeReplacesTheOneShownAndHidesOnce)
{
    HideSmallMessage(); // none shown: nothing happens
    EXPECT_TRUE(notices().isEmpty());

    ShowSmallMessage("Wczytywanie konfiguracji, proszę czekać...");
    ShowSmallMessage("Proszę czekać...");
    const auto shown = notices();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front()->isVisible());
    EXPECT_EQ(shown.front()->Panel1->text(), "Proszę czekać...");
    EXPECT_EQ(shown.front()->objectName(), "SmallMessageFrm");
    EXPECT_EQ(shown.front()->size(), QSize(255, 42));

    HideSmallMessage();
    EXPECT_TRUE(notices().isEmpty());
    HideSmallMessage();
}
