#pragma once

#include "tools/frames/frameproject.h"

#include <QString>

// "Start" of the frame generator: every sheet of the list framed in the CAD, into the active
// drawing or each into a file of its own made from the seed, then the reference files attached,
// moved, scaled, clipped and merged. The abort window "Trwa kreślenie ramek" runs meanwhile.
// Whichever way the run ends (the last sheet, Abort, the stop button, an offset that is no
// expression) the CAD leaves batch mode, the link this run opened is closed and the two files
// of the abort window are gone.

struct FrameRunReport
{
    bool started = false; // false: refused before anything was drawn
    int sheets = 0;       // sheets framed
    int references = 0;   // reference files attached
    bool stopped = false; // the person stopped or aborted the run
    QString error;        // in Polish, what ended the run early
};

// The two files of the abort window in the temporary folder.
inline const QString kFrameRunControlFile = QStringLiteral("Vekto_op.tmp");
inline const QString kFrameRunStopFile = QStringLiteral("Vekto_br.tmp");

FrameRunReport DrawFrames(const FrameProject& project, const FrameFolders& folders);
