#pragma once

#include <QString>

// A point the user gives in the CAD, asked for with a prompt: a click, or coordinates typed at
// the CAD's prompt. The point comes back in survey coordinates (X the CAD's y, Y its x).

// X, Y and Z are 0 until a point is given. 1 a point was given, 0 the user cancelled (reset,
// Esc), did not answer within the wait (the wait window lets the user stop it) or the CAD
// failed; -100 for kinds other than 1, 2, 11, 12, 21, 31, 41 and 60.
int vkGetPoint(const QString& prompt, double& X, double& Y, double& Z);

// The text of the wait for a click: "Czekam na kliknięcie punktu.".
QString vkWaitForClickText();
