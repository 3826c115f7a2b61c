#pragma once

#include <QStringList>

#include <functional>

class TVelmarFrm;
namespace cadhost {
class DrawingWindow;
namespace ustn {
class UstnHost;
}
} // namespace cadhost

// The CAD kind the embedded CAD plays beside the program, chosen as the main window's start-up
// will look for its CAD (the arguments come without the program's name): with arguments
// MicroStation V8, or V7 for a first argument "USTN7", or the kind a "/cad:" switch names;
// without arguments, or when the switch names no allowed kind, the first allowed kind among
// the preferred platforms of the bridge's settings. The allowed kinds must be set.
int EmbeddedCadKind(const QStringList& arguments);

// MicroStation works on a named design file, whose changes it keeps: the user's own
// "rysunek.dgn" in the documents folder, made the first time.
void OpenUsersDesignFile(cadhost::ustn::UstnHost& microStation);

// The program ends with its main window; the CAD, standing in for a program of its own, is
// closed with it and asks first about changes; `quit` runs once it closed. Cancelled there,
// the CAD stays open, the last window of the program.
void CloseCadWithProgram(TVelmarFrm& mainWindow, cadhost::DrawingWindow& cadWindow,
                         std::function<void()> quit);
