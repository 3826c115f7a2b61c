#pragma once

#include "common/planepoint.h"

#include <array>

class CmTextEntity;

// The four corners of the box a text covers, estimated from its height (1.2 x FontHeight), its
// length (0.75 x FontWidith per character), its rotation and its justification: the first corner
// by the justification, the second one box height up from it, the third one text length along
// from the second, the fourth back down. For a justification code outside the known ones the
// first corner is kept as `corners` holds it on entry. False when the result is not finite.
bool GetTextBox(const CmTextEntity& text, std::array<PointXY, 4>& corners);
