#pragma once

#include "platform/windowlist.h"

#include <QString>

// Types keys into another program's window as the keyboard would: a printable character becomes
// WM_CHAR; any other character is a virtual-key code and gets WM_KEYDOWN, WM_CHAR and WM_KEYUP.
// A character 0 before a key sends only its key-down, a 1 only its key-up.
void vkPostKeys(platform::WindowHandle window, const QString& keys);
