#pragma once

// The heap settings the program runs with. Called first thing in the program's main; every
// benchmark program makes them before its main, to measure the program as it runs.
void ApplyProgramMemorySettings();
