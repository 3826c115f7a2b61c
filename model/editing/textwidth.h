#pragma once

// Gives every selected MicroStation text the character width `factor` × its character height,
// keeping its place and rotation. V7 and V8 by a macro, CONNECT through automation; a text
// whose width or height is 0 is passed over, and a factor of 0 or less or not finite is
// refused. 1 done (V7, V8: the macro sent), 0 refused, nothing selected or failed, -100 on
// other kinds.
int SetTextWidthFromHeight(double factor);
