#pragma once

#include "cadhost/drawing/drawing.h"

// A drawing with one entity of every kind, tables, a block with attributes and a nested
// reference, extended data with text and handle items and a group: what a round trip
// must keep.
void fillSampleDrawing(cadhost::Drawing& drawing);
