#include "model/joinentities.h"

#include "common/distances.h"
#include "common/pointgrid.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <deque>
#include <numbers>
#include <span>
#include <vector>

namespace {

constexpr double arcTolerance = 1e-5;

// A member's vertices with the bulge of the segment that starts at each; a bulge the list does
// not have is 0. The end vertices, and the bulges of a piece of two vertices, are copied into the
// piece: the search for the pieces at the chain's ends, and the join of a short piece, then read
// one array in order instead of members spread over memory.
class Piece
{
public:
    Piece(std::span<const TPointRec> vertices, std::span<const double> bulges)
        : m_vertices(vertices)
        , m_bulges(bulges)
        , m_count(std::ptrdiff_t(vertices.size()))
    {
        if (!vertices.empty()) {
            m_first = vertices.front();
            m_last = vertices.back();
        }
        if (m_count <= 2) {
            for (std::size_t i = 0; i < std::min<std::size_t>(2, bulges.size()); ++i)
                m_endBulges[i] = bulges[i];
            m_bulges = {};
        }
    }
    // An arc's chord: its start and end with the arc's bulge.
    Piece(const TPointRec& start, const TPointRec& end, double bulge)
        : m_first(start)
        , m_last(end)
        , m_endBulges{bulge, 0.0}
        , m_count(2)
    {
    }

    std::ptrdiff_t count() const { return m_count; }
    const TPointRec& first() const { return m_first; }
    const TPointRec& last() const { return m_last; }
    const TPointRec& vertex(std::ptrdiff_t k) const
    {
        return k == 0 ? m_first : k == m_count - 1 ? m_last : m_vertices[std::size_t(k)];
    }
    double bulge(std::ptrdiff_t i) const
    {
        if (m_count <= 2)
            return i >= 0 && i < 2 ? m_endBulges[std::size_t(i)] : 0.0;
        return i >= 0 && std::size_t(i) < m_bulges.size() ? m_bulges[std::size_t(i)] : 0.0;
    }

private:
    std::span<const TPointRec> m_vertices;
    std::span<const double> m_bulges;
    TPointRec m_first{}, m_last{};
    std::array<double, 2> m_endBulges{};
    std::ptrdiff_t m_count = 0;
};

enum class Join { None, AppendForward, AppendReversed, PrependForward, PrependReversed };

// The chain of vertices with their bulges, grown at both ends.
class Chain
{
public:
    explicit Chain(const Piece& start)
    {
        for (std::ptrdiff_t i = 0; i < start.count(); ++i) {
            m_vertices.push_back(start.vertex(i));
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
        m_vertices.push_back(p.vertex(k));
        m_bulges.push_back(bulge);
    }
    void push_front(const Piece& p, std::ptrdiff_t k, double bulge)
    {
        m_vertices.push_front(p.vertex(k));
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
// Indices are 32 bits and what one step reads lies together: on long chains the steps go all
// over these arrays, and their size decides how much of them the cache holds.
class EndIndex
{
public:
    using Index = std::uint32_t;

    explicit EndIndex(const std::vector<Piece>& pieces)
        : m_grid(cellSize(pieces))
    {
        // A chain has one point more than pieces; pieces lying apart grow the grid.
        m_grid.reserve(pieces.size() + 1);
        m_members.reserve(pieces.size());
        for (const Piece& p : pieces)
            m_members.push_back({{nodeOf(p.first()), nodeOf(p.last())}, {}});

        std::vector<Index> start(m_points.size() + 1, 0);
        for (const Member& m : m_members) {
            ++start[m.nodes[0] + 1];
            if (m.nodes[1] != m.nodes[0])
                ++start[m.nodes[1] + 1];
        }
        for (std::size_t n = 1; n < start.size(); ++n)
            start[n] += start[n - 1];
        m_start = start;
        m_places.resize(std::size_t(start.back()) + 1); // the last one ends every link
        for (Index m = 0; m < Index(m_members.size()); ++m) {
            Member& member = m_members[m];
            member.places = {start[member.nodes[0]], start[member.nodes[1]]};
            m_places[start[member.nodes[0]]++].member = m;
            if (member.nodes[1] != member.nodes[0])
                m_places[start[member.nodes[1]]++].member = m;
        }
        for (Index i = 0; i < Index(m_places.size()); ++i)
            m_places[i].nextInUse = i;
    }

    Index firstNode(std::size_t m) const { return m_members[m].nodes[0]; }
    Index lastNode(std::size_t m) const { return m_members[m].nodes[1]; }

    // The first member after `after` still ending at the node; `none` when there is none.
    std::size_t firstAfter(Index node, std::size_t after, std::size_t none)
    {
        const Index begin = m_start[node], end = m_start[node + 1];
        const auto later =
            std::partition_point(m_places.begin() + begin, m_places.begin() + end,
                                 [after](const Place& p) { return p.member <= after; });
        const Index place = inUseFrom(Index(later - m_places.begin()));
        return place < end ? m_places[place].member : none;
    }

    void remove(std::size_t m)
    {
        for (const Index place : m_members[m].places)
            m_places[place].nextInUse = place + 1;
    }

private:
    struct Member
    {
        std::array<Index, 2> nodes;  // first and last
        std::array<Index, 2> places; // in m_places
    };
    struct Place
    {
        Index member = 0;
        Index nextInUse = 0; // itself while in use
    };

    // The first place at or after `place` still in use; the links are shortened on the way.
    Index inUseFrom(Index place)
    {
        Index found = place;
        while (m_places[found].nextInUse != found)
            found = m_places[found].nextInUse;
        while (m_places[place].nextInUse != found) {
            const Index next = m_places[place].nextInUse;
            m_places[place].nextInUse = found;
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

    Index nodeOf(const TPointRec& p)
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
        return Index(found);
    }

    PointGrid m_grid;
    std::vector<TPointRec> m_points; // of each node, with its height
    std::vector<Member> m_members;
    std::vector<Index> m_start; // where each node's members begin in m_places
    std::vector<Place> m_places;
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
    EndIndex::Index startNode = ends.firstNode(0), endNode = ends.lastNode(0);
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

    // Arcs become their chords with their bulges.
    std::vector<Piece> pieces;
    pieces.reserve(std::size_t(count));
    for (const auto& member : group.EntList()) {
        if (const auto* arc = ExactlyAs<CmArcEntity>(member.get()))
            pieces.emplace_back(arc->StartPoint(), arc->EndPoint(), std::tan(arc->sweepAngle / 4));
        else if (const auto* line = ExactlyAs<CmPolyarcEntity>(member.get()))
            pieces.emplace_back(line->Vertices.points(), line->Bulges);
        else
            pieces.emplace_back(PolylineOrPolyarc(member.get())->Vertices.points(),
                                std::span<const double>{});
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
