#pragma once

#include <QString>

// What the user sees of the bridge in the CAD: texts on its prompt or status line and the view.

// MicroStation V8 over automation: Command into the command field and Prompt into the prompt
// field (a single "@" leaves that field alone). AutoCAD family over automation: "Command:
// Prompt" on the command line. 1 shown, 0 not possible over this link, -100 other kinds.
int vkShowPrompt(const QString& command, const QString& prompt);

// Zooms the CAD's view to the rectangle of two corners in interface coordinates (X northing,
// Y easting). 1 done, 0 failed, -100 other kinds.
int vkZoomWindow(double x1, double y1, double x2, double y2);
