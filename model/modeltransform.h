#pragma once

#include "coordsys/coordinatetransform.h"

#include <functional>

class CmEntity;
class CmEntities;

// Called once per point of a model with the point's x, y and z, to change them in place.
using TModelPointCallback = std::function<void(double& x, double& y, double& z)>;

// Visits, depth first: the members of a group in order (nested groups too), the vertices of a
// polyline or polyarc, the insertion point of a symbol. Nothing else: texts (attribute texts and
// leaders too), circles and arcs keep their coordinates.
void ForEachModelPoint(CmEntity& entity, const TModelPointCallback& callback);

// The point routine of TransformModel: the point's y goes in as the northing and x as the
// easting, and the results come back into y and x; z stays. Changes nothing when the point
// cannot be transformed.
TransformStatus TransformModelPoint(const CoordinateTransform& transform, double& x, double& y,
                                    double& z);

// Moves every point ForEachModelPoint visits from the transformation's source system into its
// target: the model's y goes in as the northing and x as the easting, and the results come back
// into y and x. Heights, bulges, radii, angles and rotations stay.
// All or nothing: when one point cannot be transformed the model is left as it was (a model
// half in one system and half in another would be drawn wrong without a sign) and the status
// of the first such point is returned.
TransformStatus TransformModel(CmEntities& model, const CoordinateTransform& transform);
