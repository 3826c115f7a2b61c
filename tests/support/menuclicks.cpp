/*
 * Drives menus and a grid cell with synthesized mouse and key events, so a test passes through the
 * widgets' own handlers. Both menu functions look an entry up by its caption, wait until its menu
 * is visible and click the centre of the entry's rectangle. A failed check ends only the helper,
 * not the test that called it, which runs on unless it looks for the failure itself.
 */
#include "tests/support/menuclicks.h"

#include <gtest/gtest.h>

#include "common/ovgrid.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// The whole text is compared, so the caption must include any mnemonic "&" the action's text
// holds; the first match wins. Null comes back with the failure already recorded, so callers just
// stop.
QAction* entryOf(const QList<QAction*>& actions, const QString& caption)
{
    for (QAction* action : actions)
        if (!action->isSeparator() && action->text() == caption)
            return action;
    ADD_FAILURE() << "no menu entry " << caption.toStdString();
    return nullptr;
}

bool waitUntilShown(QMenu* menu)
{
    // At most 100 waits of 10 ms, about a second; qWait runs the event loop, without which a menu
    // still to be shown would not appear.
    for (int wait = 0; wait < 100 && !menu->isVisible(); ++wait)
        QTest::qWait(10);
    return menu->isVisible();
}

void clickEntry(QMenu* menu, QAction* item)
{
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

} // namespace

void ChooseMenuItem(QMenuBar* bar, const QStringList& path)
{
    ASSERT_NE(bar, nullptr);
    QAction* entry = entryOf(bar->actions(), path.value(0));
    if (!entry)
        return;
    // For the path {"A", "B"} this click opens A's menu and the loop's one pass clicks B. An entry
    // without a submenu has a null menu(), which ends the loop.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry).center());
    QMenu* menu = entry->menu();
    for (int i = 1; i < path.size() && menu; ++i) {
        ASSERT_TRUE(waitUntilShown(menu)) << "the menu of " << path[i - 1].toStdString();
        QAction* item = entryOf(menu->actions(), path[i]);
        if (!item)
            return;
        clickEntry(menu, item);
        menu = item->menu();
    }
}

void ChoosePopUpItem(QWidget* widget, QPoint at, const QString& caption)
{
    ASSERT_NE(widget, nullptr);
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* target = area ? area->viewport() : widget;
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
    // The desktop sends the pop-up request after the right button, as on the real screen.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &request);
    // sendEvent returns only after the handler has, so the pop-up must be open by now; a handler
    // running its menu with exec() would hold the call above.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no pop-up for " << caption.toStdString();
    ASSERT_TRUE(waitUntilShown(menu));
    if (QAction* item = entryOf(menu->actions(), caption))
        clickEntry(menu, item);
}

void DoubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

void TypeIntoCurrentCell(TOvGrid* grid, const QString& text)
{
    ASSERT_FALSE(text.isEmpty());
    // The text is split between two widgets: for "12.5" the grid gets "1", which opens the editor,
    // and the editor gets "2.5".
    QTest::keyClick(grid, text.at(0).toLatin1());
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "typing opens the cell's editor";
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The closed editor goes at once, so that the next cell's is the one found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
