#pragma once

#include <QString>

class QWidget;

namespace cadhost {

class Documents;
class Drawing;

// What the AutoCAD family asks before a changed drawing is closed: "Zapisać zmiany w
// <name>?" with Tak, Nie and Anuluj (a message box "CadSaveChanges"). Tak saves the drawing to
// its file, or to the file chosen in the save dialog ("CadSaveAs", in the documents folder)
// when it has none; a save that fails is said and counts as Anuluj. False when the person
// cancelled: the drawing stays open.
bool askToSaveChanges(QWidget* parent, Documents& documents, Drawing& drawing);

// The same for every open drawing, one after another; false at the first Anuluj.
bool askToSaveAllChanges(QWidget* parent, Documents& documents);

} // namespace cadhost
