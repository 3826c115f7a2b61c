#pragma once

#include "exchange/gml/gmlreadstate.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"

#include <vector>

class GmlGeometryReader;
struct GmlNode;

// The presentation objects of a GML file (bt:KR_ObiektKarto): read as they come, applied to
// the features they present once all are read.

// What one presentation object says: the object it presents, a symbol's rotation, the
// cartographic code and its labels with their points and leaders.
GmlPresentation ReadPresentation(const GmlNode& object, GmlGeometryReader& geometry, int btVersion);

// Each presentation object's object gets its rotation and, for the codes that choose a rule of
// their own, that rule; each label becomes a text linked to the object (or an attribute text of
// a symbol) in the style of the rule's label keys. The number of texts made.
int ApplyPresentations(const std::vector<GmlPresentation>& presentations, std::vector<GmlReadFeature>& features,
                       const std::vector<GmlRule>& rules, const GmlOptions& options, CmEntities& model);
