#pragma once

#include <QString>

// Waiting for a file that the CAD writes as its answer.

// The file counts as arrived: with mode 1 when it exists, with any other mode when it can be
// read and holds at least one byte (a file the CAD has created but not yet written does not).
bool FileHasArrived(const QString& fileName, int mode);

// Polls for the file, every 10 ms with mode 1 and every 700 ms otherwise, until Seconds - 1
// seconds have passed (show mode 0: one poll). Then show mode 2 gives up; show modes 0 and 1
// go on in the modal wait window, which checks every second and lets the user abort; in show
// mode 1 it stays off the screen until Seconds more seconds have passed and then shows
// TimeoutText (empty: InfoText and a standard message).
// Result: 1 the file exists (mode 1), 2 the file holds its answer (other modes), 0 time-out,
// abort or the window closed.
int WaitForFile(const QString& fileName, int mode, const QString& infoText, int showMode,
                int seconds, const QString& timeoutText);
