#pragma once

class PointTables;
struct ToolContext;

// The user picks a point-number text ("Wskaż tekst:") and moves it in the CAD; a leader is then
// drawn along the side of the text's box nearer the clicked point and on to the surveyed point
// of that number (the coordinate tables' point nearest the text's former place, within 20),
// or, when the tables have none, to the point the user clicks. Texts of references are passed
// over; picking goes on until the user stops or a move does not happen. The leader takes the
// active symbology, or the text's when the context says so. MicroStation CONNECT moves through
// its input queue, earlier MicroStation through a BASIC program, the AutoCAD family through
// its MOVE command.
void MoveTextWithLeader(const ToolContext& context, const PointTables* tables);
