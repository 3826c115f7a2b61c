#pragma once

// Ends the command running in the CAD. MicroStation: with startDefault its default command
// (element selection) starts, otherwise a "null" key-in ends the tool; the AutoCAD family gets
// vkCancelPrefix. 1 done, -100 another kind.
int vkCancelCommand(bool startDefault);
// vkCancelCommand(true).
int vkStartDefaultCommand();
