/*
 * Checks an entity's numbers for NaN and infinity, choosing by its kind which ones to look at.
 * IsFiniteEntity calls itself for the parts of symbols and groups, and leaves lines, a text's
 * leader among them, to finiteLine. The first bad number settles the answer.
 */
#include "exchange/gml/finiteentity.h"

#include "model/cadmodel.h"

#include <cmath>
#include <initializer_list>

namespace {

bool allFinite(std::initializer_list<double> values)
{
    for (const double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

bool finiteLine(const CmPolylineEntity& line)
{
    const TPointList& v = line.Vertices;
    for (int i = 0; i < v.Count(); ++i) {
        const TPointRec& p = v.at(i);
        if (!allFinite({p.x, p.y, p.z}))
            return false;
    }
    // Bulges exist only in the polyarc, so they are checked after the vertices that both kinds of
    // line share.
    if (const auto* arcs = ExactlyAs<CmPolyarcEntity>(&line)) {
        for (const double bulge : arcs->Bulges) {
            if (!std::isfinite(bulge))
                return false;
        }
    }
    return true;
}

} // namespace

bool IsFiniteEntity(const CmEntity& entity)
{
    // Kind() must agree with the real class, as the casts below are unchecked.
    switch (entity.Kind()) {
    case CmKind::Polyline:
    case CmKind::Polyarc:
        return finiteLine(static_cast<const CmPolylineEntity&>(entity));
    case CmKind::Circle: {
        const auto& c = static_cast<const CmCircleEntity&>(entity);
        return allFinite({c.x, c.y, c.z, c.radius});
    }
    case CmKind::Arc: {
        const auto& a = static_cast<const CmArcEntity&>(entity);
        return allFinite({a.x, a.y, a.z, a.radius, a.startAngle, a.sweepAngle});
    }
    case CmKind::Symbol: {
        const auto& s = static_cast<const CmSymbolEntity&>(entity);
        return allFinite({s.x, s.y, s.z, s.rotation, s.scale}) && IsFiniteEntity(s.Attributes);
    }
    case CmKind::Text: {
        const auto& t = static_cast<const CmTextEntity&>(entity);
        // A text without a leader passes on its own numbers alone.
        return allFinite({t.x, t.y, t.z, t.rotation, t.FontHeight, t.FontWidith, double(t.Weight)}) &&
               (!t.Leader || finiteLine(*t.Leader));
    }
    case CmKind::Group: {
        for (const auto& member : static_cast<const CmEntities&>(entity).EntList()) {
            if (!IsFiniteEntity(*member))
                return false;
        }
        // An empty group counts as finite.
        return true;
    }
    }
    // A kind without a case above passes unchecked, so a new kind with coordinates needs its own.
    return true;
}
