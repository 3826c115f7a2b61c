#pragma once

#include <QString>
#include <QStringList>

// Merges a DXF file that the program prepared into the active drawing. The AutoCAD family
// imports it (else inserts and explodes it) and drops the block the file itself became;
// MicroStation V8 copies its elements in through the bridge's VBA macro or through automation.
// With wantHandles, `handles` gets the handles of exactly the elements the merge made, in the
// order they were made. 1 merged, 0 not (also for other kinds). Opens the link when needed.
int vkMergePreparedDxf(const QString& fileName, bool wantHandles, QStringList& handles);

// The merge without the handles.
int vkImportDxf(const QString& fileName);
