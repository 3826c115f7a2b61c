#pragma once

#include <QString>

// Runs a macro of the bridge's VBA project for the connected CAD (vkVbaProject, chosen when the
// CAD was attached): loaded, run by name ("ThisDrawing." may qualify it) and unloaded again.
// 1 run, 0 VBA off or failed, -100 other kinds.
int vkRunBridgeVbaMacro(const QString& macro);
