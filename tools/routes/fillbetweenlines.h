#pragma once

#include <QString>

class DefinitionTable;
class DrawingEngine;
struct ToolContext;

// The fill between two lines a definition's user command starts: the marks of the ditch or
// route between the picked edges in the symbology of the fill definition, and, unless the
// axis id is "_", its centre line in the axis definition's symbology ("_", or an id of no
// definition, keeps the active symbology). 1 when marks or the centre line were drawn; the
// definition's user command is then spent ("_").
int FillBetweenLines(ToolContext& context, DefinitionTable& table, DrawingEngine& engine,
                     double spacing, const QString& fillId, const QString& axisId);
