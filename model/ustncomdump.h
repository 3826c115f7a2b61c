#pragma once

#include "platform/autovalue.h"

#include <QString>
#include <QStringList>

// The MicroStation element dump (ustndump.h) written by the program itself over automation, for
// the CONNECT edition, which runs no BASIC. Modes are those of ReadElements (readelements.h):
// 0 every graphic element of the active model or of the reference FileNumber, 1 the selection,
// 3 an element the user picks (X, Y in survey order, Z the height), 4 the element of the handle
// PromptOrHandle; 10 more writes only the type and geometry keys. False when the dump file
// could not be written.
bool WriteUstnComDump(const QString& dumpFile, const QString& fileNumber,
                      const QString& promptOrHandle, int mode, double& X, double& Y, double& Z);

// One element as a block of the given nesting level, its components one level deeper.
void WriteUstnComElementBlock(QStringList& out, int level, const platform::AutoValue& element,
                              const platform::AutoValue& application, bool withProperties);
// The keys of one element.
void WriteUstnComElementInfo(QStringList& out, int level, const platform::AutoValue& element,
                             bool withProperties, const platform::AutoValue& application);
// "RotationMatrix", its nine values row by row, then "Rotation": clockwise radians.
void WriteUstnComRotation(QStringList& out, const platform::AutoValue& matrix);
// The element's type number when MicroStation has one of that number, else 255.
int UstnElementType(const platform::AutoValue& element);
