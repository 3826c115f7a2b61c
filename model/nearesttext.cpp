#include "model/nearesttext.h"

#include "common/distances.h"
#include "common/textchars.h"
#include "model/cadmodel.h"

#include <algorithm>

namespace {

// The nearest text must lie closer than this; no text is ever farther than "none yet".
double searchReach(double height)
{
    constexpr double noneYet = 1e20;
    return std::min(height == 0 ? 20.0 : 8 * height, noneYet);
}

bool qualifies(const CmTextEntity& text, const QString& upperLayer, double height)
{
    return text.XDataString.isEmpty() && (height == 0 || text.FontHeight == height) &&
           UpperCasePL(text.Layer) == upperLayer;
}

} // namespace

CmTextEntity* FindNearestText(const CmEntities& model, const QString& layer, double x, double y,
                              double height)
{
    const QString upperLayer = UpperCasePL(layer);
    const double reach = searchReach(height);
    CmTextEntity* nearest = nullptr;
    double best = reach;
    for (const auto& member : model.EntList()) {
        auto* text = ExactlyAs<CmTextEntity>(member.get());
        if (!text || !qualifies(*text, upperLayer, height))
            continue;
        const double d = Distance2D({x, y}, text->GetDestinationPoint());
        if (d < best) {
            best = d;
            nearest = text;
        }
    }
    return nearest;
}

NearestTextFinder::NearestTextFinder(const CmEntities& model)
{
    for (const auto& member : model.EntList())
        if (auto* text = ExactlyAs<CmTextEntity>(member.get())) {
            m_texts.push_back(text);
            m_points.push_back(text->GetDestinationPoint());
        }
}

const PointGrid& NearestTextFinder::gridFor(double reach) const
{
    auto [it, fresh] = m_grids.try_emplace(reach, reach);
    if (fresh) {
        it->second.reserve(m_points.size());
        for (const PointXY& p : m_points)
            it->second.add(p);
    }
    return it->second;
}

CmTextEntity* NearestTextFinder::Find(const QString& layer, double x, double y, double height) const
{
    const double reach = searchReach(height);
    if (!(reach > 0) || m_texts.empty())
        return nullptr;
    const QString upperLayer = UpperCasePL(layer);
    const PointXY at{x, y};
    int nearest = -1;
    double best = reach;
    gridFor(reach).visitWithin(at, reach, [&](int i) {
        const double d = Distance2D(at, m_points[std::size_t(i)]);
        if ((d < best || (d == best && nearest >= 0 && i < nearest)) &&
            qualifies(*m_texts[std::size_t(i)], upperLayer, height)) {
            best = d;
            nearest = i;
        }
        return false;
    });
    return nearest >= 0 ? m_texts[std::size_t(nearest)] : nullptr;
}
