// "CREATE REGION" by flood: a data point inside an area that lines, line strings, shapes, arcs
// and circles of the active model enclose shows the area's outline; the next data point accepts
// it as a shape with the active settings, a reset rejects it. Ends of elements closer than the
// gap tolerance ("tcb->autochain_tolerance", in units of resolution) join. With
// "tcb->msToolSettings.createRegion.keepOriginal" 0 the elements that bound the area go.

#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace cadhost::ustn {

namespace {

// A straight piece of some element's boundary. The owner is the handle of that element, kept
// through the splitting so that the elements around the area found can be named later.
struct BoundaryPiece
{
    Point3 a;
    Point3 b;
    Handle owner = 0;
};

// The boundary pieces of one element; arcs and circles as chords of at most 5 degrees.
void addSegments(const Entity& e, Handle handle, std::vector<BoundaryPiece>& out)
{
    if (const auto conic = conicOf(e)) {
        // The count is rounded up, and at least 4: a sweep of 92 degrees gives 19 chords, one of
        // 12 degrees would give 3 and is raised to 4. The absolute value lets a negative sweep
        // count the same.
        const int steps = std::max(4, int(std::ceil(std::abs(conic->sweep) / (std::numbers::pi / 36.0))));
        const double c = std::cos(conic->rotation), s = std::sin(conic->rotation);
        auto at = [&](double t) {
            const double px = conic->primary * std::cos(t), py = conic->secondary * std::sin(t);
            return Point3{conic->centre.x + px * c - py * s, conic->centre.y + px * s + py * c, 0.0};
        };
        // The end of one chord and the start of the next come from the same formula, so they meet
        // exactly and need no tolerance to join.
        for (int i = 0; i < steps; ++i)
            out.push_back({at(conic->start + conic->sweep * i / steps), at(conic->start + conic->sweep * (i + 1) / steps),
                           handle});
        return;
    }
    const auto vertices = elementVertices(e);
    if (!vertices || vertices->size() < 2)
        return;
    for (std::size_t i = 0; i + 1 < vertices->size(); ++i)
        out.push_back({(*vertices)[i], (*vertices)[i + 1], handle});
}

// The parameters along a and b where they cross, when they do.
bool piecesCross(const BoundaryPiece& p, const BoundaryPiece& q, double& t, double& u)
{
    const Point3 r = p.b - p.a, s = q.b - q.a;
    // The cross product of the two directions, zero when they are parallel. For p from (0,0) to
    // (4,0) and q from (1,-1) to (1,3) it is 16, and t = 4/16 and u = 4/16 both give the point
    // (1,0). Parallel pieces that overlap report no crossing; the constructor cuts those by their
    // ends instead.
    const double d = r.x * s.y - r.y * s.x;
    if (std::abs(d) < 1e-15)
        return false;
    const Point3 w = q.a - p.a;
    t = (w.x * s.y - w.y * s.x) / d;
    u = (w.x * r.y - w.y * r.x) / d;
    // The slight slack lets pieces that meet exactly at an end count as crossing despite rounding.
    // So t and u can lie a hair outside 0..1, which the constructor clamps.
    return t > -1e-12 && t < 1 + 1e-12 && u > -1e-12 && u < 1 + 1e-12;
}

// The planar graph of the pieces: pieces split where they cross or where an end lies on
// another within the tolerance, ends within the tolerance one node.
class RegionGraph
{
public:
    // Builds the whole graph in order: find the cuts, turn the stretches between them into edges,
    // drop dead ends, sort the neighbours by angle. faceAround() relies on the last two. The
    // tolerance has a lower bound because node() divides by it.
    RegionGraph(std::vector<BoundaryPiece> segments, double tolerance)
        : m_tolerance(std::max(tolerance, 1e-6))
    {
        // Every piece starts with cuts at both its ends, so one that meets nothing still gives an
        // edge.
        std::vector<std::vector<double>> cuts(segments.size(), std::vector<double>{0.0, 1.0});
        std::vector<std::size_t> order(segments.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        auto minX = [&](std::size_t i) { return std::min(segments[i].a.x, segments[i].b.x) - m_tolerance; };
        auto maxX = [&](std::size_t i) { return std::max(segments[i].a.x, segments[i].b.x) + m_tolerance; };
        // Only the order is sorted; segments and cuts keep matching indexes. With pieces ordered
        // by left edge, the inner loop can stop at the first one that starts beyond the right edge
        // of piece i. The extents are widened by the tolerance so that near misses are still
        // compared.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return minX(a) < minX(b); });
        for (std::size_t oi = 0; oi < order.size(); ++oi) {
            const std::size_t i = order[oi];
            for (std::size_t oj = oi + 1; oj < order.size() && minX(order[oj]) <= maxX(i); ++oj) {
                const std::size_t j = order[oj];
                double t = 0.0, u = 0.0;
                if (piecesCross(segments[i], segments[j], t, u)) {
                    cuts[i].push_back(t);
                    cuts[j].push_back(u);
                }
                // An end that stops short of, or just over, the other piece meets it.
                endOn(segments[j], segments[i].a, cuts[j]);
                endOn(segments[j], segments[i].b, cuts[j]);
                endOn(segments[i], segments[j].a, cuts[i]);
                endOn(segments[i], segments[j].b, cuts[i]);
            }
        }
        for (std::size_t i = 0; i < segments.size(); ++i) {
            std::vector<double>& c = cuts[i];
            // Sorted cuts make neighbouring pairs the stretches of the piece: 0, 0.25, 1 give two
            // edges. A cut found twice, by a crossing and by an end, gives two equal nodes and is
            // passed over below.
            std::sort(c.begin(), c.end());
            const BoundaryPiece& s = segments[i];
            for (std::size_t k = 0; k + 1 < c.size(); ++k) {
                const int from = node(s.a + (s.b - s.a) * std::clamp(c[k], 0.0, 1.0));
                const int to = node(s.a + (s.b - s.a) * std::clamp(c[k + 1], 0.0, 1.0));
                // An edge is keyed with its smaller node first, so both directions are one key.
                // Where pieces run over each other, the edge is made once and belongs to the first
                // piece that made it.
                if (from != to && m_edges.insert({std::min(from, to), std::max(from, to)}).second) {
                    m_owners[{std::min(from, to), std::max(from, to)}] = s.owner;
                    m_out[from].push_back(to);
                    m_out[to].push_back(from);
                }
            }
        }
        // Dead ends must go before the faces are walked, else an outline would run out along them
        // and back again.
        pruneDangling();
        for (auto& [n, targets] : m_out) {
            const Point3 p = m_nodes[std::size_t(n)];
            // Sorts the neighbours counter-clockwise as seen from the node, the order in which
            // faceAround() picks its turns.
            std::sort(targets.begin(), targets.end(), [&](int a, int b) {
                const Point3 pa = m_nodes[std::size_t(a)], pb = m_nodes[std::size_t(b)];
                return std::atan2(pa.y - p.y, pa.x - p.x) < std::atan2(pb.y - p.y, pb.x - p.x);
            });
        }
    }

    // The smallest area that encloses the point, its outline counter-clockwise; empty when none.
    std::vector<int> faceAround(Point3 p) const
    {
        // Holds directed steps: an edge is walked once each way, since it borders the area on
        // either side of it.
        std::set<std::pair<int, int>> walked;
        std::vector<int> best;
        double bestArea = 0.0;
        for (const auto& [from, targets] : m_out) {
            for (const int to : targets) {
                if (walked.count({from, to}))
                    continue;
                std::vector<int> face;
                int a = from, b = to;
                // The walk ends on meeting a step already taken; the size limit is a second stop
                // that keeps the loop finite.
                while (!walked.count({a, b}) && face.size() <= m_nodes.size()) {
                    walked.insert({a, b});
                    face.push_back(a);
                    const std::vector<int>& around = m_out.at(b);
                    const auto back = std::find(around.begin(), around.end(), a);
                    const std::size_t k = std::size_t(back - around.begin());
                    // Takes the neighbour just before the way back in counter-clockwise order,
                    // which keeps the area on the left. With neighbours south, east, north, west
                    // and arrival from the west, k is 3 and the walk turns north. Adding the size
                    // first keeps the unsigned index from wrapping when k is 0.
                    const int next = around[(k + around.size() - 1) % around.size()];
                    a = b;
                    b = next;
                }
                const double area = signedArea(face);
                // Walked this way, an enclosed area comes out counter-clockwise with positive
                // area, while the outer side of a figure comes out negative and is left out. Of
                // nested outlines around the point the smallest wins.
                if (area > 0 && contains(face, p) && (best.empty() || area < bestArea)) {
                    best = face;
                    bestArea = area;
                }
            }
        }
        return best;
    }

    Point3 at(int n) const { return m_nodes[std::size_t(n)]; }
    // The elements whose pieces run along the outline.
    std::set<Handle> ownersOf(const std::vector<int>& face) const
    {
        std::set<Handle> owners;
        for (std::size_t i = 0; i < face.size(); ++i) {
            // The modulo closes the outline from the last node to the first. The key is ordered as
            // in the constructor, so at() finds the edge whichever way it was walked.
            const int a = face[i], b = face[(i + 1) % face.size()];
            owners.insert(m_owners.at({std::min(a, b), std::max(a, b)}));
        }
        return owners;
    }

private:
    // Cuts the piece where the end of another comes near it, measured to the foot of the
    // perpendicular. For a piece from (0,0) to (10,0), an end at (4,0.05) and a tolerance of 0.1,
    // t is 40/100, the foot is (4,0) and 0.4 is added.
    void endOn(const BoundaryPiece& s, Point3 end, std::vector<double>& cuts) const
    {
        const Point3 d = s.b - s.a;
        const double length2 = d.x * d.x + d.y * d.y;
        if (length2 == 0.0)
            return;
        const double t = ((end.x - s.a.x) * d.x + (end.y - s.a.y) * d.y) / length2;
        // A foot at or beyond an end needs no cut, as 0 and 1 are in the list from the start; ends
        // close to each other are joined by node().
        if (t <= 0.0 || t >= 1.0)
            return;
        const Point3 foot = s.a + d * t;
        if (std::hypot(foot.x - end.x, foot.y - end.y) <= m_tolerance)
            cuts.push_back(t);
    }

    int node(Point3 p)
    {
        // Points within the tolerance are one node: looked for in the neighbouring cells.
        const qint64 cx = qint64(std::floor(p.x / m_tolerance)), cy = qint64(std::floor(p.y / m_tolerance));
        // A cell is one tolerance wide, so a node near enough lies in the point's own cell or one
        // of the eight around it. With tolerance 0.1, x values 0.99 and 1.01 fall in cells 9 and
        // 10 though they are 0.02 apart.
        for (qint64 dx = -1; dx <= 1; ++dx) {
            for (qint64 dy = -1; dy <= 1; ++dy) {
                for (const int n : m_cells.values({cx + dx, cy + dy})) {
                    const Point3 q = m_nodes[std::size_t(n)];
                    if (std::hypot(q.x - p.x, q.y - p.y) <= m_tolerance)
                        return n;
                }
            }
        }
        m_nodes.push_back({p.x, p.y, 0.0});
        const int n = int(m_nodes.size()) - 1;
        m_cells.insert({cx, cy}, n);
        return n;
    }

    void pruneDangling()
    {
        // Taking a node away can leave its neighbour with a single edge, perhaps one already
        // passed, so the passes repeat until one removes nothing. Closed loops survive, since
        // their nodes keep two neighbours.
        bool removed = true;
        while (removed) {
            removed = false;
            for (auto it = m_out.begin(); it != m_out.end();) {
                if (it->second.size() > 1) {
                    ++it;
                    continue;
                }
                for (const int other : it->second) {
                    // Both ends list each other, so the removal must be made on the other side
                    // too; a stale entry would lead the walk to a node that no longer exists.
                    std::vector<int>& back = m_out[other];
                    back.erase(std::remove(back.begin(), back.end(), it->first), back.end());
                }
                it = m_out.erase(it);
                removed = true;
            }
        }
    }

    // The sum of cross products over the outline, closing from last to first: (0,0), (2,0), (2,1)
    // gives 1, and the same points in reverse give -1.
    double signedArea(const std::vector<int>& face) const
    {
        double twice = 0.0;
        for (std::size_t i = 0; i < face.size(); ++i) {
            const Point3 a = at(face[i]), b = at(face[(i + 1) % face.size()]);
            twice += a.x * b.y - b.x * a.y;
        }
        return twice / 2.0;
    }

    bool contains(const std::vector<int>& face, Point3 p) const
    {
        bool inside = false;
        for (std::size_t i = 0, j = face.size() - 1; i < face.size(); j = i++) {
            const Point3 a = at(face[i]), b = at(face[j]);
            // Counts the edges crossed by a ray going right from the point; an odd count means
            // inside. The first condition counts a shared vertex consistently and rules out level
            // edges, so the division cannot be by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }

    double m_tolerance;
    // A node's number is its index here. Nodes dropped as dead ends stay in this list, and their
    // edges in m_edges and m_owners; they leave m_out alone, which is what the walk follows.
    std::vector<Point3> m_nodes;
    QMultiHash<QPair<qint64, qint64>, int> m_cells;
    std::map<int, std::vector<int>> m_out;
    std::set<std::pair<int, int>> m_edges;
    std::map<std::pair<int, int>, Handle> m_owners;
};

// Works in two steps told apart by m_outline: empty, a data point looks for an area; filled, the
// next one creates the shape. m_owners belongs to the same outline, so the two are set and cleared
// together.
class CreateRegionTool : public Tool
{
public:
    using Tool::Tool;
    QString name() const override { return QStringLiteral("Utwórz region"); }
    QString prompt() const override
    {
        return m_outline.empty() ? QStringLiteral("Wskaż punkt wewnątrz obszaru")
                                 : QStringLiteral("Zaakceptuj lub odrzuć (zresetuj)");
    }
    std::vector<Point3> placedSoFar() const override { return m_outline; }

    void dataPoint(Point3 point) override
    {
        if (!m_outline.empty()) {
            create();
            return;
        }
        flood(point);
    }

    bool reset() override
    {
        const bool going = !m_outline.empty();
        m_outline.clear();
        m_owners.clear();
        return going;
    }

private:
    double setting(const char* expression, double fallback) const
    {
        // Reading the expression can throw; the caller's fallback stands in then, so a failed read
        // does not break the command.
        try {
            return host().cExpressionValue(QString::fromLatin1(expression), QString()).toDouble();
        } catch (...) {
            return fallback;
        }
    }

    void flood(Point3 point)
    {
        Drawing& d = host().drawing();
        std::vector<BoundaryPiece> segments;
        for (const Handle h : host().workingElements()) {
            if (const Entity* e = d.entity(h))
                addSegments(*e, h, segments);
        }
        // Turned from units of resolution into master units: with 1000 of them to a master unit, a
        // setting of 50 becomes 0.05.
        const double tolerance = setting("tcb->autochain_tolerance", 0.0) / host().identity().uorsPerMasterUnit;
        const RegionGraph graph(std::move(segments), tolerance);
        const std::vector<int> face = graph.faceAround(point);
        // An empty face, the answer when no area encloses the point, ends here as well, and the
        // tool goes on waiting for a point.
        if (face.size() < 3) {
            host().showError(QStringLiteral("Nie znaleziono obszaru zamkniętego"));
            return;
        }
        // The points are copied out because the graph and its node numbers last no longer than
        // this call.
        for (const int n : face)
            m_outline.push_back(graph.at(n));
        m_owners = graph.ownersOf(face);
    }

    void create()
    {
        std::vector<Point3> outline = m_outline;
        outline.push_back(outline.front());
        const bool keep = setting("tcb->msToolSettings.createRegion.keepOriginal", 0.0) != 0.0;
        if (!keep) {
            // An element goes whole, even when just part of it runs along the outline. The outline
            // holds its own points, so the shape does not depend on the elements erased here.
            for (const Handle h : m_owners)
                host().drawing().erase(h);
        }
        addActiveElement(host(), shapeEntity(outline));
        m_outline.clear();
        m_owners.clear();
    }

    std::vector<Point3> m_outline;
    std::set<Handle> m_owners;
};

} // namespace

std::unique_ptr<Tool> makeCreateRegionTool(UstnHost& host)
{
    return std::make_unique<CreateRegionTool>(host);
}

} // namespace cadhost::ustn
