#pragma once

#include "common/planepoint.h"
#include "common/pointgrid.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CmEntities;
class CmTextEntity;

// The text of the model nearest to (x, y), measured in the plane to the point it refers to
// (GetDestinationPoint). Only direct members count that have no attribute string, lie on `layer`
// (compared in upper case, Polish letters included) and, when height is not 0, have exactly that
// FontHeight. The nearest must lie closer than 8 x height, or than 20 drawing units when height
// is 0; of equally near texts the first in the model wins. Null when none qualifies.
CmTextEntity* FindNearestText(const CmEntities& model, const QString& layer, double x, double y,
                              double height);

// FindNearestText for many searches in one model, each costing about the same however large and
// however dense the model: the texts' points are taken once into grids whose cells hold a few
// texts each, and a search looks at cells outward from its point only until no farther cell can
// hold a nearer text. Attribute string, layer, height and the Selected mark are tested at each
// search, so a text labelled in between no longer counts; texts moved, or added or taken out of
// the model, after the finder was made are not seen where they now are, and the model must
// outlive the finder.
class NearestTextFinder
{
public:
    explicit NearestTextFinder(const CmEntities& model);
    ~NearestTextFinder();
    NearestTextFinder(const NearestTextFinder&) = delete;
    NearestTextFinder& operator=(const NearestTextFinder&) = delete;

    // With `skipSelected` a text marked Selected (one a caller has used already) does not count.
    CmTextEntity* Find(const QString& layer, double x, double y, double height, bool skipSelected = false) const;

private:
    class Grid;
    const Grid& gridFor(double reach) const;

    std::vector<CmTextEntity*> m_texts; // in model order
    std::vector<PointXY> m_points;      // where each refers to
    mutable std::map<double, std::unique_ptr<Grid>> m_grids;
    mutable QString m_lastLayer, m_lastUpperLayer; // searches mostly ask for one layer
};
