#pragma once

// The class of the MicroStation elements placed next: construction or primary. Errors are
// ignored; nothing on other kinds.
void vkSetConstructionClass();
void vkSetPrimaryClass();
