#pragma once

// The heap settings the program runs with. Called first thing in main, by the program and by
// the benchmarks, which must measure the program as it runs.
void ApplyProgramMemorySettings();
