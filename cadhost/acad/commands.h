#pragma once

#include "cadhost/acad/commandroutine.h"
#include "cadhost/drawing/entity.h"

namespace cadhost {

class CommandContext;
class Drawing;

// The built-in commands (commandtable.cpp lists them with their names).

// drawcommands.cpp
CommandRoutine lineCommand(CommandContext& c);
CommandRoutine plineCommand(CommandContext& c);
CommandRoutine polyline3dCommand(CommandContext& c);
CommandRoutine splineCommand(CommandContext& c);
CommandRoutine circleCommand(CommandContext& c);
CommandRoutine arcCommand(CommandContext& c);
CommandRoutine ellipseCommand(CommandContext& c);
CommandRoutine rectangleCommand(CommandContext& c);
CommandRoutine pointCommand(CommandContext& c);
// mlinecommand.cpp
CommandRoutine mlineCommand(CommandContext& c);
// textcommands.cpp
CommandRoutine textCommand(CommandContext& c); // TEXT: lines until an empty one; -TEXT: one
CommandRoutine styleCommand(CommandContext& c);
// insertcommands.cpp
CommandRoutine insertCommand(CommandContext& c);
CommandRoutine xrefCommand(CommandContext& c);
// xclipcommand.cpp
CommandRoutine xclipCommand(CommandContext& c);
// blockcommands.cpp
CommandRoutine blockCommand(CommandContext& c);
CommandRoutine explodeCommand(CommandContext& c);
CommandRoutine purgeCommand(CommandContext& c);
// editcommands.cpp
CommandRoutine eraseCommand(CommandContext& c);
CommandRoutine selectCommand(CommandContext& c);
CommandRoutine moveCommand(CommandContext& c); // MOVE and COPY
CommandRoutine rotateCommand(CommandContext& c); // ROTATE and SCALE
CommandRoutine offsetCommand(CommandContext& c);
CommandRoutine changeCommand(CommandContext& c);
// peditcommand.cpp
CommandRoutine peditCommand(CommandContext& c);
// groupcommand.cpp
CommandRoutine groupCommand(CommandContext& c);
// hatchcommand.cpp
CommandRoutine hatchCommand(CommandContext& c);
// layercommand.cpp
CommandRoutine layerCommand(CommandContext& c);
// settingcommands.cpp
CommandRoutine colorCommand(CommandContext& c);
CommandRoutine undoCommand(CommandContext& c);
// ucscommand.cpp
CommandRoutine ucsCommand(CommandContext& c);
// zoomcommand.cpp
CommandRoutine zoomCommand(CommandContext& c);
CommandRoutine regenCommand(CommandContext& c);

// pancommand.cpp
CommandRoutine panCommand(CommandContext& c);
// filecommands.cpp
CommandRoutine fileOpenCommand(CommandContext& c);
CommandRoutine qsaveCommand(CommandContext& c);
CommandRoutine closeCommand(CommandContext& c);

// A new entity of the drawing with the current layer, colour, linetype, lineweight and style
// (model space, or the named block); its handle.
Handle addNew(Drawing& drawing, Entity entity, const QString& blockName = {});

} // namespace cadhost
