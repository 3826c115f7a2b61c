#pragma once

struct ToolContext;

// The number of times the AutoCAD-family object snap is set back before the leader gives up
// and says so, and the pause between two tries.
inline constexpr int LeaderSnapRestoreTries = 5;
inline constexpr int LeaderSnapRestorePauseMs = 1000;

// A leader under a picked text ("Wskaż tekst:"): its base line along the text's box, by
// `kind` (0 the side of the pick, 1 below, 2 above), continued by the user to the anchor
// point. With `repeat` the next text is asked for until a pick is cancelled. With
// vkLeaderTextSymbology the leader takes the text's symbology. 1 when a leader was drawn.
int DrawLeader(ToolContext& context, int kind, bool repeat);
