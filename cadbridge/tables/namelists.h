#pragma once

#include <QString>

// Names of what the drawing holds, joined by CR LF in the CAD's order (no separator after the
// last); empty when there is nothing or the kind offers no such list. Each opens the link when
// it is not open.

// Block definitions of the AutoCAD family (with automation), without the spaces and anonymous
// blocks (names beginning with "*").
QString vkGetBlockNames();

// Levels of MicroStation V8 and later, layers of the AutoCAD family (with automation).
QString vkGetLevelNames();

// The files of the references attached to MicroStation's active model; reference slots without
// a file give nothing.
QString vkGetReferenceFileNames();
