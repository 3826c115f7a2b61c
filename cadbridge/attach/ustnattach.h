#pragma once

// The attach orders of MicroStation, tried while Auto mode is on: the running automation object,
// else a DDE link that tells the version and then the object of that version (created when it
// does not run yet), else MicroStation XM by creating its object. They set the kind (1 or 2),
// vkUseOle and the settings of the kind found; false when no MicroStation answered, the kind
// then as it was.

// V8 first; a V7 found over DDE is taken only with allowV7.
bool vkAttachMicroStation(bool allowV7);
// V7 first; a V8 (also one answering as V7) is taken only with allowV8.
bool vkAttachMicroStationV7(bool allowV8);
