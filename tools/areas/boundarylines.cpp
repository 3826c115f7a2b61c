/*
 * Turns drawn polylines, arcs and circles into the segments the polygon assembly works on, and
 * later measures the rings it returns along the true arcs. Whatever bounds a ring has to be added
 * before that ring is measured, because measuring relies on the chords and corners stored while
 * adding. An arc leaves its chords among the segments, the same chords as pieces that point back
 * to the arc, and its ends as corners. Measuring finds the arc under each ring edge, corrects the
 * chord's length and area, and joins the edges between corners into sides. Two grids of cells keep
 * these look-ups local.
 */
#include "tools/areas/boundarylines.h"

#include "model/cadmodel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A chord strays from its arc by less than half the distance at which the assembly joins a
// line's end to a segment, so a line ending on the arc meets the chain.
constexpr double kSagitta = 4e-5;
// Short chords keep the look-up of the arc an edge follows local.
constexpr double kLongestPiece = 1.0;
// An edge lying on a piece up to 1 long has its midpoint little more than 0.5 from the piece's
// midpoint, so with cells of 2 the cell of the edge and its eight neighbours hold every such
// piece.
constexpr double kPieceCell = 2.0 * kLongestPiece;
constexpr int kMostPieces = 20000;
// The assembly makes points within 1e-4 one node; a node is where it found the first of them.
constexpr double kSameNode = 1.5e-4;
// Must stay larger than kSameNode, as isCorner looks no further than the neighbouring cells.
constexpr double kCornerCell = 1e-3;

// Far beyond any ground the cells saturate instead of overflowing.
std::int64_t cellIndex(double v, double size)
{
    // The clamp has to come before the cast: converting a double beyond the range of int64 is
    // undefined.
    return std::int64_t(std::clamp(std::floor(v / size), -1e18, 1e18));
}

// Positive when b lies to the left of the line from o to a, negative to the right, zero on it.
double cross(PointXY o, PointXY a, PointXY b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double distanceToSegment(PointXY p, PointXY a, PointXY b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment; clamped to 0..1, it makes
    // the nearer end count for points beyond it. A segment of no length takes t = 0, the distance
    // to a.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// The angle from the centre to b less that to a, within (-pi, pi].
double turnBetween(PointXY centre, PointXY a, PointXY b)
{
    double d = std::atan2(b.y - centre.y, b.x - centre.x) - std::atan2(a.y - centre.y, a.x - centre.x);
    // The difference of two atan2 values may be off by a whole turn: from 170 to -170 degrees it
    // is -340, which one step brings to the true 20.
    while (d > std::numbers::pi)
        d -= 2 * std::numbers::pi;
    while (d <= -std::numbers::pi)
        d += 2 * std::numbers::pi;
    return d;
}

} // namespace

std::size_t BoundaryLines::CellHash::operator()(const Cell& c) const
{
    // The hexadecimal literal does not fit a signed long long, so it is unsigned and the product
    // wraps without overflow.
    return std::hash<std::int64_t>()(c.cx * 0x9E3779B97F4A7C15LL ^ c.cy);
}

void BoundaryLines::addCorner(PointXY p)
{
    // NaN passes through clamp unchanged and has no integer cell, so such points are left out.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    m_cornerCells[{cellIndex(p.x, kCornerCell), cellIndex(p.y, kCornerCell)}]
        .push_back(p);
}

bool BoundaryLines::isCorner(PointXY p) const
{
    const auto cx = cellIndex(p.x, kCornerCell), cy = cellIndex(p.y, kCornerCell);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const auto it = m_cornerCells.find({cx + dx, cy + dy});
            if (it == m_cornerCells.end())
                continue;
            for (const PointXY& q : it->second)
                if (std::hypot(q.x - p.x, q.y - p.y) <= kSameNode)
                    return true;
        }
    return false;
}

void BoundaryLines::addStraight(PointXY a, PointXY b)
{
    m_segments.push_back({a.x, a.y, b.x, b.y});
    addCorner(a);
    addCorner(b);
}

void BoundaryLines::addArc(PointXY centre, double radius, double start, double sweep)
{
    // Written as !(radius > 0) so that a NaN radius is refused together with zero and negative
    // ones.
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(sweep) || sweep == 0 ||
        !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return;
    sweep = std::clamp(sweep, -2 * std::numbers::pi, 2 * std::numbers::pi);
    // A chord over the angle t strays from its arc by about radius * t * t / 8, which gives the
    // first limit. For radius 100 the limits are 0.00179, 0.01 and 0.785, so a full circle gets
    // 3513 chords of about 0.18. The last limit gives even a tiny circle at least eight chords.
    const double step = std::min({std::sqrt(8 * kSagitta / radius), kLongestPiece / radius,
                                  std::numbers::pi / 4});
    const int pieces = std::clamp(int(std::ceil(std::abs(sweep) / step)), 1, kMostPieces);
    const int arc = int(m_arcs.size());
    m_arcs.push_back({centre, radius});
    const auto at = [&](int k) {
        const double angle = start + sweep * k / pieces;
        return PointXY{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    };
    PointXY a = at(0);
    addCorner(a);
    // A full turn ends on the very point it began with, since the rounded sine and cosine of the
    // end angle could leave the chain slightly open.
    const bool full = std::abs(std::abs(sweep) - 2 * std::numbers::pi) < 1e-12;
    for (int k = 1; k <= pieces; ++k) {
        const PointXY b = k == pieces && full ? at(0) : at(k);
        m_segments.push_back({a.x, a.y, b.x, b.y});
        const PointXY mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // Filed under the midpoint, the same key arcOf computes for a ring's edge.
        m_pieceCells[{cellIndex(mid.x, kPieceCell), cellIndex(mid.y, kPieceCell)}]
            .push_back(int(m_pieces.size()));
        m_pieces.push_back({a, b, arc});
        a = b;
    }
    addCorner(a);
}

void BoundaryLines::Add(const CmEntity& entity)
{
    if (const auto* circle = ExactlyAs<CmCircleEntity>(&entity)) {
        addArc({circle->x, circle->y}, circle->radius, 0.0, 2 * std::numbers::pi);
        return;
    }
    if (const auto* arc = ExactlyAs<CmArcEntity>(&entity)) {
        addArc({arc->x, arc->y}, arc->radius, arc->startAngle, arc->sweepAngle);
        return;
    }
    const CmPolylineEntity* line = PolylineOrPolyarc(&entity);
    if (!line)
        return;
    const auto* polyarc = ExactlyAs<CmPolyarcEntity>(&entity);
    const int n = line->Vertices.Count();
    // An open line has one segment fewer than vertices. With no vertices the count is 0 or -1 and
    // the loop does not run, so the remainder by n is never taken with n = 0.
    const int count = line->Closed ? n : n - 1;
    for (int i = 0; i < count; ++i) {
        const PointXY a = line->Vertices.at(i).xy(), b = line->Vertices.at((i + 1) % n).xy();
        const double bulge = polyarc ? polyarc->BulgeAt(i) : 0.0;
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        // A chord of no length has no direction to set the centre off from, and a zero bulge would
        // divide by zero below.
        if (bulge == 0 || !std::isfinite(bulge) || chord == 0) {
            addStraight(a, b);
            continue;
        }
        // Bulge: the tangent of a quarter of the included angle, positive counter-clockwise.
        const double sweep = 4 * std::atan(bulge);
        // The signed distance from the chord's middle to the centre, along the normal to its left.
        // From (0,0) to (2,0) with bulge 0.4142 the sweep is 90 degrees, the offset 1, the centre
        // (1,1) and the radius 1.414. Past a half circle the tangent turns negative and the centre
        // moves to the other side.
        const double offset = chord / 2 / std::tan(sweep / 2);
        const PointXY centre{(a.x + b.x) / 2 - (b.y - a.y) / chord * offset,
                             (a.y + b.y) / 2 + (b.x - a.x) / chord * offset};
        const double radius = chord / 2 / std::abs(std::sin(sweep / 2));
        const std::size_t first = m_segments.size();
        addArc(centre, radius, std::atan2(a.y - centre.y, a.x - centre.x), sweep);
        // The chain ends exactly at the drawn vertices.
        if (m_segments.size() > first) {
            m_segments[first].x1 = a.x;
            m_segments[first].y1 = a.y;
            m_segments.back().x2 = b.x;
            m_segments.back().y2 = b.y;
            // addArc adds one piece for each segment, so the number of new segments leads back to
            // the arc's first piece: 13 pieces with 3 new segments give index 10. Both lists must
            // keep the same ends, or arcOf would test against a place the assembly never saw.
            m_pieces[m_pieces.size() - (m_segments.size() - first)].a = a;
            m_pieces.back().b = b;
            addCorner(a);
            addCorner(b);
        }
    }
}

int BoundaryLines::arcOf(PointXY a, PointXY b) const
{
    // Longer edges count as straight without a look-up; the allowance covers a node's shift at
    // either end.
    if (m_pieces.empty() || std::hypot(b.x - a.x, b.y - a.y) > kLongestPiece + 2 * kSameNode)
        return -1;
    const PointXY mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const auto cx = cellIndex(mid.x, kPieceCell), cy = cellIndex(mid.y, kPieceCell);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const auto it = m_pieceCells.find({cx + dx, cy + dy});
            if (it == m_pieceCells.end())
                continue;
            for (const int k : it->second) {
                const Piece& piece = m_pieces[std::size_t(k)];
                // Both ends must lie on the same piece, but need not be its ends: the assembly may
                // have cut a chord where another line meets it.
                if (distanceToSegment(a, piece.a, piece.b) <= kSameNode &&
                    distanceToSegment(b, piece.a, piece.b) <= kSameNode)
                    return piece.arc;
            }
        }
    return -1;
}

// Starts from the polygon of chords and corrects it edge by edge, so the ring may run either way
// round. Fewer than three points give an empty ring with no area.
ParcelRing BoundaryLines::Measure(const std::vector<PointXY>& ring) const
{
    ParcelRing out;
    const std::size_t n = ring.size();
    if (n < 3)
        return out;
    // Coordinates of a national system are millions: the shoelace runs from the first vertex.
    const PointXY o = ring[0];
    long double twice = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const PointXY a = ring[i], b = ring[(i + 1) % n];
        twice += (long double)(a.x - o.x) * (b.y - o.y) - (long double)(b.x - o.x) * (a.y - o.y);
    }
    // A positive sum means the ring runs counter-clockwise and has its inside on the left of each
    // edge.
    const bool interiorLeft = twice > 0;
    double area = double(std::abs(twice) / 2);
    std::vector<int> arcs(n);
    std::vector<double> lengths(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PointXY a = ring[i], b = ring[(i + 1) % n];
        arcs[i] = arcOf(a, b);
        if (arcs[i] < 0) {
            lengths[i] = std::hypot(b.x - a.x, b.y - a.y);
            continue;
        }
        const Arc& arc = m_arcs[std::size_t(arcs[i])];
        const double turn = std::abs(turnBetween(arc.centre, a, b));
        lengths[i] = arc.radius * turn;
        // The segment between chord and arc: the parcel gains it where the arc bows away from
        // its inside, the side of the centre.
        const double segment = arc.radius * arc.radius / 2 * (turn - std::sin(turn));
        // Comparing the two sides makes the sign independent of the ring's direction: around a
        // full circle the centre and the inside share a side either way, so each segment is added.
        const bool centreLeft = cross(a, b, arc.centre) > 0;
        area += centreLeft == interiorLeft ? segment : -segment;
    }
    out.area = area;
    for (const double l : lengths)
        out.perimeter += l;
    // A point that only carries an arc on is no boundary point.
    std::vector<bool> corner(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int before = arcs[(i + n - 1) % n], after = arcs[i];
        // The last test keeps a point in the middle of one arc where a drawn line ends, even if
        // that line runs outside this ring.
        corner[i] = before < 0 || after < 0 || before != after || isCorner(ring[i]);
    }
    std::size_t first = 0;
    while (first < n && !corner[first])
        ++first;
    if (first == n) { // a circle drawn as a chain of its own: its first point stands for it
        corner[0] = true;
        first = 0;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (first + k) % n;
        if (!corner[i])
            continue;
        out.corners.push_back(ring[i]);
        out.sides.push_back(0.0);
        out.arcSides.push_back(arcs[i] >= 0);
    }
    // Starting at a corner lets edges that pass the end of the list fall into the last side. With
    // five points and corners at 1 and 3, edges 1 and 2 make side 0, and edges 3, 4 and 0 make
    // side 1.
    std::size_t side = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (first + k) % n;
        if (k > 0 && corner[i])
            ++side;
        out.sides[side] += lengths[i];
    }
    return out;
}

// Measure starts from the absolute value of the shoelace sum, so holes are subtracted whichever
// way their rings run.
double ParcelArea(const ParcelRing& outline, const std::vector<ParcelRing>& holes)
{
    double area = outline.area;
    for (const ParcelRing& hole : holes)
        area -= hole.area;
    return area;
}
