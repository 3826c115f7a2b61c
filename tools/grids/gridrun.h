#pragma once

#include "tools/grids/gridrequest.h"

// The stop test's files in the temporary folder: the abort window lasts while the control file
// exists and leaves the stop file when the person presses "Przerwij".
inline const QString kGridControlFile = QStringLiteral("Vekto_op.tmp");
inline const QString kGridStopFile = QStringLiteral("ovustnc.bab");
// The input of the AutoCAD family's VBA routine.
inline const QString kGridVbaInputFile = QStringLiteral("Vekto_in.tmp");

// At most this many nodes are drawn, or written to the text export.
inline constexpr long long kMostGridNodesDrawn = 100'000;
inline constexpr long long kMostGridNodesExported = 1'000'000;

// Draws the grid of the request in the connected CAD, or writes its nodes to a text file the
// person names. Refused input (a spacing, a prefix, too many nodes) is told and nothing drawn;
// a missing block ends it silently. The person can stop the drawing with "Przerwij": what was
// drawn stays, and on the bridge's primitives one undo takes it all back. However it ends,
// batch mode is off, the abort window's files are gone and the block folder is as it was.
void RunGrid(const GridRequest& request);
