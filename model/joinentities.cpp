#include "model/joinentities.h"

#include "common/distances.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <utility>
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

// The distinct end points of the members and, at each, the places of the members not yet joined
// that end there, so that the pieces at a chain end are found without looking at all of them.
// The points are numbered in the order of a curve through the plane's cells that keeps near cells
// near (the bits of the cell's column and row interleaved), so that the steps along a chain, from
// one point to the next near it, read the index where the last step did: on long chains a cache
// miss per step would cost more than all the rest. Equal points are found by sorting the ends by
// cell; an end that is not finite meets nothing.
// The places of all points lie in one array, point by point and in member order within a point;
// a joined member's places are skipped by links that lead to the next place still in use.
class EndIndex
{
public:
    using Index = std::uint32_t;
    static constexpr Index none = ~Index(0);

    // Null when some member has no vertex or is not a polyline, polyarc or arc.
    static std::unique_ptr<EndIndex> of(const std::vector<std::unique_ptr<CmEntity>>& members)
    {
        auto index = std::make_unique<EndIndex>();
        if (!index->gatherEnds(members))
            return nullptr;
        index->numberPoints();
        index->placeMembers(members.size());
        return index;
    }

    // The node of the member's first or last end.
    Index nodeOfEnd(std::size_t member, bool last) const { return m_nodeOfEnd[2 * member + last]; }

    // The first place of a member after `after` still ending at the node; `none` when there is
    // none.
    Index firstAfter(Index node, Index after)
    {
        const Index begin = m_start[node], end = m_start[node + 1];
        const auto later =
            std::partition_point(m_places.get() + begin, m_places.get() + end,
                                 [after](const Place& p) { return p.member <= after; });
        const Index place = inUseFrom(Index(later - m_places.get()));
        return place < end ? place : none;
    }
    Index memberAt(Index place) const { return m_places[place].member; }
    // The node at the member's other end, and whether the place is the member's first end.
    Index otherNode(Index place) const { return m_places[place].otherNode; }
    bool isFirstEnd(Index place) const { return m_places[place].firstEnd; }

    void remove(Index place)
    {
        const Index other = m_places[place].otherPlace;
        m_places[place].nextInUse = place + 1;
        m_places[other].nextInUse = other + 1;
    }
    Index placeOfFirstMember() const { return m_firstMemberPlace; }
    Index vertexCount(std::size_t member) const { return m_counts[member]; }
    bool polylinesOnly() const { return m_polylinesOnly; }

private:
    struct Place
    {
        Index member;
        Index nextInUse;  // itself while in use
        Index otherNode;  // of the member's other end
        Index otherPlace; // of the member's other end; itself when both ends are one point
        bool firstEnd;
    };
    struct Gathered
    {
        TPointRec point;
        Index end;
    };
    struct Keyed
    {
        std::uint32_t cell; // the cell's place along the curve
        Index end;          // 2 * member, + 1 for the last end
    };

    bool gatherEnds(const std::vector<std::unique_ptr<CmEntity>>& members)
    {
        // The members lie anywhere in memory: their loads are started some members ahead, so
        // that they overlap rather than wait one after the other.
        constexpr std::size_t ahead = 16;
        const auto prefetchVertices = [&](std::size_t m) {
            if (const CmPolylineEntity* line = PolylineOrPolyarc(members[m].get()))
                if (!line->Vertices.empty()) {
                    __builtin_prefetch(&line->Vertices.items().front());
                    __builtin_prefetch(&line->Vertices.items().back());
                }
        };
        m_ends.reserve(2 * members.size());
        m_counts.reserve(members.size());
        for (std::size_t m = 0; m < members.size(); ++m) {
            if (m + 2 * ahead < members.size())
                __builtin_prefetch(members[m + 2 * ahead].get());
            if (m + ahead < members.size())
                prefetchVertices(m + ahead);
            const CmKind kind = members[m]->Kind();
            if (kind != CmKind::Polyline && kind != CmKind::Polyarc && kind != CmKind::Arc)
                return false;
            m_polylinesOnly = m_polylinesOnly && kind == CmKind::Polyline;
            const Piece p = pieceOf(*members[m]);
            if (p.count() == 0)
                return false;
            m_ends.push_back(p.first());
            m_ends.push_back(p.last());
            m_counts.push_back(Index(p.count()));
        }
        return true;
    }

    // The bits of x in the even places, those of y in the odd ones.
    static std::uint32_t interleaved(std::uint32_t x, std::uint32_t y)
    {
        const auto spread = [](std::uint32_t v) {
            v = (v | v << 8) & 0x00FF00FFu;
            v = (v | v << 4) & 0x0F0F0F0Fu;
            v = (v | v << 2) & 0x33333333u;
            v = (v | v << 1) & 0x55555555u;
            return v;
        };
        return spread(x) | spread(y) << 1;
    }

    void numberPoints()
    {
        constexpr double cellsPerSide = 65535;
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
        for (const TPointRec& p : m_ends)
            if (finite(p)) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        const double side = std::max(maxX - minX, maxY - minY);
        const double perUnit = side > 0 && std::isfinite(side) ? cellsPerSide / side : 0.0;
        const auto cellOf = [&](double c, double from) {
            return std::uint32_t(std::clamp((c - from) * perUnit, 0.0, cellsPerSide));
        };

        m_keyed.clear();
        m_keyed.reserve(m_ends.size());
        std::vector<Index> apart; // ends that are not finite
        for (Index e = 0; e < Index(m_ends.size()); ++e) {
            const TPointRec& p = m_ends[e];
            if (finite(p))
                m_keyed.push_back({interleaved(cellOf(p.x, minX), cellOf(p.y, minY)), e});
            else
                apart.push_back(e);
        }
        sortByCell();

        // The ends' points in cell order, gathered in one pass of loads that do not wait on
        // each other; within a cell, equal points lie together once the cell's are sorted.
        m_gathered.reserve(m_keyed.size());
        for (const Keyed& k : m_keyed)
            m_gathered.push_back({m_ends[k.end], k.end});
        const auto byPoint = [](const Gathered& a, const Gathered& b) {
            const TPointRec &p = a.point, &q = b.point;
            return p.x < q.x || (p.x == q.x && (p.y < q.y || (p.y == q.y && p.z < q.z)));
        };
        m_nodeOfEnd = std::make_unique_for_overwrite<Index[]>(m_ends.size());
        Index nodes = 0;
        for (std::size_t from = 0; from < m_keyed.size();) {
            std::size_t to = from + 1;
            while (to < m_keyed.size() && m_keyed[to].cell == m_keyed[from].cell)
                ++to;
            const auto run = m_gathered.begin() + std::ptrdiff_t(from);
            if (to - from > 1)
                std::sort(run, run + std::ptrdiff_t(to - from), byPoint);
            for (std::size_t k = from; k < to; ++k) {
                if (k > from && !SamePoint(m_gathered[k - 1].point, m_gathered[k].point))
                    ++nodes;
                m_nodeOfEnd[m_gathered[k].end] = nodes;
            }
            ++nodes;
            from = to;
        }
        for (const Index e : apart)
            m_nodeOfEnd[e] = nodes++;
        m_nodes = nodes;
    }

    // Least significant digit first, 11 bits at a time; a digit all ends share is skipped.
    void sortByCell()
    {
        constexpr int digitBits = 11;
        constexpr std::uint32_t digits = 1u << digitBits;
        m_sorted.resize(m_keyed.size());
        std::vector<Index> count(digits);
        for (int shift = 0; shift < 32; shift += digitBits) {
            std::fill(count.begin(), count.end(), 0);
            for (const Keyed& k : m_keyed)
                ++count[k.cell >> shift & (digits - 1)];
            if (std::find(count.begin(), count.end(), Index(m_keyed.size())) != count.end())
                continue;
            Index at = 0;
            for (Index& c : count)
                at += std::exchange(c, at);
            for (const Keyed& k : m_keyed)
                m_sorted[count[k.cell >> shift & (digits - 1)]++] = k;
            m_keyed.swap(m_sorted);
        }
    }

    void placeMembers(std::size_t members)
    {
        m_start.assign(std::size_t(m_nodes) + 1, 0);
        for (std::size_t m = 0; m < members; ++m) {
            ++m_start[m_nodeOfEnd[2 * m] + 1];
            if (m_nodeOfEnd[2 * m + 1] != m_nodeOfEnd[2 * m])
                ++m_start[m_nodeOfEnd[2 * m + 1] + 1];
        }
        for (std::size_t n = 1; n < m_start.size(); ++n)
            m_start[n] += m_start[n - 1];
        std::vector<Index> next(m_start.begin(), m_start.end() - 1);
        m_placeCount = std::size_t(m_start.back()) + 1; // the last one ends every link
        m_places = std::make_unique_for_overwrite<Place[]>(m_placeCount);
        for (Index m = 0; m < Index(members); ++m) {
            const Index first = m_nodeOfEnd[2 * m], last = m_nodeOfEnd[2 * m + 1];
            const Index a = next[first]++;
            const Index b = last != first ? next[last]++ : a;
            m_places[a] = {m, a, last, b, true};
            m_places[b] = {m, b, first, a, first == last};
            if (m == 0)
                m_firstMemberPlace = a;
        }
        m_places[m_placeCount - 1].nextInUse = Index(m_placeCount - 1);
    }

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

    std::vector<TPointRec> m_ends; // first and last of each member
    std::vector<Index> m_counts;   // of vertices in each member
    std::vector<Keyed> m_keyed, m_sorted;
    std::vector<Gathered> m_gathered;
    // Arrays whose every place is written before it is read are left uninitialised.
    std::unique_ptr<Index[]> m_nodeOfEnd;
    Index m_nodes = 0;
    std::vector<Index> m_start; // where each node's places begin in m_places
    std::unique_ptr<Place[]> m_places;
    std::size_t m_placeCount = 0;
    Index m_firstMemberPlace = 0;
    bool m_polylinesOnly = true;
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
std::optional<std::vector<Step>> stepsOf(EndIndex& ends, std::size_t members)
{
    using Index = EndIndex::Index;
    ends.remove(ends.placeOfFirstMember());
    Index startNode = ends.nodeOfEnd(0, false), endNode = ends.nodeOfEnd(0, true);
    std::vector<Step> steps;
    steps.reserve(members - 1);

    Index cursor = 0;
    bool joinedInPass = false;
    while (steps.size() + 1 < members) {
        const Index atEnd = ends.firstAfter(endNode, cursor);
        const Index atStart = ends.firstAfter(startNode, cursor);
        if (atEnd == EndIndex::none && atStart == EndIndex::none) {
            if (!joinedInPass)
                return std::nullopt;
            cursor = 0;
            joinedInPass = false;
            continue;
        }
        const bool byEnd = atStart == EndIndex::none ||
                           (atEnd != EndIndex::none && ends.memberAt(atEnd) <= ends.memberAt(atStart));
        const Index place = byEnd ? atEnd : atStart;
        const Index here = byEnd ? endNode : startNode;
        const Index first = ends.isFirstEnd(place) ? here : ends.otherNode(place);
        const Index last = ends.isFirstEnd(place) ? ends.otherNode(place) : here;
        // The order of the tests is the order in which a piece meets the chain's ends.
        Join how;
        if (first == endNode) {
            how = Join::AppendForward;
            endNode = last;
        } else if (last == endNode) {
            how = Join::AppendReversed;
            endNode = first;
        } else if (first == startNode) {
            how = Join::PrependForward;
            startNode = last;
        } else {
            how = Join::PrependReversed;
            startNode = first;
        }
        const Index member = ends.memberAt(place);
        steps.push_back({member, how});
        ends.remove(place);
        cursor = member;
        joinedInPass = true;
    }
    return steps;
}

// The chain's vertices, with their bulges when `bulges` is not null, written once into their
// places: the pieces joined in front of the first member come before it, last joined first.
void chainOf(const std::vector<std::unique_ptr<CmEntity>>& members, const EndIndex& ends,
             const std::vector<Step>& steps, std::vector<TPointRec>& vertices,
             std::vector<double>* bulges)
{
    const Piece first = pieceOf(*members[0]);
    std::size_t total = std::size_t(first.count()), front = 0;
    for (const Step& s : steps) {
        const auto added = std::size_t(ends.vertexCount(s.member) - 1);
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
    const int count = group.Count();
    if (count == 0)
        return nullptr;
    if (count == 2 && IsExactly<CmArcEntity>(group.GetEntity(0)) &&
        IsExactly<CmArcEntity>(group.GetEntity(1))) {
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
    const std::unique_ptr<EndIndex> ends = EndIndex::of(members);
    if (!ends)
        return nullptr;
    const std::optional<std::vector<Step>> steps = stepsOf(*ends, members.size());
    if (!steps)
        return nullptr;
    if (ends->polylinesOnly()) {
        auto line = std::make_unique<CmPolylineEntity>();
        chainOf(members, *ends, *steps, line->Vertices.items(), nullptr);
        return line;
    }
    auto line = std::make_unique<CmPolyarcEntity>();
    chainOf(members, *ends, *steps, line->Vertices.items(), &line->Bulges);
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
