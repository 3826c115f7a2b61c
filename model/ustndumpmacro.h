#pragma once

#include <QString>
#include <QStringList>

// The MicroStation BASIC macro that writes the element dump (ustndump.h) in V7 and V8. A
// block per element with its components one level deeper; V7 knows levels by number only.

// The subs that write one element block of the MbeElement given, as #1 (before Sub Main).
QStringList UstnDumpMacroFunctions(bool v7);

// Modes 0 (every element of the file: 0 the active one, n its n-th reference), 1 (the
// selection set, else the fence's contents) and 4 (the element at filePos): the whole macro, writing into dumpFile.
QStringList UstnDumpMacro(int mode, const QString& dumpFile, int fileNumber, qint64 filePos, bool v7);

// Mode 3, inside the bridge's locate macro: the point clicked into pointFile (x, y, z), then
// the located element's block into dumpFile, and the element redrawn.
QStringList UstnDumpLocateBody(const QString& dumpFile, const QString& pointFile);
