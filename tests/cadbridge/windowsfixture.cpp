/*
 * Carries the attachment probe, the check after each test that no scripted dialog or window was
 * left over or came unasked, and the search for an open dialog by name.
 */
#include "tests/cadbridge/windowsfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"

#include <QApplication>

#include <algorithm>

bool ProbeAttachment::initialize()
{
    if (vkCadKind == CadKind::None)
        return false;
    attempts.push_back(vkCadKind);
    // Counted before `during` runs, so an attempt started from inside it is recorded with depth 2.
    deepest = std::max(deepest, ++m_depth);
    if (during)
        during(vkCadKind);
    --m_depth;
    vkConnected = vkCadKind == runningKind;
    vkLinkOpen = vkConnected;
    return vkConnected;
}

void BridgeWindowsTest::TearDown()
{
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
}

QDialog* openWindow(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QDialog*>(widget);
            window && window->isVisible() && window->objectName() == name)
            return window;
    return nullptr;
}
