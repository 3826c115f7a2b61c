#pragma once

#include <QString>

class QAction;
class QMenu;

// A menu item named as its handlers and tests find it. `built`: the program has its command;
// an item without one stays disabled, whatever enables its name by the CAD's kind.
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, bool built = false);

// A submenu; its item in the parent menu carries the same name.
QMenu* AddSubmenu(QMenu* menu, const char* name, const QString& caption);
