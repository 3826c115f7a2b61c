#pragma once

#include <QString>

// Makes the level (MicroStation) or layer (AutoCAD family) of that name active, creating it
// when it is missing. MicroStation takes "*<number>" as a level number. Characters that the CAD
// does not take in names become "_". Through the symbology cache: in batch mode a repeated name
// is skipped (1). Results: 1 done (also on the MicroStation key-in path), 2 an AutoCAD-family
// layer was created, 0 failed or sent as a command line, -100 not for this kind.
int vkSetActiveLevel(const QString& name);

// The name a level or layer gets from vkSetActiveLevel on the connected kind: the characters the
// CAD does not take become "_" (a leading "*" of an AutoCAD-family name dropped); a MicroStation
// level number ("*<number>") and other kinds as given.
QString vkLevelNameAsMade(const QString& name);
