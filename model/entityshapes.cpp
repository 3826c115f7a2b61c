/*
 * Answers questions about the shape of single entities and compares two of them. Each test first
 * settles the entity's class and then works on its stored coordinates. Polylines and polyarcs
 * share one path, as PolylineOrPolyarc gives both as a polyline.
 */
#include "model/entityshapes.h"

#include "common/distances.h"

#include <algorithm>

bool IsClosedEntity(const CmEntity* entity)
{
    if (IsExactly<CmCircleEntity>(entity))
        return true;
    const CmPolylineEntity* line = PolylineOrPolyarc(entity);
    if (!line)
        return false;
    // The minimum of three keeps a two-point line with coinciding ends from counting as closed.
    return line->Closed || (line->Vertices.Count() >= 3 &&
                            Distance3D(line->Vertices.first(), line->Vertices.last()) < 1e-4);
}

bool IsStraightPolyline(const CmEntity* entity)
{
    if (IsExactly<CmPolylineEntity>(entity))
        return true;
    const auto* arcs = ExactlyAs<CmPolyarcEntity>(entity);
    return arcs && std::all_of(arcs->Bulges.begin(), arcs->Bulges.end(),
                               [](double bulge) { return bulge == 0.0; });
}

bool IsGraphicEntity(const CmEntity* entity)
{
    return entity && !IsExactly<CmTextEntity>(entity) && !IsExactly<CmEntities>(entity);
}

bool PointInEntity(const CmEntity* entity, double x, double y)
{
    if (const auto* circle = ExactlyAs<CmCircleEntity>(entity))
        return Distance2D({x, y}, {circle->x, circle->y}) <= circle->radius;
    const CmPolylineEntity* line = PolylineOrPolyarc(entity);
    if (!line)
        return false;
    const auto& v = line->Vertices.items();
    if (v.empty())
        return false;
    bool inside = false;
    // Here j trails i by one and starts at the last vertex, so the closing edge is tested too. A
    // repeated first vertex adds an edge of no height, which changes nothing.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        // Counts the edges crossed to the right of the point. In a square from 0 to 10, the point
        // (5, 5) meets only the edge at x = 10, so it is inside. Each edge includes its lower end
        // but not its upper one, so a vertex level with the point is not counted twice, and
        // horizontal edges drop out before the division by their zero height.
        if (((v[i].y <= y && y < v[j].y) || (v[j].y <= y && y < v[i].y)) &&
            v[i].x + (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) > x)
            inside = !inside;
    }
    return inside;
}

bool PointIsVertex(const CmEntity* entity, double x, double y)
{
    const CmPolylineEntity* line = PolylineOrPolyarc(entity);
    // The comparison is exact, so a point that went through rounding may miss its vertex.
    return line && std::any_of(line->Vertices.begin(), line->Vertices.end(),
                               [&](const TPointRec& p) { return p.x == x && p.y == y; });
}

bool SameGeometry(const CmEntity* a, const CmEntity* b)
{
    // Equal kinds are what make the casts below valid for both entities.
    if (!a || !b || a->Kind() != b->Kind())
        return false;
    switch (a->Kind()) {
    case CmKind::Polyline:
    case CmKind::Polyarc: {
        const auto* p = PolylineOrPolyarc(a);
        const auto* q = PolylineOrPolyarc(b);
        // Vertices are compared in order and number: the same ring begun at another vertex counts
        // as different.
        return p->Closed == q->Closed &&
               std::equal(p->Vertices.begin(), p->Vertices.end(), q->Vertices.begin(),
                          q->Vertices.end(), SamePoint);
    }
    case CmKind::Circle: {
        const auto* p = static_cast<const CmCircleEntity*>(a);
        const auto* q = static_cast<const CmCircleEntity*>(b);
        return p->x == q->x && p->y == q->y && p->radius == q->radius;
    }
    case CmKind::Arc: {
        const auto* p = static_cast<const CmArcEntity*>(a);
        const auto* q = static_cast<const CmArcEntity*>(b);
        return p->x == q->x && p->y == q->y && p->radius == q->radius &&
               p->startAngle == q->startAngle && p->sweepAngle == q->sweepAngle;
    }
    case CmKind::Text: {
        const auto* p = static_cast<const CmTextEntity*>(a);
        const auto* q = static_cast<const CmTextEntity*>(b);
        return p->x == q->x && p->y == q->y;
    }
    case CmKind::Symbol: {
        const auto* p = static_cast<const CmSymbolEntity*>(a);
        const auto* q = static_cast<const CmSymbolEntity*>(b);
        return p->x == q->x && p->y == q->y;
    }
    case CmKind::Group: return false;
    }
    return false;
}
