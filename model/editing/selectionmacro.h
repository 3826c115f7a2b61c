#pragma once

#include <QString>
#include <QStringList>

// The frame of the MicroStation BASIC macros that edit the selected elements, or those in the
// fence when nothing is selected: graphic-group lock and messages off, one undo mark for the
// whole run, a loop that reads each member into "elem" (its origin goes into "point"), and the
// settings restored at the end. The caller gives its own declarations, what runs before the
// loop and the loop's body; `beforeMain` comes ahead of "Sub main" (functions).
struct SelectionMacroParts
{
    QStringList beforeMain;
    QStringList declarations;
    QStringList beforeLoop;
    QStringList body;
};
QStringList SelectionMacro(const SelectionMacroParts& parts);

// The type test of the scale and rotate filters: 1 texts, 2 cells, 3 either; none for 0 and
// for kinds above 3. An empty list when there is no test.
QStringList UstnKindTest(int kind);

// A number as the macros write it: fixed-point with "." and the decimals given.
QString MacroNumber(double value, int decimals);

// Starts the macro without waiting: it tells what it did on the CAD's status line. 1 sent, 0
// refused.
int RunEditingMacro(const QStringList& lines);
