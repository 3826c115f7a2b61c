#pragma once

#include <QString>

// Values the model writers share across calls.

// The next handle of a DXF file being written. The transfer through a DXF file sets it to 100
// before writing, so that the file's first handle is "64"; otherwise it keeps counting.
extern int DxfHandleCounter;
// The scale at which symbols are placed (the symbol's own scale is not used); 1.0 at start.
extern double SymbolScale;

// The counter's value as upper-case hexadecimal without leading zeros; the counter moves on.
QString NextDxfHandle();
