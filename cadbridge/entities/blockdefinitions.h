#pragma once

#include <QString>

// Block definitions of the AutoCAD family.

// Brings what a drawing file defines (line types, styles, blocks) into the open drawing by
// inserting the file at 0,0,0 and deleting the reference again. With dropNewBlock the block
// that the insert made of the file itself (named as the file) goes too, unless the drawing had
// it before. When the CAD refuses the file, it is inserted as the block primitive inserts it
// (vkInsertBlock) and the reference erased by the command line. 1 done, else the block
// primitive's result; 0 the file does not exist, or another kind.
int vkLoadBlockDefinition(const QString& fileName, bool dropNewBlock);

// The drawing has a block definition of that name.
bool vkBlockExists(const QString& name);
