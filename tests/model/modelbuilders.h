/*
 * Builds entities on the heap and returns each as a unique_ptr, so that calls nest into a whole
 * model. Fields for which a builder takes no value keep the default of the entity's class. The
 * PrintTo overloads make GoogleTest show points by their coordinates when a comparison fails.
 */
#pragma once

// Small models for the tests: entities built in one expression.

#include "model/cadmodel.h"

#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// point type and not move into modeltest.
inline void PrintTo(const PointXYZ& p, std::ostream* os)
{
    *os << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}

inline void PrintTo(const PointXY& p, std::ostream* os)
{
    *os << '(' << p.x << ", " << p.y << ')';
}

namespace modeltest {

inline std::unique_ptr<CmPolylineEntity> polyline(std::initializer_list<TPointRec> vertices)
{
    auto line = std::make_unique<CmPolylineEntity>();
    for (const TPointRec& v : vertices)
        line->AddVertex(v.x, v.y, v.z);
    return line;
}

// Vertices with the bulge of the segment that starts at each.
inline std::unique_ptr<CmPolyarcEntity>
polyarc(std::initializer_list<std::pair<TPointRec, double>> vertices)
{
    auto line = std::make_unique<CmPolyarcEntity>();
    for (const auto& [v, bulge] : vertices)
        line->AddVertexB(v.x, v.y, v.z, bulge);
    return line;
}

// The angles are in radians, and the arc's end is given by the sweep from start, not by an end
// angle.
inline std::unique_ptr<CmArcEntity> arc(double x, double y, double radius, double start,
                                        double sweep, double z = 0)
{
    auto a = std::make_unique<CmArcEntity>();
    a->x = x;
    a->y = y;
    a->z = z;
    a->radius = radius;
    a->startAngle = start;
    a->sweepAngle = sweep;
    return a;
}

inline std::unique_ptr<CmCircleEntity> circle(double x, double y, double radius)
{
    auto c = std::make_unique<CmCircleEntity>();
    c->x = x;
    c->y = y;
    c->radius = radius;
    return c;
}

inline std::unique_ptr<CmTextEntity> text(const QString& value, double x, double y)
{
    auto t = std::make_unique<CmTextEntity>();
    t->Text = value;
    t->x = x;
    t->y = y;
    return t;
}

inline std::unique_ptr<CmSymbolEntity> symbol(const QString& name, double x, double y)
{
    auto s = std::make_unique<CmSymbolEntity>();
    s->SymbolName = name;
    s->x = x;
    s->y = y;
    return s;
}

// Returns the same object with its exact class, so the result still fits where a T is needed. A
// named pointer has to be passed with std::move and is null afterwards.
template <class T>
std::unique_ptr<T> withHandle(std::unique_ptr<T> e, const QString& handle)
{
    e->Handle = handle;
    return e;
}

template <class T>
std::unique_ptr<T> onLayer(std::unique_ptr<T> e, const QString& layer)
{
    e->Layer = layer;
    return e;
}

inline std::unique_ptr<CmEntities> group(std::vector<std::unique_ptr<CmEntity>> members)
{
    auto g = std::make_unique<CmEntities>();
    for (auto& m : members)
        g->AddEntity(std::move(m));
    return g;
}

// The members of a group from a list of entities of any classes.
template <class... Ts>
std::unique_ptr<CmEntities> groupOf(std::unique_ptr<Ts>... members)
{
    // A unique_ptr can't be copied out of a braced list, so the members are moved in one by one.
    // The comma fold runs from left to right and keeps the order of the arguments.
    std::vector<std::unique_ptr<CmEntity>> list;
    (list.push_back(std::move(members)), ...);
    return group(std::move(list));
}

// Returns a copy, which later changes to the line do not touch.
inline std::vector<TPointRec> verticesOf(const CmPolylineEntity& line)
{
    return {line.Vertices.begin(), line.Vertices.end()};
}

} // namespace modeltest
