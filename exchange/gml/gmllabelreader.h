#pragma once

#include "exchange/gml/gmlreadstate.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"

#include <functional>
#include <vector>

class GmlGeometryReader;
struct GmlNode;

// The presentation objects of a GML file (bt:KR_ObiektKarto): read as they come, applied to
// the features they present once all are read.

// What one presentation object says: the object it presents, a symbol's rotation, the
// cartographic code and its labels with their points and leaders.
GmlPresentation ReadPresentation(const GmlNode& object, GmlGeometryReader& geometry, int btVersion);

struct GmlPresentationsResult
{
    int labels = 0; // texts made
    // Labels not made and rotations not given because a number of theirs was out of range.
    int bad = 0;
};

// Each presentation object's object gets its rotation and, for the codes that choose a rule of
// their own, that rule; each label becomes a text linked to the object (or an attribute text of
// a symbol) in the style of the rule's label keys. `next` is told of each presentation before
// it is applied; false stops the pass.
GmlPresentationsResult ApplyPresentations(const std::vector<GmlPresentation>& presentations,
                                          GmlReadFeatures& features,
                                          const std::vector<GmlRule>& rules, const GmlOptions& options,
                                          CmEntities& model,
                                          const std::function<bool(const GmlPresentation&)>& next);
