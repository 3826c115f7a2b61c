#pragma once

// Attaches the configured MicroStation cell library (vkCellLibrary) unless it is attached
// already: through automation, else (or when that fails) by the key-in "attach library". 1
// attached or already attached, otherwise the key-in's result; 0 when no library is configured,
// its path cannot stand in a key-in, or on other kinds.
int vkAttachCellLibrary();
