#include "model/joinentities.h"

#include "common/distances.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <bit>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr double arcTolerance = 1e-5;

// A member's vertices with the bulge of the segment that starts at each; a bulge the list does
// not have is 0. A view of the member, made where it is needed rather than kept for every member.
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

enum class Join : std::uint32_t { None, AppendForward, AppendReversed, PrependForward, PrependReversed };

// The piece a member gives the chain; arcs become their chords with their bulges.
Piece pieceOf(const CmEntity& member)
{
    if (const auto* arc = ExactlyAs<CmArcEntity>(&member))
        return {arc->StartPoint(), arc->EndPoint(), std::tan(arc->sweepAngle / 4)};
    if (const auto* line = ExactlyAs<CmPolyarcEntity>(&member))
        return {line->Vertices.points(), line->Bulges};
    return {PolylineOrPolyarc(&member)->Vertices.points(), std::span<const double>{}};
}

bool finite(const TPointRec& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The distinct end points of the members and, at each, the members not yet joined that end there,
// so that the pieces at a chain end are found without looking at all of them. Equal points are
// found by hashing their exact coordinates; an end that is not finite meets nothing.
// The members of all points lie in one array, point by point and in member order within a point;
// a joined member's places are skipped by links that lead to the next place still in use.
// Everything is 32-bit indices in a few flat arrays: on long chains the steps go all over them,
// and their size decides how much of them the cache holds.
class EndIndex
{
public:
    using Index = std::uint32_t;

    explicit EndIndex(const std::vector<std::unique_ptr<CmEntity>>& members)
    {
        // A chain has one point more than pieces; pieces lying apart grow the table.
        m_points.reserve(members.size() + 1);
        resizeSlots(members.size() + 1);
        m_members.reserve(members.size());
        for (const auto& member : members) {
            const Piece p = pieceOf(*member);
            m_members.push_back({{nodeOf(p.first()), nodeOf(p.last())}, {}});
        }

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
    static constexpr Index freeSlot = ~Index(0);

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

    // -0 and 0 are the same coordinate.
    static std::uint64_t bitsOf(double c)
    {
        return std::bit_cast<std::uint64_t>(c + 0.0);
    }
    std::size_t slotOf(const TPointRec& p) const
    {
        std::uint64_t h = bitsOf(p.x) * 0x9E3779B97F4A7C15ull;
        h = (h ^ bitsOf(p.y)) * 0xC2B2AE3D27D4EB4Full;
        h = (h ^ bitsOf(p.z)) * 0x165667B19E3779F9ull;
        return std::size_t(h >> 32 ^ h) & (m_slots.size() - 1);
    }
    // Room for `points` at most half full.
    void resizeSlots(std::size_t points)
    {
        std::size_t size = 16;
        while (size < 2 * points)
            size *= 2;
        m_slots.assign(size, freeSlot);
        for (Index n = 0; n < Index(m_points.size()); ++n)
            if (finite(m_points[n])) {
                std::size_t s = slotOf(m_points[n]);
                while (m_slots[s] != freeSlot)
                    s = (s + 1) & (m_slots.size() - 1);
                m_slots[s] = n;
            }
    }

    Index nodeOf(const TPointRec& p)
    {
        const Index added = Index(m_points.size());
        if (!finite(p)) {
            m_points.push_back(p);
            return added;
        }
        std::size_t s = slotOf(p);
        for (; m_slots[s] != freeSlot; s = (s + 1) & (m_slots.size() - 1))
            if (SamePoint(m_points[m_slots[s]], p))
                return m_slots[s];
        m_slots[s] = added;
        m_points.push_back(p);
        if (2 * m_points.size() > m_slots.size())
            resizeSlots(2 * m_points.size());
        return added;
    }

    std::vector<Index> m_slots;      // open addressing: node of each used slot
    std::vector<TPointRec> m_points; // of each node
    std::vector<Member> m_members;
    std::vector<Index> m_start; // where each node's members begin in m_places
    std::vector<Place> m_places;
};

// One join of the chain: the member and how it met the chain's end.
struct Step
{
    std::uint32_t member;
    Join how;
};

// The joins that take the chain through all members, or nothing when some member stays unjoined.
// A member joins when it meets an end of the chain as the chain stands at that moment: the
// members are tried in passes over the member order until a pass joins nothing, and the index
// only skips the members that could not have joined.
std::optional<std::vector<Step>> stepsOf(const std::vector<std::unique_ptr<CmEntity>>& members)
{
    EndIndex ends(members);
    ends.remove(0);
    EndIndex::Index startNode = ends.firstNode(0), endNode = ends.lastNode(0);
    std::vector<Step> steps;
    steps.reserve(members.size() - 1);
    const std::size_t none = members.size();

    std::size_t cursor = 0;
    bool joinedInPass = false;
    while (steps.size() + 1 < members.size()) {
        const std::size_t next = std::min(ends.firstAfter(endNode, cursor, none),
                                          ends.firstAfter(startNode, cursor, none));
        if (next == none) {
            if (!joinedInPass)
                return std::nullopt;
            cursor = 0;
            joinedInPass = false;
            continue;
        }
        // The order of the tests is the order in which a piece meets the chain's ends.
        Join how;
        if (ends.firstNode(next) == endNode) {
            how = Join::AppendForward;
            endNode = ends.lastNode(next);
        } else if (ends.lastNode(next) == endNode) {
            how = Join::AppendReversed;
            endNode = ends.firstNode(next);
        } else if (ends.firstNode(next) == startNode) {
            how = Join::PrependForward;
            startNode = ends.lastNode(next);
        } else {
            how = Join::PrependReversed;
            startNode = ends.firstNode(next);
        }
        steps.push_back({std::uint32_t(next), how});
        ends.remove(next);
        cursor = next;
        joinedInPass = true;
    }
    return steps;
}

// The chain's vertices, with their bulges when `bulges` is not null, written once into their
// places: the pieces joined in front of the first member come before it, last joined first.
void chainOf(const std::vector<std::unique_ptr<CmEntity>>& members, const std::vector<Step>& steps,
             std::vector<TPointRec>& vertices, std::vector<double>* bulges)
{
    const Piece first = pieceOf(*members[0]);
    std::size_t total = std::size_t(first.count()), front = 0;
    for (const Step& s : steps) {
        const auto added = std::size_t(pieceOf(*members[s.member]).count() - 1);
        total += added;
        if (s.how == Join::PrependForward || s.how == Join::PrependReversed)
            front += added;
    }
    vertices.resize(total);
    std::vector<double> noBulges;
    std::vector<double>& b = bulges ? *bulges : noBulges;
    if (bulges)
        b.resize(total);
    const auto put = [&](std::size_t at, const TPointRec& v, double bulge) {
        vertices[at] = v;
        if (bulges)
            b[at] = bulge;
    };

    std::size_t head = front, tail = front;
    for (std::ptrdiff_t i = 0; i < first.count(); ++i)
        put(tail++, first.vertex(i), first.bulge(i));
    for (const Step& s : steps) {
        const Piece p = pieceOf(*members[s.member]);
        const std::ptrdiff_t n = p.count();
        switch (s.how) {
        case Join::AppendForward:
            if (bulges)
                b[tail - 1] = p.bulge(0);
            for (std::ptrdiff_t k = 1; k < n; ++k)
                put(tail++, p.vertex(k), p.bulge(k));
            break;
        case Join::AppendReversed:
            if (bulges)
                b[tail - 1] = -p.bulge(n - 2);
            for (std::ptrdiff_t k = n - 2; k >= 0; --k)
                put(tail++, p.vertex(k), k > 0 ? -p.bulge(k - 1) : 0.0);
            break;
        case Join::PrependForward: // the chain then begins with the piece's last vertex
            for (std::ptrdiff_t k = 1; k < n; ++k)
                put(--head, p.vertex(k), -p.bulge(k - 1));
            break;
        case Join::PrependReversed:
            for (std::ptrdiff_t k = n - 2; k >= 0; --k)
                put(--head, p.vertex(k), p.bulge(k));
            break;
        case Join::None: break;
        }
    }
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

    const auto& members = group.EntList();
    if (std::any_of(members.begin(), members.end(),
                    [](const auto& m) { return pieceOf(*m).count() == 0; }))
        return nullptr;
    const std::optional<std::vector<Step>> steps = stepsOf(members);
    if (!steps)
        return nullptr;
    if (polylines == count) {
        auto line = std::make_unique<CmPolylineEntity>();
        chainOf(members, *steps, line->Vertices.items(), nullptr);
        return line;
    }
    auto line = std::make_unique<CmPolyarcEntity>();
    chainOf(members, *steps, line->Vertices.items(), &line->Bulges);
    return line;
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
