#include "exchange/geoportal/parcelboundaries.h"

#include "common/paramstring.h"
#include "common/tokenizer.h"
#include "model/cadmodel.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Ends of shared edges lie within this squared distance of each other.
constexpr double kSameEnd = 0.0001;
constexpr double kCell = 0.01;

struct Outline
{
    const CmPolylineEntity* line = nullptr;
    QString identifier;
    QStringList parts; // of the identifier, at most ten
    int order = 0;     // parcels first, then the drawing's
    bool downloaded = false;
};

struct Level
{
    const QString* layer;
    int color;
    float weight;
};

const Level kUnit{&kUnitBoundaryLayer, 3, 5.0f};
const Level kPrecinct{&kPrecinctBoundaryLayer, 4, 4.0f};
const Level kSheet{&kSheetBoundaryLayer, 5, 3.0f};

// The level at which two identifiers part; none when they do not part where a boundary runs.
const Level* boundaryLevel(const Outline& p, const Outline& q)
{
    if (p.identifier.isEmpty() || q.identifier.isEmpty() || p.identifier == q.identifier)
        return nullptr;
    const qsizetype np = p.parts.size(), nq = q.parts.size();
    // The last part, the parcel's number, is never compared.
    const qsizetype compared = std::min(np, nq) - 1;
    qsizetype same = 0;
    while (same < compared && p.parts[same] == q.parts[same])
        ++same;
    if (same == 0)
        return &kUnit;
    if (same == 1)
        return &kPrecinct;
    if (same == 2 && np == 4 && nq == 4)
        return &kSheet;
    return nullptr;
}

struct CellKey
{
    qint64 x, y;
    bool operator==(const CellKey&) const = default;
};

struct CellHash
{
    std::size_t operator()(const CellKey& k) const noexcept
    {
        // Unsigned: the products wrap instead of overflowing.
        return std::size_t(quint64(k.x) * 73856093ULL ^ quint64(k.y) * 19349663ULL);
    }
};

// A coordinate of an answer may be anything: one too far out for a whole cell number, or none
// at all, falls in the last cell.
qint64 cellNumber(double v)
{
    constexpr double kLastCell = 1e15;
    const double cell = std::floor(v / kCell);
    if (!(cell > -kLastCell))
        return qint64(-kLastCell);
    return cell < kLastCell ? qint64(cell) : qint64(kLastCell);
}

CellKey cellOf(const TPointRec& p)
{
    return {cellNumber(p.x), cellNumber(p.y)};
}

bool sameEnd(const TPointRec& a, const TPointRec& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < kSameEnd;
}

struct VertexRef
{
    int outline;
    int vertex;
};

// Candidate vertices looked at per vertex of the answer: neighbouring parcels share a corner
// with a few others, so an answer past this many is one of coincident vertices, whose pairs
// would grow with its square.
constexpr qint64 kCandidatesPerVertex = 256;
constexpr qint64 kCandidatesAtLeast = 100000;

class BoundaryFinder
{
public:
    void add(const CmEntities& group, bool downloaded)
    {
        for (const auto& member : group.EntList()) {
            const auto* line = ExactlyAs<CmPolylineEntity>(member.get());
            if (!line || line->Vertices.Count() < 2)
                continue;
            Outline o;
            o.line = line;
            o.identifier = GetParam(line->XDataString, QStringLiteral("IDENTYFIKATOR"));
            o.parts = Tokenize(QString(o.identifier).replace(u'.', u' '), 0, 9);
            o.order = int(m_outlines.size());
            o.downloaded = downloaded;
            const int index = int(m_outlines.size());
            m_outlines.push_back(std::move(o));
            for (int v = 0; v < line->Vertices.Count(); ++v)
                m_cells[cellOf(line->Vertices.at(v))].push_back({index, v});
            m_budget += kCandidatesPerVertex * line->Vertices.Count();
        }
    }

    bool find(CmEntities& bounds)
    {
        m_budget = std::max(m_budget, kCandidatesAtLeast);
        m_matchedAt.assign(m_outlines.size(), -1);
        for (const Outline& p : m_outlines) {
            if (p.downloaded && !boundariesOf(p, bounds))
                return false;
        }
        return true;
    }

private:
    // Q has an edge from a vertex at `a` to a neighbouring vertex at `b`.
    static bool hasEdge(const Outline& q, int at, const TPointRec& b)
    {
        const TPointList& v = q.line->Vertices;
        const int n = v.Count();
        return sameEnd(v.at((at + 1) % n), b) || sameEnd(v.at((at + n - 1) % n), b);
    }

    // False, with nothing added, when the candidates run past the budget.
    bool boundariesOf(const Outline& p, CmEntities& bounds)
    {
        struct Found
        {
            int order;
            int edge;
            const Level* level;
            bool operator<(const Found& o) const { return order != o.order ? order < o.order : edge < o.edge; }
        };
        std::vector<Found> found;
        const TPointList& v = p.line->Vertices;
        const int n = v.Count();
        // The closing edge too: a shared edge may be the one that closes the ring.
        for (int edge = 0; edge < n; ++edge) {
            const TPointRec& a = v.at(edge);
            const TPointRec& b = v.at((edge + 1) % n);
            if (edge == n - 1 && (n < 3 || sameEnd(a, b)))
                break;
            ++m_edgeStamp;
            const CellKey c = cellOf(a);
            for (qint64 dx = -1; dx <= 1; ++dx) {
                for (qint64 dy = -1; dy <= 1; ++dy) {
                    const auto it = m_cells.find({c.x + dx, c.y + dy});
                    if (it == m_cells.end())
                        continue;
                    m_budget -= qint64(it->second.size());
                    if (m_budget < 0)
                        return false;
                    for (const VertexRef& ref : it->second) {
                        const Outline& q = m_outlines[std::size_t(ref.outline)];
                        // One line for each edge of P that Q shares, however many of Q's
                        // vertices match.
                        qint64& matched = m_matchedAt[std::size_t(ref.outline)];
                        if (q.order <= p.order || matched == m_edgeStamp ||
                            !sameEnd(q.line->Vertices.at(ref.vertex), a) || !hasEdge(q, ref.vertex, b))
                            continue;
                        matched = m_edgeStamp;
                        if (const Level* level = boundaryLevel(p, q))
                            found.push_back({q.order, edge, level});
                    }
                }
            }
        }
        std::sort(found.begin(), found.end());
        for (const Found& f : found) {
            const TPointRec& a = v.at(f.edge);
            const TPointRec& b = v.at((f.edge + 1) % n);
            auto& line = bounds.Add<CmPolylineEntity>();
            line.Layer = *f.level->layer;
            line.Color = f.level->color;
            line.Weight = f.level->weight;
            line.AddVertex(a.x, a.y, 0.0);
            line.AddVertex(b.x, b.y, 0.0);
        }
        return true;
    }

    std::vector<Outline> m_outlines;
    std::unordered_map<CellKey, std::vector<VertexRef>, CellHash> m_cells;
    qint64 m_budget = 0;
    std::vector<qint64> m_matchedAt; // per outline: the edge stamp it last matched at
    qint64 m_edgeStamp = 0;
};

} // namespace

bool FindParcelBoundaries(const CmEntities& parcels, const CmEntities* existing, CmEntities& bounds)
{
    BoundaryFinder finder;
    finder.add(parcels, true);
    if (existing)
        finder.add(*existing, false);
    const int before = bounds.Count();
    if (finder.find(bounds))
        return true;
    while (bounds.Count() > before)
        bounds.TakeEntity(bounds.Count() - 1);
    return false;
}
