#pragma once

#include "cadhost/acad/commandroutine.h"

#include <QString>
#include <QStringList>

namespace cadhost {

class CommandContext;

using CommandFunction = CommandRoutine (*)(CommandContext&);

struct CommandDefinition
{
    QString name; // upper case; "-LAYER" for the command-line form
    CommandFunction run = nullptr;
    bool undoGroup = true;    // undone as one step (UNDO itself is not)
    bool needsDrawing = true; // refused while no drawing is open
};

// The built-in command of a name given without its "_" and "." prefixes, any case; a name
// with "-" finds the plain command and the other way round ("LAYER" runs -LAYER: there are
// no dialogs). Nullptr when there is none.
const CommandDefinition* findCommand(const QString& name);
QStringList commandNames();

// The command that shows or changes a system variable typed as a command ("CELWEIGHT 25").
CommandRoutine variableCommand(CommandContext& c);

} // namespace cadhost
