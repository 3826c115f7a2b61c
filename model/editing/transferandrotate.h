#pragma once

// The interactive copy or move of one element followed at once by turning it about the point
// it went to. MicroStation V7 and V8 run a macro that follows the person's input (with
// `repeat` it starts over after each turn, until a reset or another command); CONNECT follows
// the input through its queue alike, passing another command on to run. The AutoCAD family runs its COPY or MOVE and then ROTATE on what
// was copied or moved; nothing is turned when the copy or move was cancelled. 1 done (on
// MicroStation V7 and V8: the macro sent), 0 failed, -100 on other kinds.
int CopyAndRotateElement(int repeat);
int MoveAndRotateElement(int repeat);
