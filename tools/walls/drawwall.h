#pragma once

struct ToolContext;

// Retaining-wall hatching between two edge lines the user picks ("Wskaż pierwszą linię:",
// "Wskaż drugą linię:"), grouped as "ScianaOporowa" with "Grupuj wypełnienia"; the first line's
// handle becomes context.LastPickedHandle. Groups of two strokes, three with `triple`.
// 1 when strokes were drawn, 0 when not, -100 for a CAD without this route.

// The whole wall at a fixed interval.
int DrawRetainingWallHatch2(ToolContext& context, bool triple, double spacing);
// One group at each point the user clicks ("Wskaż miejsce wstawienia szrafury:") until a click
// is cancelled.
int DrawRetainingWallHatch(ToolContext& context, bool triple, double spacing);
