#pragma once

#include "platform/profilefile.h"

#include <QList>

class QObject;

// The state of option controls kept in an ini file (configurations, projects). The section is
// the control's class as the file knows it and the key its objectName (its component name):
//   line edits (and TValEdit, file and folder edits)  "TEdit"        the text
//   QCheckBox                                           "TCheckBox"    "1" or "0"
//   QRadioButton                                        "TRadioButton" "1" or "0"
//   QComboBox                                           "TComboBox"    the selected index
//   QAction (a menu item)                               "TMenuItem"    checked, "1" or "0"
//   QSpinBox                                            "TSpinEdit"    the value
// Memos (QPlainTextEdit) and rich edits (QTextEdit) get a section named after the control with
// keys "0", "1", ... holding each line in double quotes. Grids (TOvGrid, or a TOvGridModel with
// an objectName) get a section of their own, written as text: "RowCount=", "ColCount=" and one
// line column "_" row "=" text per non-empty cell, with a double quote stored as "%%%034" and
// carriage return and line feed as "%%%013" and "%%%010". Other controls are left alone.

// While false, restoring and comparing a grid leave its header row out.
extern bool RestoreGridHeaderRow;

// False when the file could not be written.
bool SaveControlState(platform::ProfileFile& ini, QObject* control);
bool SaveControlStates(platform::ProfileFile& ini, const QList<QObject*>& controls);
// A control whose key is missing keeps its state.
void RestoreControlState(const platform::ProfileFile& ini, QObject* control);
void RestoreControlStates(const platform::ProfileFile& ini, const QList<QObject*>& controls);

// The grid forms of the two above; the grid is a TOvGrid or a TOvGridModel.
bool SaveGridState(platform::ProfileFile& ini, QObject* grid);
void RestoreGridState(const platform::ProfileFile& ini, QObject* grid);

// True when the file holds the control's key (for memos and grids: its section).
bool IsControlStateSaved(const platform::ProfileFile& ini, const QObject* control);
// True when every control still holds the state stored in the file. Memos are not compared:
// their changes do not make a configuration changed.
bool ControlStatesUnchanged(const platform::ProfileFile& ini, const QList<QObject*>& controls);
