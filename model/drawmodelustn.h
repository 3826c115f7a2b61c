#pragma once

class CmEntities;
class CmEntity;

// A drawing model put into MicroStation V8, XM or CONNECT through its object model rather than
// key-ins: the missing levels made first, then each entity created as an element, added to the
// active model, its ID taken as the entity's handle and its attribute string attached.
// Polylines with arcs, circles and arcs go through the bridge's primitives as the other model
// writers draw them, so that every route gives the same drawing.
struct UstnDrawResult
{
    int drawn = 0;  // members drawn
    int failed = 0; // members the CAD refused (a one-vertex line, an unknown cell, level or style)
};

// The whole model, in model order. A member that fails is skipped and counted; the rest are
// drawn. The active text style is as it was afterwards.
UstnDrawResult DrawModelUstn(CmEntities& model);
