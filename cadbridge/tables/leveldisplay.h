#pragma once

#include <QString>

// How vkSetLevelDisplay switches a level's display.
enum class LevelDisplay : unsigned char { Off = 0, On = 1, Toggle = 2 };

// Switches the display of the named level (MicroStation, in the current view) or layer (the
// AutoCAD family). MicroStation V7 switches by key-in and cannot toggle. 1 done, 0 failed, the
// key-in's result on V7, -100 for kinds and modes that cannot do it.
int vkSetLevelDisplay(const QString& name, LevelDisplay mode);
