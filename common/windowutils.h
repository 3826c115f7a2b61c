#pragma once

#include "platform/windowlist.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

class QDialog;

// Window placement and search over the desktop's window list.

// Into (true) or out of the topmost band, without moving, sizing or activating the window.
void SetTopMost(platform::WindowHandle window, bool onTop);
void SetTopMost(QWidget* window, bool onTop);

// A modal window of the program that blocks its owner's windows only, never the embedded CAD's:
// on the desktop the CAD is another program, and the window may wait for the points and typing
// the person gives there.
void MakeModalToOwner(QDialog* window);

// The first top-level window whose title contains (mode 0) or begins with (mode 1) the text;
// 0 when none.
platform::WindowHandle FindWindowByTitle(const QString& text, int mode);

// Enabled of each widget or action; other objects are skipped.
void EnableControls(const QList<QObject*>& controls, bool enabled);

bool IsWindowsVista();
// On newer systems the tool windows take "Segoe UI" one point larger when it is installed.
void SetVistaFonts(QWidget* form);
