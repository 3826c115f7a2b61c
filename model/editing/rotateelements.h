#pragma once

// Turns the selected elements, each about its own origin, by `angle` degrees clockwise (as the
// user reads a map); `kind` filters as in ScaleElements. With `absolute` MicroStation sets each
// element's rotation to its present one plus the angle measured from its own axis; the AutoCAD
// family has no such form. MicroStation V7 and V8 turn by a macro, the AutoCAD family through
// automation. An angle that is not a finite number is refused. 1 done (on MicroStation: the
// macro sent), 0 refused or failed, -100 on other kinds and on CONNECT.
int RotateElements(int kind, bool absolute, double angle);
