/*
 * Gives table points the codes of drawn points that lie close to them in plan. CodedPoints indexes
 * the usable drawn points, and AssignCodesFromDrawing asks it for the neighbours of each table
 * point and rebuilds the table, which can grow. The index keeps pointers into the drawn list, so
 * that list must not change while it is in use.
 */
#include "model/drawncodes.h"

#include "common/distances.h"
#include "common/pointgrid.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr double kNear = 0.008;
constexpr int kMostCodes = 100;

// The drawn points that can give a code, in a grid of cells a little larger than the reach.
class CodedPoints
{
public:
    explicit CodedPoints(const TGeoPntList& drawn)
        : m_grid(2 * kNear)
    {
        for (const TGeoPnt& p : drawn)
            if (p.X != MissingValue && p.Y != MissingValue && !p.Code.isEmpty()) {
                // Grid and vector are filled in step, so a grid id is also the index into
                // m_points.
                m_grid.add({p.X, p.Y});
                m_points.push_back(&p);
            }
    }

    // The codes near the point, in the order the drawn points come.
    template <class Visit>
    void near(const TGeoPnt& p, Visit&& visit)
    {
        m_ids.clear();
        m_grid.visitWithin({p.X, p.Y}, kNear, [&](int id) {
            m_ids.push_back(id);
            return false;
        });
        // Lower ids are earlier drawn points; sorting makes the first code taken independent of
        // the order in which the grid reports them.
        std::sort(m_ids.begin(), m_ids.end());
        for (const int id : m_ids) {
            const TGeoPnt& d = *m_points[std::size_t(id)];
            if (Distance2D({d.X, d.Y}, {p.X, p.Y}) < kNear && visit(d.Code))
                return;
        }
    }

private:
    PointGrid m_grid;
    std::vector<const TGeoPnt*> m_points;
    std::vector<int> m_ids;
};

} // namespace

void AssignCodesFromDrawing(const TGeoPntList& drawnPoints, TGeoPntList& tablePoints,
                            bool keepTableCodes, bool allCodes)
{
    CodedPoints coded(drawnPoints);
    TGeoPntList result;
    result.reserve(tablePoints.size());
    for (TGeoPnt& point : tablePoints) {
        QStringList codes;
        if (keepTableCodes && !point.Code.isEmpty())
            codes.append(point.Code);
        if (codes.isEmpty() || allCodes)
            coded.near(point, [&](const QString& code) {
                if (!codes.contains(code))
                    codes.append(code);
                // True ends the search: after the first neighbour without allCodes, otherwise once
                // the list, a kept code included, holds 100.
                return !allCodes || codes.size() >= kMostCodes;
            });
        if (codes.isEmpty()) {
            point.Code.clear();
            result.push_back(std::move(point));
            continue;
        }
        // Codes A and B turn one point into two rows that differ only in their code.
        for (const QString& code : codes) {
            TGeoPnt copy = point;
            copy.Code = CutPointCode(code);
            result.push_back(std::move(copy));
        }
    }
    tablePoints = std::move(result);
}
