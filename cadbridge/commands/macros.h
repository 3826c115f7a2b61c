#pragma once

#include <QString>
#include <QStringList>

// Generated MicroStation BASIC macros, run by the key-in "MACRO" from "ovustnc.bas" in the
// temporary folder. A macro answers by writing its own answer file; texts put into its lines
// from outside go through vkBasicString (cadbridge/escaping.h). MicroStation CONNECT (version 10
// and later) runs no BASIC: every run is refused there.

// Runs the lines. With `wait` and a last line "End Sub" (any case) the macro also prints "123"
// into a fresh completion marker, which is waited for (WaitForFile with the texts and times
// given); with `wait` and another last line the bridge waits until MicroStation is idle.
// Result: 2 the marker came, 1 sent otherwise, 0 refused, failed or not finished in time (the
// compiled macro is then made harmless so that it cannot run again).
int vkRunMacroText(const QStringList& lines, bool wait, const QString& infoText, int showMode,
                   int seconds, const QString& timeoutText);
// The waiting run with the bridge's texts: "Komunikacja z <CAD>...", 12 seconds, the time-out
// text of vkFrm.
int vkRunMacroLines(const QStringList& lines);

// Waits until MicroStation has worked off everything sent to it before (a macro that only
// writes a file, which MicroStation runs in turn). 1 done, 0 time-out or abort, -100 not
// MicroStation.
int vkWaitUntilIdle();

// The text of the bridge's waits for the CAD: "Komunikacja z <CAD>...".
QString vkCommunicationText();
