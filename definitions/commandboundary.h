#pragma once

#include <functional>

class ActivationHost;
class DefinitionTable;

// One command a person started: an activation, a user command or a menu command. What it
// throws ends it here and reaches no further: the person is told in Polish, the program comes
// back from the CAD, and the drawing state the command may have left half-changed is put back
// as it stood before (the lock while drawing, batch mode, the selection path, the activation
// mode, the table placement flag and the working row). A command inside which another was
// ended so is put back when it ends as well. False when the command was ended so.
bool RunAtCommandBoundary(DefinitionTable& table, ActivationHost& host,
                          const std::function<void()>& command);
