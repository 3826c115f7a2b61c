#include "model/joinentities.h"

#include "common/distances.h"
#include "common/pointgrid.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>
#include <span>
#include <vector>

namespace {

constexpr double arcTolerance = 1e-5;

// A member's vertices with the bulge of the segment that starts at each; a bulge the list does
// not have is 0.
struct Piece
{
    std::span<const TPointRec> vertices;
    std::span<const double> bulges;

    double bulge(std::ptrdiff_t i) const
    {
        return i >= 0 && std::size_t(i) < bulges.size() ? bulges[std::size_t(i)] : 0.0;
    }
    std::ptrdiff_t count() const { return std::ptrdiff_t(vertices.size()); }
    const TPointRec& first() const { return vertices.front(); }
    const TPointRec& last() const { return vertices.back(); }
};

enum class Join { None, AppendForward, AppendReversed, PrependForward, PrependReversed };

// The chain of vertices with their bulges, grown at both ends.
class Chain
{
public:
    explicit Chain(const Piece& start)
    {
        for (std::ptrdiff_t i = 0; i < start.count(); ++i) {
            m_vertices.push_back(start.vertices[std::size_t(i)]);
            m_bulges.push_back(start.bulge(i));
        }
    }

    const TPointRec& start() const { return m_vertices.front(); }
    const TPointRec& end() const { return m_vertices.back(); }

    // The first way in which the piece meets the chain, as the ends stand now.
    Join joinOf(const Piece& p) const
    {
        if (SamePoint(p.first(), end()))
            return Join::AppendForward;
        if (SamePoint(p.last(), end()))
            return Join::AppendReversed;
        if (SamePoint(p.first(), start()))
            return Join::PrependForward;
        if (SamePoint(p.last(), start()))
            return Join::PrependReversed;
        return Join::None;
    }

    void join(const Piece& p, Join how)
    {
        const std::ptrdiff_t n = p.count();
        switch (how) {
        case Join::AppendForward:
            m_bulges.back() = p.bulge(0);
            for (std::ptrdiff_t k = 1; k < n; ++k)
                push_back(p, k, p.bulge(k));
            break;
        case Join::AppendReversed:
            m_bulges.back() = -p.bulge(n - 2);
            for (std::ptrdiff_t k = n - 2; k >= 0; --k)
                push_back(p, k, k > 0 ? -p.bulge(k - 1) : 0.0);
            break;
        case Join::PrependForward: // the chain then begins with the piece's last vertex
            for (std::ptrdiff_t k = 1; k < n; ++k)
                push_front(p, k, -p.bulge(k - 1));
            break;
        case Join::PrependReversed:
            for (std::ptrdiff_t k = n - 2; k >= 0; --k)
                push_front(p, k, p.bulge(k));
            break;
        case Join::None: break;
        }
    }

    std::unique_ptr<CmPolylineEntity> polyline() const
    {
        auto line = std::make_unique<CmPolylineEntity>();
        line->Vertices.items().assign(m_vertices.begin(), m_vertices.end());
        return line;
    }

    std::unique_ptr<CmPolyarcEntity> polyarc() const
    {
        auto line = std::make_unique<CmPolyarcEntity>();
        line->Vertices.items().assign(m_vertices.begin(), m_vertices.end());
        line->Bulges.assign(m_bulges.begin(), m_bulges.end());
        return line;
    }

private:
    void push_back(const Piece& p, std::ptrdiff_t k, double bulge)
    {
        m_vertices.push_back(p.vertices[std::size_t(k)]);
        m_bulges.push_back(bulge);
    }
    void push_front(const Piece& p, std::ptrdiff_t k, double bulge)
    {
        m_vertices.push_front(p.vertices[std::size_t(k)]);
        m_bulges.push_front(bulge);
    }

    std::deque<TPointRec> m_vertices;
    std::deque<double> m_bulges;
};

bool finite(const TPointRec& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The distinct end points of the pieces and, at each, the members not yet joined that end there,
// so that the pieces at a chain end are found without looking at all of them. The points are
// found in a grid as fine as a typical piece is long. An end that is not finite meets nothing.
// The members of all points lie in one array, point by point and in member order within a point;
// a joined member's places are skipped by links that lead to the next place still in use.
class EndIndex
{
public:
    explicit EndIndex(const std::vector<Piece>& pieces)
        : m_grid(cellSize(pieces))
    {
        m_grid.reserve(pieces.size() * 2);
        m_ends.reserve(pieces.size());
        for (const Piece& p : pieces)
            m_ends.push_back({nodeOf(p.first()), nodeOf(p.last())});

        std::vector<std::size_t> start(m_points.size() + 1, 0);
        for (const auto& [first, last] : m_ends) {
            ++start[std::size_t(first) + 1];
            if (last != first)
                ++start[std::size_t(last) + 1];
        }
        for (std::size_t n = 1; n < start.size(); ++n)
            start[n] += start[n - 1];
        m_start = start;
        m_members.resize(start.back());
        m_places.resize(pieces.size());
        for (std::size_t m = 0; m < pieces.size(); ++m) {
            const auto [first, last] = m_ends[m];
            m_places[m] = {start[std::size_t(first)], start[std::size_t(last)]};
            m_members[start[std::size_t(first)]++] = m;
            if (last != first)
                m_members[start[std::size_t(last)]++] = m;
        }
        m_nextInUse.resize(m_members.size() + 1);
        for (std::size_t i = 0; i < m_nextInUse.size(); ++i)
            m_nextInUse[i] = i;
    }

    int firstNode(std::size_t m) const { return m_ends[m][0]; }
    int lastNode(std::size_t m) const { return m_ends[m][1]; }

    // The first member after `after` still ending at the node; `none` when there is none.
    std::size_t firstAfter(int node, std::size_t after, std::size_t none)
    {
        const auto begin = m_members.begin() + std::ptrdiff_t(m_start[std::size_t(node)]);
        const auto end = m_members.begin() + std::ptrdiff_t(m_start[std::size_t(node) + 1]);
        const auto later = std::upper_bound(begin, end, after);
        const std::size_t place = inUseFrom(std::size_t(later - m_members.begin()));
        return place < std::size_t(end - m_members.begin()) ? m_members[place] : none;
    }

    void remove(std::size_t m)
    {
        for (const std::size_t place : m_places[m])
            m_nextInUse[place] = place + 1;
    }

private:
    // The first place at or after `place` still in use; the links are shortened on the way.
    std::size_t inUseFrom(std::size_t place)
    {
        std::size_t found = place;
        while (m_nextInUse[found] != found)
            found = m_nextInUse[found];
        while (m_nextInUse[place] != found) {
            const std::size_t next = m_nextInUse[place];
            m_nextInUse[place] = found;
            place = next;
        }
        return found;
    }

    static double cellSize(const std::vector<Piece>& pieces)
    {
        std::vector<double> spans;
        spans.reserve(pieces.size());
        double largest = 0.0;
        for (const Piece& p : pieces) {
            const double span = Distance2D(p.first().xy(), p.last().xy());
            if (span > 0 && std::isfinite(span))
                spans.push_back(span);
            for (const TPointRec* v : {&p.first(), &p.last()})
                for (const double c : {v->x, v->y})
                    if (std::isfinite(c))
                        largest = std::max(largest, std::abs(c));
        }
        double cell = 1.0;
        if (!spans.empty()) {
            const auto middle = spans.begin() + std::ptrdiff_t(spans.size() / 2);
            std::nth_element(spans.begin(), middle, spans.end());
            cell = *middle;
        }
        // Cells so small that the cell numbers outgrew the grid would put every point apart.
        return std::max(cell, largest * 1e-9);
    }

    int nodeOf(const TPointRec& p)
    {
        int found = -1;
        if (finite(p))
            m_grid.visitCells(p.xy(), 0, [&](int n) {
                if (SamePoint(m_points[std::size_t(n)], p))
                    found = n;
                return found >= 0;
            });
        if (found < 0) {
            found = m_grid.add(p.xy());
            m_points.push_back(p);
        }
        return found;
    }

    PointGrid m_grid;
    std::vector<TPointRec> m_points;        // of each node, with its height
    std::vector<std::array<int, 2>> m_ends; // first and last node of each member
    std::vector<std::size_t> m_start;       // where each node's members begin in m_members
    std::vector<std::size_t> m_members;
    std::vector<std::array<std::size_t, 2>> m_places; // of each member in m_members
    std::vector<std::size_t> m_nextInUse;
};

// The chain through all pieces, or null when some piece stays unjoined. A member joins when it
// meets an end of the chain as the chain stands at that moment: the pieces are tried in passes
// over the member order until a pass joins nothing, and the index only skips the members that
// could not have joined.
std::unique_ptr<Chain> chainOf(const std::vector<Piece>& pieces)
{
    if (std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.count() == 0; }))
        return nullptr;
    auto chain = std::make_unique<Chain>(pieces[0]);
    EndIndex ends(pieces);
    ends.remove(0);
    int startNode = ends.firstNode(0), endNode = ends.lastNode(0);
    std::size_t left = pieces.size() - 1;
    const std::size_t none = pieces.size();

    std::size_t cursor = 0;
    bool joinedInPass = false;
    while (left > 0) {
        const std::size_t next = std::min(ends.firstAfter(endNode, cursor, none),
                                          ends.firstAfter(startNode, cursor, none));
        if (next == none) {
            if (!joinedInPass)
                break;
            cursor = 0;
            joinedInPass = false;
            continue;
        }
        const Join how = chain->joinOf(pieces[next]);
        chain->join(pieces[next], how);
        switch (how) {
        case Join::AppendForward: endNode = ends.lastNode(next); break;
        case Join::AppendReversed: endNode = ends.firstNode(next); break;
        case Join::PrependForward: startNode = ends.lastNode(next); break;
        case Join::PrependReversed: startNode = ends.firstNode(next); break;
        case Join::None: return nullptr; // the index and the ends disagree: cannot happen
        }
        ends.remove(next);
        --left;
        cursor = next;
        joinedInPass = true;
    }
    return left == 0 ? std::move(chain) : nullptr;
}

// Two arcs that close a circle.
bool closeCircle(const CmArcEntity& a, const CmArcEntity& b)
{
    const auto sameAngle = [](double from, double to) {
        constexpr double fullTurn = 2 * std::numbers::pi;
        double d = std::fmod(to - from, fullTurn);
        if (d < 0)
            d += fullTurn;
        return d < arcTolerance || fullTurn - d < arcTolerance;
    };
    if (!(Distance3D({a.x, a.y, a.z}, {b.x, b.y, b.z}) < arcTolerance))
        return false;
    const bool endToStart = sameAngle(a.startAngle + a.sweepAngle, b.startAngle) &&
                            sameAngle(b.startAngle + b.sweepAngle, a.startAngle);
    const bool oppositeSweeps = std::abs(a.startAngle - b.startAngle) < arcTolerance &&
                                std::abs(a.sweepAngle + b.sweepAngle) < arcTolerance;
    return endToStart || oppositeSweeps;
}

std::unique_ptr<CmEntity> straightened(const CmPolyarcEntity& arcs)
{
    if (!IsStraightPolyline(&arcs))
        return nullptr;
    auto line = std::make_unique<CmPolylineEntity>();
    line->Closed = arcs.Closed;
    line->LineStyle = arcs.LineStyle;
    line->Weight = arcs.Weight;
    line->Handle = arcs.Handle;
    line->XDataString = arcs.XDataString;
    line->Selected = arcs.Selected;
    line->Color = arcs.Color;
    line->Layer = arcs.Layer;
    line->Vertices = arcs.Vertices;
    return line;
}

std::unique_ptr<CmEntity> joinGroup(CmEntities& group)
{
    if (group.Count() == 1)
        return group.TakeEntity(0);
    int polylines = 0, polyarcs = 0, arcs = 0, others = 0;
    for (const auto& member : group.EntList())
        switch (member->Kind()) {
        case CmKind::Polyline: ++polylines; break;
        case CmKind::Polyarc: ++polyarcs; break;
        case CmKind::Arc: ++arcs; break;
        default: ++others;
        }
    const int count = group.Count();
    if (count == 0 || others > 0)
        return nullptr;

    if (arcs == 2 && count == 2) {
        const auto& a = static_cast<const CmArcEntity&>(*group.GetEntity(0));
        const auto& b = static_cast<const CmArcEntity&>(*group.GetEntity(1));
        if (!closeCircle(a, b))
            return nullptr;
        auto circle = std::make_unique<CmCircleEntity>();
        circle->x = a.x;
        circle->y = a.y;
        circle->z = a.z;
        circle->radius = a.radius;
        return circle;
    }

    // Arcs become their chords with their bulges; the storage stays put while pieces look at it.
    std::vector<std::array<TPointRec, 2>> chords;
    std::vector<std::array<double, 2>> chordBulges;
    chords.reserve(std::size_t(arcs));
    chordBulges.reserve(std::size_t(arcs));
    std::vector<Piece> pieces;
    pieces.reserve(std::size_t(count));
    for (const auto& member : group.EntList()) {
        if (const auto* arc = ExactlyAs<CmArcEntity>(member.get())) {
            chords.push_back({arc->StartPoint(), arc->EndPoint()});
            chordBulges.push_back({std::tan(arc->sweepAngle / 4), 0.0});
            pieces.push_back({chords.back(), chordBulges.back()});
        } else if (const auto* line = ExactlyAs<CmPolyarcEntity>(member.get())) {
            pieces.push_back({line->Vertices.points(), line->Bulges});
        } else {
            pieces.push_back({PolylineOrPolyarc(member.get())->Vertices.points(), {}});
        }
    }
    const std::unique_ptr<Chain> chain = chainOf(pieces);
    if (!chain)
        return nullptr;
    if (polylines == count)
        return chain->polyline();
    return chain->polyarc();
}

} // namespace

std::unique_ptr<CmEntity> JoinEntities(CmEntity& entity)
{
    if (const auto* arcs = ExactlyAs<CmPolyarcEntity>(&entity))
        return straightened(*arcs);
    if (auto* group = ExactlyAs<CmEntities>(&entity))
        return joinGroup(*group);
    return nullptr;
}
