#pragma once

#include <QString>

// Key-ins and command lines sent to the CAD by the road the link has: automation (the input
// queue, SendCommand, RunCommand) or the DDE conversation. Texts built from outside input must
// come through cadbridge/escaping.h.

// MicroStation: the key-in (";" separates several; a text over 255 characters sends its tail
// through an "@" file). AutoCAD family: the command line (CR ends each line), after ending a
// running command with vkCancelPrefix; with `wait`, returns when the CAD's CMDACTIVE says the
// command has ended. 1 sent, 0 failed (or the wait ran out), -100 not for this kind or link.
// `finished` (optional) tells whether the CAD is known to have worked the text off when this
// returns (a waited command seen ended); over DDE that is never known.
int vkSendCommandEx(const QString& command, bool wait, bool* finished = nullptr);
int vkSendCommand(const QString& command);

// The AutoCAD-family CMDACTIVE: bit 0 a command, 1 a transparent command, 3 a dialog runs; -1
// when it cannot be read, -100 for other kinds or without automation.
int vkIsCommandActive();

// How long a waited AutoCAD-family command may run, and how long the CAD may stop answering
// while it runs, before the wait gives up with 0.
inline constexpr int kCommandWaitLimitMs = 10 * 60 * 1000;
inline constexpr int kSilentCadLimitMs = 30 * 1000;
