#include "common/polygonassembly.h"

#include "common/polygons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace {

using Outline = std::vector<PointXY>;

constexpr double shortest = 3e-5; // shorter segments are dropped
constexpr double snap = 1e-4;     // end points and crossings this close are one node

struct CellKey
{
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    friend bool operator==(const CellKey&, const CellKey&) = default;
    friend auto operator<=>(const CellKey&, const CellKey&) = default;
};

struct CellKeyHash
{
    std::size_t operator()(const CellKey& k) const
    {
        return std::hash<std::int64_t>()(k.cx * 0x9E3779B97F4A7C15LL ^ k.cy);
    }
};

struct ExactHash
{
    std::size_t operator()(const PointXY& p) const
    {
        return std::hash<double>()(p.x) * 31 ^ std::hash<double>()(p.y);
    }
};

// The nodes of the graph. A new point joins the first node within the snap distance, so any two
// nodes lie at least that far apart; most end points repeat exactly and are found by value.
class NodeIndex
{
public:
    void reserve(std::size_t points)
    {
        m_points.reserve(points);
        m_nextInCell.reserve(points);
        m_cells.reserve(points);
        m_exact.reserve(points);
    }

    int findOrAdd(PointXY p)
    {
        if (const auto it = m_exact.find(p); it != m_exact.end())
            return it->second;
        const CellKey home = cellOf(p);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = m_cells.find({home.cx + dx, home.cy + dy});
                if (it == m_cells.end())
                    continue;
                for (int n = it->second; n >= 0; n = m_nextInCell[std::size_t(n)]) {
                    const PointXY q = m_points[std::size_t(n)];
                    if (std::hypot(q.x - p.x, q.y - p.y) < snap) {
                        m_exact.emplace(p, n);
                        return n;
                    }
                }
            }
        const int n = int(m_points.size());
        m_points.push_back(p);
        auto [cell, fresh] = m_cells.try_emplace(home, n);
        m_nextInCell.push_back(fresh ? -1 : cell->second);
        cell->second = n;
        m_exact.emplace(p, n);
        return n;
    }

    PointXY operator[](int n) const { return m_points[std::size_t(n)]; }
    std::size_t size() const { return m_points.size(); }

private:
    static CellKey cellOf(PointXY p)
    {
        return {std::int64_t(std::floor(p.x / snap)), std::int64_t(std::floor(p.y / snap))};
    }

    std::vector<PointXY> m_points;
    std::vector<int> m_nextInCell;
    std::unordered_map<CellKey, int, CellKeyHash> m_cells;
    std::unordered_map<PointXY, int, ExactHash> m_exact;
};

struct Edge
{
    int from = 0;
    int to = 0;
};

struct Box
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool overlaps(const Box& o) const
    {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    bool contains(const Box& o) const
    {
        return minX <= o.minX && minY <= o.minY && maxX >= o.maxX && maxY >= o.maxY;
    }
};

template <class Points>
Box boxOf(const Points& points)
{
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const PointXY& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

long double orientation(PointXY a, PointXY b, PointXY c)
{
    return ((long double)b.x - a.x) * ((long double)c.y - a.y) -
           ((long double)b.y - a.y) * ((long double)c.x - a.x);
}

std::uint64_t pairKey(int a, int b)
{
    const auto lo = std::uint32_t(std::min(a, b)), hi = std::uint32_t(std::max(a, b));
    return std::uint64_t(lo) << 32 | hi;
}

// Keeps the first edge of every node pair, in either order.
std::vector<Edge> withoutRepeats(const std::vector<Edge>& edges)
{
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(edges.size() * 2);
    std::vector<Edge> kept;
    kept.reserve(edges.size());
    for (const Edge& e : edges)
        if (e.from != e.to && seen.insert(pairKey(e.from, e.to)).second)
            kept.push_back(e);
    return kept;
}

class PolygonAssembler
{
public:
    std::vector<AssembledPolygon> run(std::span<const BoundarySegment> segments)
    {
        if (segments.size() < 3)
            return {};
        m_nodes.reserve(segments.size() * 2);
        for (const BoundarySegment& s : segments) {
            if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) ||
                !std::isfinite(s.y2) || std::hypot(s.x2 - s.x1, s.y2 - s.y1) < shortest)
                continue;
            const int from = m_nodes.findOrAdd({s.x1, s.y1});
            const int to = m_nodes.findOrAdd({s.x2, s.y2});
            m_edges.push_back({from, to});
        }
        m_edges = withoutRepeats(m_edges);
        splitWhereEdgesMeet();
        m_edges = withoutRepeats(m_edges);
        pruneDanglingEdges();
        return assignHoles(traceFaces());
    }

private:
    Box expandedBox(const Edge& e) const
    {
        const PointXY a = m_nodes[e.from], b = m_nodes[e.to];
        return {std::min(a.x, b.x) - snap, std::min(a.y, b.y) - snap, std::max(a.x, b.x) + snap,
                std::max(a.y, b.y) + snap};
    }

    // Pairs of edges that lie in one cell of a grid about as fine as an edge is long; a long
    // edge is registered piece by piece, so it only claims the cells along it.
    std::vector<std::uint64_t> nearbyPairs() const
    {
        double total = 0;
        for (const Edge& e : m_edges) {
            const PointXY a = m_nodes[e.from], b = m_nodes[e.to];
            total += std::hypot(b.x - a.x, b.y - a.y);
        }
        const double cell = std::max(total / double(m_edges.size()), 100 * snap);
        struct Entry
        {
            CellKey key;
            int edge;
            auto operator<=>(const Entry&) const = default;
        };
        std::vector<Entry> entries;
        entries.reserve(m_edges.size() * 4);
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            const PointXY a = m_nodes[m_edges[i].from], b = m_nodes[m_edges[i].to];
            const int pieces = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / cell)));
            for (int p = 0; p < pieces; ++p) {
                const double t0 = double(p) / pieces, t1 = double(p + 1) / pieces;
                const double x0 = a.x + (b.x - a.x) * t0, x1 = a.x + (b.x - a.x) * t1;
                const double y0 = a.y + (b.y - a.y) * t0, y1 = a.y + (b.y - a.y) * t1;
                const auto cx0 = std::int64_t(std::floor((std::min(x0, x1) - snap) / cell));
                const auto cx1 = std::int64_t(std::floor((std::max(x0, x1) + snap) / cell));
                const auto cy0 = std::int64_t(std::floor((std::min(y0, y1) - snap) / cell));
                const auto cy1 = std::int64_t(std::floor((std::max(y0, y1) + snap) / cell));
                for (auto cx = cx0; cx <= cx1; ++cx)
                    for (auto cy = cy0; cy <= cy1; ++cy)
                        entries.push_back({{cx, cy}, int(i)});
            }
        }
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());

        std::vector<std::uint64_t> pairs;
        for (std::size_t first = 0; first < entries.size();) {
            std::size_t last = first;
            while (last < entries.size() && entries[last].key == entries[first].key)
                ++last;
            for (std::size_t i = first; i < last; ++i)
                for (std::size_t j = i + 1; j < last; ++j)
                    pairs.push_back(pairKey(entries[i].edge, entries[j].edge));
            first = last;
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        return pairs;
    }

    // Position of node n along edge e (0 at its start, 1 at its end) when the node lies within
    // the snap distance of the edge's interior.
    bool nodeOnEdge(int n, const Edge& e, double& t) const
    {
        if (n == e.from || n == e.to)
            return false;
        const PointXY a = m_nodes[e.from], b = m_nodes[e.to], p = m_nodes[n];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
        if (t <= 0 || t >= 1)
            return false;
        return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= snap;
    }

    struct Split
    {
        int edge;
        double t;
        int node;
        auto operator<=>(const Split&) const = default;
    };

    // Splits edges where an end node of another edge touches them (T-junctions, collinear
    // overlaps, near misses within the snap distance) and where two edges cross.
    void splitWhereEdgesMeet()
    {
        if (m_edges.size() < 2)
            return;
        std::vector<Split> splits;
        for (const std::uint64_t pair : nearbyPairs()) {
            const int i = int(pair >> 32), j = int(pair & 0xffffffffu);
            const Edge e = m_edges[std::size_t(i)], f = m_edges[std::size_t(j)];
            if (!expandedBox(e).overlaps(expandedBox(f)))
                continue;
            bool touching = false;
            double t = 0;
            for (const int n : {f.from, f.to})
                if (nodeOnEdge(n, e, t)) {
                    splits.push_back({i, t, n});
                    touching = true;
                }
            for (const int n : {e.from, e.to})
                if (nodeOnEdge(n, f, t)) {
                    splits.push_back({j, t, n});
                    touching = true;
                }
            if (touching || e.from == f.from || e.from == f.to || e.to == f.from || e.to == f.to)
                continue;
            const PointXY a = m_nodes[e.from], b = m_nodes[e.to];
            const PointXY c = m_nodes[f.from], d = m_nodes[f.to];
            const long double o1 = orientation(a, b, c), o2 = orientation(a, b, d);
            const long double o3 = orientation(c, d, a), o4 = orientation(c, d, b);
            if (!((o1 < 0) != (o2 < 0) && o1 != 0 && o2 != 0 && (o3 < 0) != (o4 < 0) && o3 != 0 &&
                  o4 != 0))
                continue;
            const long double s = o3 / (o3 - o4); // position of the crossing along e
            const PointXY x{double(a.x + s * ((long double)b.x - a.x)),
                            double(a.y + s * ((long double)b.y - a.y))};
            const int n = m_nodes.findOrAdd(x);
            if (n != e.from && n != e.to)
                splits.push_back({i, double(s), n});
            if (n != f.from && n != f.to)
                splits.push_back({j, double(o1 / (o1 - o2)), n});
        }
        std::sort(splits.begin(), splits.end());

        std::vector<Edge> pieces;
        pieces.reserve(m_edges.size() + splits.size());
        auto next = splits.begin();
        std::vector<int> passed;
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            int from = m_edges[i].from;
            passed.clear();
            // A node found by several pairs is passed once, where it was first placed.
            for (; next != splits.end() && next->edge == int(i); ++next)
                if (std::find(passed.begin(), passed.end(), next->node) == passed.end()) {
                    passed.push_back(next->node);
                    pieces.push_back({from, next->node});
                    from = next->node;
                }
            pieces.push_back({from, m_edges[i].to});
        }
        m_edges = std::move(pieces);
    }

    // Whether an edge ending at the node meets another there: the node ends more than one
    // of the edges still kept (`degree` counts them).
    static bool FindTouchingSegment(const std::vector<int>& degree, int node)
    {
        return degree[std::size_t(node)] > 1;
    }

    // Drops edges with an end that no other edge reaches, until none is left.
    void pruneDanglingEdges()
    {
        std::vector<int> degree(m_nodes.size(), 0);
        std::vector<std::vector<int>> edgesAt(m_nodes.size());
        for (std::size_t i = 0; i < m_edges.size(); ++i)
            for (const int n : {m_edges[i].from, m_edges[i].to}) {
                ++degree[std::size_t(n)];
                edgesAt[std::size_t(n)].push_back(int(i));
            }
        std::vector<bool> dropped(m_edges.size(), false);
        std::vector<int> loose;
        for (std::size_t n = 0; n < degree.size(); ++n)
            if (degree[n] > 0 && !FindTouchingSegment(degree, int(n)))
                loose.push_back(int(n));
        while (!loose.empty()) {
            const int n = loose.back();
            loose.pop_back();
            for (const int i : edgesAt[std::size_t(n)]) {
                if (dropped[std::size_t(i)])
                    continue;
                dropped[std::size_t(i)] = true;
                for (const int m : {m_edges[std::size_t(i)].from, m_edges[std::size_t(i)].to})
                    if (--degree[std::size_t(m)] > 0 && !FindTouchingSegment(degree, m))
                        loose.push_back(m);
            }
        }
        std::vector<Edge> kept;
        for (std::size_t i = 0; i < m_edges.size(); ++i)
            if (!dropped[i])
                kept.push_back(m_edges[i]);
        m_edges = std::move(kept);
    }

    // Half edge 2i runs from -> to along edge i, 2i + 1 back.
    int origin(std::size_t h) const { return h % 2 ? m_edges[h / 2].to : m_edges[h / 2].from; }
    int target(std::size_t h) const { return origin(h ^ 1); }

    struct Turns
    {
        std::vector<double> angle;     // direction of each half edge
        std::vector<std::size_t> next; // the half edge a walk takes after it
    };

    // At each node the walk takes the edge reached first turning counter-clockwise from the way
    // back (the sharpest turn to the right), so faces come out clockwise.
    Turns turns() const
    {
        const std::size_t halfEdges = m_edges.size() * 2;
        Turns t{std::vector<double>(halfEdges), std::vector<std::size_t>(halfEdges)};
        std::vector<std::size_t> firstAt(m_nodes.size() + 1, 0);
        for (std::size_t h = 0; h < halfEdges; ++h) {
            const PointXY a = m_nodes[origin(h)], b = m_nodes[target(h)];
            t.angle[h] = std::atan2(b.y - a.y, b.x - a.x);
            ++firstAt[std::size_t(origin(h)) + 1];
        }
        for (std::size_t n = 1; n < firstAt.size(); ++n)
            firstAt[n] += firstAt[n - 1];
        // The half edges leaving each node, counter-clockwise.
        std::vector<std::size_t> around(halfEdges);
        std::vector<std::size_t> fill(firstAt.begin(), firstAt.end() - 1);
        for (std::size_t h = 0; h < halfEdges; ++h)
            around[fill[std::size_t(origin(h))]++] = h;
        for (std::size_t n = 0; n + 1 < firstAt.size(); ++n) {
            const auto begin = around.begin() + std::ptrdiff_t(firstAt[n]);
            const auto end = around.begin() + std::ptrdiff_t(firstAt[n + 1]);
            std::sort(begin, end, [&](std::size_t x, std::size_t y) {
                return t.angle[x] < t.angle[y] || (t.angle[x] == t.angle[y] && x < y);
            });
            for (auto it = begin; it != end; ++it) {
                const auto following = it + 1 == end ? begin : it + 1;
                t.next[*it ^ 1] = *following; // arriving by the twin of *it
            }
        }
        return t;
    }

    // The half edge a walk arriving by h goes on with at h's end.
    static std::size_t FindNextSegment(const Turns& t, std::size_t h) { return t.next[h]; }

    // Every edge can start two rings, first against its direction, then along it. Each half
    // edge lies on exactly one walk, so no walk takes more steps than there are half edges.
    std::vector<Outline> traceFaces() const
    {
        constexpr double fullTurn = 2 * std::numbers::pi;
        const Turns t = turns();
        const std::size_t halfEdges = t.next.size();
        std::vector<bool> used(halfEdges, false);
        std::vector<Outline> rings;
        for (std::size_t i = 0; i < m_edges.size(); ++i)
            for (const std::size_t start : {2 * i + 1, 2 * i}) {
                if (used[start])
                    continue;
                Outline ring;
                double turning = 0.0;
                std::size_t h = start;
                std::size_t steps = 0;
                do {
                    used[h] = true;
                    ring.push_back(m_nodes[origin(h)]);
                    const std::size_t next = FindNextSegment(t, h);
                    double sweep = t.angle[next] - t.angle[h ^ 1];
                    if (sweep < 0)
                        sweep += fullTurn;
                    turning += sweep;
                    h = next;
                } while (h != start && ++steps <= halfEdges);
                // The inside of a simple ring of n corners turns (n - 2) * 180 degrees; the walk
                // round the outside of a group of faces turns (n + 2) * 180.
                const long n = long(ring.size());
                if (h == start && std::lround(turning * 180 / std::numbers::pi) == n * 180 - 360)
                    rings.push_back(std::move(ring));
            }
        return rings;
    }

    // For each face, the faces whose outline holds it. A face lies in another when a point
    // inside it lies inside the other's outline: a point inside is taken rather than the
    // vertices, which neighbours share with the outline. Candidates come from a grid of boxes.
    static std::vector<std::vector<int>> containersOf(const std::vector<Outline>& rings)
    {
        const std::size_t count = rings.size();
        std::vector<std::vector<int>> containers(count);
        if (count < 2)
            return containers;
        std::vector<Box> boxes(count);
        std::vector<PointXY> inner(count);
        Box extent = boxOf(rings[0]);
        for (std::size_t i = 0; i < count; ++i) {
            boxes[i] = boxOf(rings[i]);
            inner[i] = PolygonLabelPoint(rings[i]);
            extent = {std::min(extent.minX, boxes[i].minX), std::min(extent.minY, boxes[i].minY),
                      std::max(extent.maxX, boxes[i].maxX), std::max(extent.maxY, boxes[i].maxY)};
        }
        const auto side = std::size_t(std::ceil(std::sqrt(double(count))));
        const double w = std::max(extent.maxX - extent.minX, snap) / double(side);
        const double h = std::max(extent.maxY - extent.minY, snap) / double(side);
        const auto column = [&](double x) {
            return std::min(side - 1, std::size_t(std::max(0.0, (x - extent.minX) / w)));
        };
        const auto row = [&](double y) {
            return std::min(side - 1, std::size_t(std::max(0.0, (y - extent.minY) / h)));
        };
        std::vector<std::vector<int>> grid(side * side);
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t r = row(boxes[i].minY); r <= row(boxes[i].maxY); ++r)
                for (std::size_t c = column(boxes[i].minX); c <= column(boxes[i].maxX); ++c)
                    grid[r * side + c].push_back(int(i));
        for (std::size_t b = 0; b < count; ++b)
            for (const int a : grid[row(inner[b].y) * side + column(inner[b].x)])
                if (std::size_t(a) != b && boxes[std::size_t(a)].contains(boxes[b]) &&
                    PointInPolygon(rings[std::size_t(a)], inner[b]))
                    containers[b].push_back(a);
        return containers;
    }

    // Each face gets the faces inside it as holes, except those inside another of its holes.
    static std::vector<AssembledPolygon> assignHoles(std::vector<Outline> rings)
    {
        const std::size_t count = rings.size();
        const std::vector<std::vector<int>> containers = containersOf(rings);
        std::vector<std::vector<int>> holes(count);
        for (std::size_t b = 0; b < count; ++b)
            for (const int a : containers[b])
                holes[std::size_t(a)].push_back(int(b));
        std::vector<int> holeOf(count, -1);
        std::vector<AssembledPolygon> polygons(count);
        for (std::size_t a = 0; a < count; ++a) {
            for (const int b : holes[a])
                holeOf[std::size_t(b)] = int(a);
            for (const int b : holes[a]) {
                const auto& around = containers[std::size_t(b)];
                const bool nested = std::any_of(around.begin(), around.end(), [&](int c) {
                    return std::size_t(c) != a && holeOf[std::size_t(c)] == int(a);
                });
                if (!nested)
                    polygons[a].holes.push_back(rings[std::size_t(b)]);
            }
        }
        for (std::size_t a = 0; a < count; ++a)
            polygons[a].outline = std::move(rings[a]);
        return polygons;
    }

    NodeIndex m_nodes;
    std::vector<Edge> m_edges;
};

} // namespace

std::vector<AssembledPolygon> BuildPolygonsFromSegments(std::span<const BoundarySegment> segments)
{
    return PolygonAssembler().run(segments);
}

bool PointInPolygonWithHoles(const AssembledPolygon& polygon, bool checkHoles, PointXY p)
{
    if (!PointInPolygon(polygon.outline, p))
        return false;
    if (checkHoles)
        for (const auto& hole : polygon.holes)
            if (PointInPolygon(hole, p))
                return false;
    return true;
}

bool PolygonInsidePolygon(const AssembledPolygon& a, const AssembledPolygon& b)
{
    if (a.outline.empty())
        return false;
    for (const PointXY& p : a.outline)
        if (!PointInPolygon(b.outline, p))
            return false;
    return true;
}
