#pragma once

#include "tools/pointtable/pointlistfile.h"

#include <QString>

// The point-base link: where the program gets the points of a point file. The sibling
// point-base program and its library do not exist on this system; the program reads the
// formats of its own point files itself: the point-list text file ("N X Y H K", blanks between
// the fields) and the C-GEO point table (Paradox ".db").

// The file-dialog filter of the point files the link reads ("Description|*.ext|...").
QString GetPointFormats();

// Whether point files can be read; false, after telling the user, when no format is known.
bool CheckPointBaseProgram();

// Reads the file point by point into the callback. ErrorText is empty when the file was read;
// otherwise it says why not. A file that is read only in part keeps the points reported so far.
// The result counts the lines of a point list that held no point.
PointListSkipped LoadPointBase(const PointCallback& callback, const QString& fileName, QString& errorText);

// The message of a missing point-base program, as the link's warning shows it.
QString PointBaseProgramMissingMessage();
