#pragma once

#include "platform/windowlist.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

// Window placement and search over the desktop's window list.

// Into (true) or out of the topmost band, without moving, sizing or activating the window.
void SetTopMost(platform::WindowHandle window, bool onTop);
void SetTopMost(QWidget* window, bool onTop);

// The first top-level window whose title contains (mode 0) or begins with (mode 1) the text;
// 0 when none.
platform::WindowHandle FindWindowByTitle(const QString& text, int mode);

// Enabled of each widget or action; other objects are skipped.
void EnableControls(const QList<QObject*>& controls, bool enabled);

bool IsWindowsVista();
// On newer systems the tool windows take "Segoe UI" one point larger when it is installed.
void SetVistaFonts(QWidget* form);
