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

// The texts' points in cells as large as the search reach, each cell's points together in one
// array (with the texts' numbers) so that a search reads a few short runs of memory rather than
// following links from point to point. Cells are numbered row by row over the points' extent;
// when that extent holds far more cells than points (texts far apart), the cells are hashed
// instead. Points that are not finite are near nothing and are left out.
class NearestTextFinder::Grid
{
public:
    Grid(const std::vector<PointXY>& points, double reach)
        : m_cell(reach)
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
        const double cols = std::floor((maxX - minX) / m_cell) + 1;
        const double rows = std::floor((maxY - minY) / m_cell) + 1;
        if (finite == 0 || !(cols * rows <= 4.0 * double(finite) + 64)) {
            m_sparse.emplace(reach);
            m_sparse->reserve(points.size());
            for (const PointXY& p : points)
                m_sparse->add(p);
            return;
        }
        m_minX = minX;
        m_minY = minY;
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

    // Visits at least the texts whose point lies within `reach` of p in x and in y:
    // visit(text number, its point).
    template <class Visit>
    void visitWithin(PointXY p, double reach, Visit&& visit) const
    {
        if (m_sparse) {
            m_sparse->visitWithin(p, reach, [&](int i) {
                visit(std::size_t(i), (*m_sparse)[i]);
                return false;
            });
            return;
        }
        if (!(std::isfinite(p.x) && std::isfinite(p.y)))
            return; // a search from nowhere is within reach of nothing
        // Clamped while still doubles: a search far outside the extent has no cell number.
        const auto cells = [this](double from, double to, std::int64_t count, double origin) {
            const double first = std::floor((from - origin) / m_cell);
            const double last = std::floor((to - origin) / m_cell);
            return std::pair{std::int64_t(std::max(first, 0.0)),
                             std::int64_t(std::min(last, double(count - 1)))};
        };
        const auto [c0, c1] = cells(p.x - reach, p.x + reach, m_cols, m_minX);
        const auto [r0, r1] = cells(p.y - reach, p.y + reach, m_rows, m_minY);
        if (c0 > c1)
            return;
        for (std::int64_t r = r0; r <= r1; ++r) {
            const std::uint32_t begin = m_start[std::size_t(r * m_cols + c0)];
            const std::uint32_t end = m_start[std::size_t(r * m_cols + c1 + 1)];
            for (std::uint32_t e = begin; e < end; ++e)
                visit(std::size_t(m_entries[e].text), m_entries[e].point);
        }
    }

private:
    struct Entry
    {
        PointXY point;
        std::uint32_t text = 0;
    };

    std::int64_t column(double x) const
    {
        return std::min(m_cols - 1, std::int64_t((x - m_minX) / m_cell));
    }
    std::int64_t row(double y) const
    {
        return std::min(m_rows - 1, std::int64_t((y - m_minY) / m_cell));
    }

    double m_cell = 1.0;
    double m_minX = 0.0, m_minY = 0.0;
    std::int64_t m_cols = 0, m_rows = 0;
    std::vector<std::uint32_t> m_start; // where each cell's entries begin, row by row
    std::vector<Entry> m_entries;
    std::optional<PointGrid> m_sparse;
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
    const PointXY at{x, y};
    // The texts within reach, nearest first and of equally near the first in the model; each is
    // then read from the model only until one qualifies. Their loads are started together, as
    // the model's texts lie anywhere in memory.
    m_candidates.clear();
    gridFor(reach).visitWithin(at, reach, [&](std::size_t i, PointXY point) {
        const double d = Distance2D(at, point);
        if (d < reach) {
            m_candidates.push_back({d, i});
            __builtin_prefetch(&m_texts[i]->XDataString);
            __builtin_prefetch(&m_texts[i]->FontHeight);
        }
    });
    std::sort(m_candidates.begin(), m_candidates.end());
    for (const Candidate& c : m_candidates)
        if (qualifies(*m_texts[c.text], upperLayer, height) && !(skipSelected && m_texts[c.text]->Selected))
            return m_texts[c.text];
    return nullptr;
}
