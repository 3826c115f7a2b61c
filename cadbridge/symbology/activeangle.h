#pragma once

// Makes an angle the active angle of MicroStation: degrees, clockwise as the map counts them;
// the CAD gets it converted by the angle mode and format of the active design file (read once
// into vkAngleMode and vkAngleFormat). vkActiveAngle keeps the angle given last; in batch mode a
// repeated angle is skipped. 1 done through automation (or skipped, or another kind), 0 sent as
// a key-in or failed.
int vkSetActiveAngle(double angle);
