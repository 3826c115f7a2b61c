#pragma once

#include <QPoint>
#include <QStringList>

class QMenu;
class QMenuBar;
class QWidget;
class TOvGrid;
class QString;

// Menus chosen with the mouse as a person does, a double click, a cell typed into.

// A click on the menu bar's entry, then on each entry of the path; the last one runs its
// command (inside the click). Fails the test when an entry is missing or disabled.
void ChooseMenuItem(QMenuBar* bar, const QStringList& path);
// The pop-up of a widget opened by the right button at `at` (the widget's coordinates; for a
// scroll area, its viewport's), then its entry clicked. Fails the test when no pop-up shows.
void ChoosePopUpItem(QWidget* widget, QPoint at, const QString& caption);
// A person's double click at `at`: a click, then the second press, which is the double click.
void DoubleClick(QWidget* widget, QPoint at);
// Typed into the grid's current cell as a person does: the first key opens the cell's editor,
// the rest go into it, then Enter. Fails the test when no editor opens.
void TypeIntoCurrentCell(TOvGrid* grid, const QString& text);
