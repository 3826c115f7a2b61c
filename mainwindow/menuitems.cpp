/*
 * Adds items and submenus to menus; an item's `built` flag is also kept as a dynamic property, so
 * it can still be read after the enabled state has changed.
 */
#include "mainwindow/menuitems.h"

#include <QAction>
#include <QMenu>

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, bool built)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(built);
    action->setProperty("built", built);
    return action;
}

QMenu* AddSubmenu(QMenu* menu, const char* name, const QString& caption)
{
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}
