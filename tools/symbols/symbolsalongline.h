#pragma once

#include <QString>

class DrawingEngine;
class SpecialDefinitions;

// Symbols on the line the activation placed (placed now when there is none), each group in its
// own definition's symbology, ids with an optional angle suffix: at the start pointing along
// the line, at the end pointing back into it, at the middle of its length along its segment,
// at every vertex turned by the suffix alone (a closed line once where it closes), and at both
// ends of every segment pointing into it. An empty id, or "_" (except for the segment ends),
// places nothing. The line stays the placed element. 0 without automation or when nothing was
// placed, else 1.
struct LineSymbolIds
{
    QString start, middle, end, vertex, segment;
};
int DrawSymbolsAlongLine(DrawingEngine& engine, SpecialDefinitions& definitions,
                         const LineSymbolIds& ids);
