#pragma once

#include <QString>

// The abort program: a small separate program that shows a text with one button while a long
// run works in the CAD. Both files are names in the temporary folder: the window lasts while the
// control file exists and creates the stop file (holding "-1") when the user presses the button
// (or closes the window, when it was started with a close box). The run tests for the stop
// file between its steps.

// The program among the bridge's support files (programs here carry no ".exe").
inline const QString kCancelHelperProgram = QStringLiteral("CancelActiveCommand");
// What the stop file holds: an abort.
inline const QByteArray kCancelHelperStopText = QByteArrayLiteral("-1\r\n");

// Starts the abort program with `"Text" "ButtonText" "ControlFile" "FileName"` and ` "X"` for a
// close box; nothing happens when the program is missing.
void vkStartCancelHelper(const QString& text, const QString& buttonText, const QString& controlFile,
                         const QString& fileName, bool addX);
