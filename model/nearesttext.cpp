#include "model/nearesttext.h"

#include "common/distances.h"
#include "common/textchars.h"
#include "model/cadmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// The nearest text must lie closer than this; no text is ever farther than "none yet".
double searchReach(double height)
{
    constexpr double noneYet = 1e20;
    return std::min(height == 0 ? 20.0 : 8 * height, noneYet);
}

// The layer name in upper case, Polish letters included, equals `upper` (already in upper case):
// compared letter by letter, as this is tested for many texts.
bool sameLayer(const QString& layer, const QString& upper)
{
    if (layer.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < layer.size(); ++i)
        if (layer[i] != upper[i] && UpperCasePL(layer[i]) != upper[i])
            return false;
    return true;
}

bool qualifies(const CmTextEntity& text, const QString& upperLayer, double height)
{
    return text.XDataString.isEmpty() && (height == 0 || text.FontHeight == height) &&
           sameLayer(text.Layer, upperLayer);
}

} // namespace

CmTextEntity* FindNearestText(const CmEntities& model, const QString& layer, double x, double y,
                              double height)
{
    const QString upperLayer = UpperCasePL(layer);
    const double reach = searchReach(height);
    CmTextEntity* nearest = nullptr;
    double best = reach;
    for (const auto& member : model.EntList()) {
        auto* text = ExactlyAs<CmTextEntity>(member.get());
        if (!text || !qualifies(*text, upperLayer, height))
            continue;
        const double d = Distance2D({x, y}, text->GetDestinationPoint());
        if (d < best) {
            best = d;
            nearest = text;
        }
    }
    return nearest;
}

// The texts' points in square cells that hold about two points each (never larger
// than the search reach, so that a dense model has small cells), each cell's points together in
// one array, in model order, so that a search reads a few short runs of memory. Cells are
// numbered row by row over the points' extent; when that extent holds far more cells than
// points (texts far apart), the cells are hashed instead. Points that are not finite are near
// nothing and are left out.
class NearestTextFinder::Grid
{
public:
    Grid(const std::vector<PointXY>& points, double reach)
    {
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
        std::size_t finite = 0;
        for (const PointXY& p : points)
            if (std::isfinite(p.x) && std::isfinite(p.y)) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
                ++finite;
            }
        m_cell = cellSize(maxX - minX, maxY - minY, finite, reach);
        const double cols = std::floor((maxX - minX) / m_cell) + 1;
        const double rows = std::floor((maxY - minY) / m_cell) + 1;
        if (finite == 0 || !(cols * rows <= 4.0 * double(finite) + 64)) {
            m_sparse.emplace(m_cell);
            m_sparse->reserve(points.size());
            for (const PointXY& p : points)
                m_sparse->add(p);
            return;
        }
        m_minX = minX;
        m_minY = minY;
        m_maxX = maxX;
        m_maxY = maxY;
        m_cols = std::int64_t(cols);
        m_rows = std::int64_t(rows);
        std::vector<std::uint32_t> cellOf(points.size());
        m_start.assign(std::size_t(m_cols * m_rows) + 1, 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const PointXY p = points[i];
            if (!(std::isfinite(p.x) && std::isfinite(p.y)))
                continue;
            cellOf[i] = std::uint32_t(column(p.x) + row(p.y) * m_cols);
            ++m_start[cellOf[i] + 1];
        }
        for (std::size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        std::vector<std::uint32_t> next(m_start.begin(), m_start.end() - 1);
        m_entries.resize(finite);
        for (std::size_t i = 0; i < points.size(); ++i)
            if (std::isfinite(points[i].x) && std::isfinite(points[i].y))
                m_entries[next[cellOf[i]]++] = {points[i], std::uint32_t(i)};
    }

    // The number of the point nearest to p and less than `reach` away that accept(number) lets
    // count, of equally near the lowest number; -1 when none. Cells are read ring by ring
    // outward; the points of a ring that could still win are offered to accept nearest first
    // (announced to prefetch(number) as they are found, since accept reads the model).
    template <class Accept, class Prefetch>
    std::int64_t nearest(PointXY p, double reach, Accept&& accept, Prefetch&& prefetch) const
    {
        if (m_sparse) {
            const int found = m_sparse->nearest(p, reach, [&](int i) { return accept(std::size_t(i)); });
            return found >= 0 && Distance2D(p, (*m_sparse)[found]) < reach ? found : -1;
        }
        if (!(std::isfinite(p.x) && std::isfinite(p.y)))
            return -1; // a search from nowhere is within reach of nothing
        if (!(p.x > m_minX - reach && p.x < m_maxX + reach && p.y > m_minY - reach && p.y < m_maxY + reach))
            return -1; // nor one from beyond reach of every point (and its cell number stays small)
        std::int64_t best = -1;
        double bestDistance = reach;
        const auto better = [&](const Candidate& c) {
            return c.distance < bestDistance || (best >= 0 && c.distance == bestDistance && c.text < best);
        };
        const auto visitRun = [&](std::int64_t r, std::int64_t c0, std::int64_t c1) {
            if (r < 0 || r >= m_rows)
                return;
            c0 = std::max<std::int64_t>(c0, 0);
            c1 = std::min(c1, m_cols - 1);
            if (c0 > c1)
                return;
            const std::uint32_t end = m_start[std::size_t(r * m_cols + c1 + 1)];
            for (std::uint32_t e = m_start[std::size_t(r * m_cols + c0)]; e < end; ++e) {
                const Candidate c{Distance2D(p, m_entries[e].point), m_entries[e].text};
                if (better(c)) {
                    m_ring.push_back(c);
                    prefetch(std::size_t(c.text));
                }
            }
        };
        const std::int64_t cx = std::int64_t(std::floor((p.x - m_minX) / m_cell));
        const std::int64_t cy = std::int64_t(std::floor((p.y - m_minY) / m_cell));
        const std::int64_t lastRing =
            std::max({std::abs(cx), std::abs(m_cols - 1 - cx), std::abs(cy), std::abs(m_rows - 1 - cy)});
        for (std::int64_t ring = 0; ring <= lastRing; ++ring) {
            // Every point of this ring and beyond lies more than ring - 1 cells away from p,
            // which is inside the home cell: no nearer one, nor an equally near one, can come.
            const double beyond = double(ring - 1) * m_cell;
            if (ring > 0 && (beyond >= reach || (best >= 0 && bestDistance <= beyond)))
                break;
            m_ring.clear();
            visitRun(cy - ring, cx - ring, cx + ring);
            if (ring > 0) {
                visitRun(cy + ring, cx - ring, cx + ring);
                for (std::int64_t r = cy - ring + 1; r < cy + ring; ++r) {
                    visitRun(r, cx - ring, cx - ring);
                    visitRun(r, cx + ring, cx + ring);
                }
            }
            std::sort(m_ring.begin(), m_ring.end());
            for (const Candidate& c : m_ring) {
                if (!better(c))
                    break;
                if (accept(std::size_t(c.text))) {
                    best = c.text;
                    bestDistance = c.distance;
                    break;
                }
            }
        }
        return best;
    }

private:
    struct Entry
    {
        PointXY point;
        std::uint32_t text = 0;
    };
    struct Candidate
    {
        double distance;
        std::int64_t text;
        friend auto operator<=>(const Candidate&, const Candidate&) = default;
    };

    // About two points a cell over the extent, within reach / 32 and reach: finer cells would
    // only be empty rings to walk, coarser ones points to compare.
    static double cellSize(double width, double height, std::size_t points, double reach)
    {
        double size = reach;
        if (points > 0 && width > 0 && height > 0)
            size = std::sqrt(2.0 * width * height / double(points));
        else if (points > 0 && (width > 0 || height > 0))
            size = 2.0 * std::max(width, height) / double(points);
        return std::isfinite(size) ? std::clamp(size, reach / 32, reach) : reach;
    }

    std::int64_t column(double x) const
    {
        return std::min(m_cols - 1, std::int64_t((x - m_minX) / m_cell));
    }
    std::int64_t row(double y) const
    {
        return std::min(m_rows - 1, std::int64_t((y - m_minY) / m_cell));
    }

    double m_cell = 1.0;
    double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0;
    std::int64_t m_cols = 0, m_rows = 0;
    std::vector<std::uint32_t> m_start; // where each cell's entries begin, row by row
    std::vector<Entry> m_entries;
    std::optional<PointGrid> m_sparse;
    mutable std::vector<Candidate> m_ring; // the points of the ring under way that could win
};

NearestTextFinder::NearestTextFinder(const CmEntities& model)
{
    m_texts.reserve(std::size_t(model.Count()));
    m_points.reserve(std::size_t(model.Count()));
    for (const auto& member : model.EntList())
        if (auto* text = ExactlyAs<CmTextEntity>(member.get())) {
            m_texts.push_back(text);
            m_points.push_back(text->GetDestinationPoint());
        }
}

NearestTextFinder::~NearestTextFinder() = default;

const NearestTextFinder::Grid& NearestTextFinder::gridFor(double reach) const
{
    std::unique_ptr<Grid>& grid = m_grids[reach];
    if (!grid)
        grid = std::make_unique<Grid>(m_points, reach);
    return *grid;
}

CmTextEntity* NearestTextFinder::Find(const QString& layer, double x, double y, double height,
                                      bool skipSelected) const
{
    const double reach = searchReach(height);
    if (!(reach > 0) || m_texts.empty())
        return nullptr;
    if (layer != m_lastLayer || m_lastUpperLayer.isNull()) {
        m_lastLayer = layer;
        m_lastUpperLayer = UpperCasePL(layer);
    }
    const QString& upperLayer = m_lastUpperLayer;
    const std::int64_t found = gridFor(reach).nearest(
        {x, y}, reach,
        [&](std::size_t i) {
            const CmTextEntity& text = *m_texts[i];
            return qualifies(text, upperLayer, height) && !(skipSelected && text.Selected);
        },
        [&](std::size_t i) {
            __builtin_prefetch(&m_texts[i]->XDataString);
            __builtin_prefetch(&m_texts[i]->FontHeight);
        });
    return found < 0 ? nullptr : m_texts[std::size_t(found)];
}
