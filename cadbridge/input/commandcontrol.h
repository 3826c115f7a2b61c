#pragma once

// The running command of the CAD: a data point typed into it, or its end.

// Answers the running command's prompt with a point (survey coordinates, 6 decimals):
// MicroStation "xy=<Y>,<X>[,<Z>]" (Z only when not 0), the AutoCAD family "<Y>,<X>,<Z>" and
// CR, without a cancel prefix. 1 sent (0 when sending failed), -100 for kinds other than 1, 2,
// 11, 12 and 21.
int vkSendDataPoint(double X, double Y, double Z);

// Ends the command running in the CAD. MicroStation: with startDefault its default command
// (element selection) starts, otherwise a "null" key-in ends the tool; the AutoCAD family gets
// vkCancelPrefix. 1 done, -100 another kind.
int vkCancelCommand(bool startDefault);
// vkCancelCommand(true).
int vkStartDefaultCommand();
