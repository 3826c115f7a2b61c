#pragma once

#include <QStringList>

// The CAD kind the embedded CAD plays beside the program, chosen as the main window's start-up
// will look for its CAD (the arguments come without the program's name): with arguments
// MicroStation V8, or V7 for a first argument "USTN7", or the kind a "/cad:" switch names;
// without arguments, or when the switch names no allowed kind, the first allowed kind among
// the preferred platforms of the bridge's settings. The allowed kinds must be set.
int EmbeddedCadKind(const QStringList& arguments);
