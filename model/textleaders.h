#pragma once

class CmEntities;

// Texts of a drawing and the leader lines drawn for them: every text (and every attribute text
// of a symbol) without a leader takes the line that its attribute LOD names, that names it by
// "LINK=", or that underlines it on a related layer: about as long as the text and centred
// under it. The line is taken out of the model and becomes the text's leader, its ends in the
// order a leader runs (from the text to the point described). Only lines of 2 or 3 vertices
// without a code of their own are leaders, so that no feature of the drawing is taken for one.
// The search looks only near each text, so a large model takes time in proportion to its size.
void AttachTextLeaders(CmEntities& model);
