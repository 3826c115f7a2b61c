// Land-cover surfaces: the faces the boundary lines enclose, each written with the attributes of
// the INFO symbol (or text) inside it.

#include "exchange/gml/gmlfeaturewriter.h"

#include "common/pointgrid.h"
#include "exchange/gml/attributetemplate.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlwriter.h"
#include "model/cadmodel.h"

#include <algorithm>

namespace {

// Anything that is not exactly a symbol is cast to a text unchecked, so callers may pass only
// these two kinds.
PointXY insertionPoint(const CmEntity& e)
{
    if (const auto* symbol = ExactlyAs<CmSymbolEntity>(&e))
        return {symbol->x, symbol->y};
    const auto& text = static_cast<const CmTextEntity&>(e);
    return {text.x, text.y};
}

} // namespace

void GmlFeatureWriter::CoverPass(const std::vector<ParsedRule>& rules)
{
    const GmlOptions& options = m_context.options();
    // With detection off the method returns before it touches the segments or any Selected mark.
    if (!options.CoverDetection)
        return;
    std::vector<const ParsedRule*> coverRules;
    for (const ParsedRule& r : rules) {
        if (r.rule.Target == u"CoverSet" && r.rule.CoverSet == u"1")
            coverRules.push_back(&r);
    }
    m_context.Prompt(QStringLiteral("Wyszukiwanie powierzchni pokrycia terenu..."));
    const std::vector<AssembledPolygon> polygons = BuildPolygonsFromSegments(m_segments);
    m_context.Prompt(QStringLiteral("Analiza znalezionych powierzchni pokrycia terenu..."));
    // The faces are built by now, so the segments are dropped even when no rule or face is left to
    // work on.
    m_segments.clear();
    if (polygons.empty() || coverRules.empty())
        return;

    // Only texts and symbols can carry a surface's attributes; everything else is done with.
    CmEntities& model = m_context.model();
    PointGrid carriers(5.0);
    std::vector<int> carrierIndex;
    for (int i = 0; i < model.Count(); ++i) {
        CmEntity* e = model.GetEntity(i);
        if (e->Selected)
            continue;
        // Selected means "already dealt with" throughout this pass; marking other kinds here keeps
        // them from being looked at again.
        if (!IsExactly<CmTextEntity>(e) && !IsExactly<CmSymbolEntity>(e)) {
            e->Selected = true;
            continue;
        }
        carriers.add(insertionPoint(*e));
        // Must stay paired with the add above, because the id the grid hands back is used as a
        // position in this list. If entities 0 and 2 are carriers, ids 0 and 1 lead to 0 and 2.
        // The entity order must therefore not change until the faces are done.
        carrierIndex.push_back(i);
    }

    for (const AssembledPolygon& polygon : polygons) {
        if (polygon.outline.empty())
            continue;
        PointXY min = polygon.outline.front(), max = min;
        for (const PointXY& p : polygon.outline) {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
        const PointXY centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
        std::vector<int> inside;
        carriers.visitWithin(centre, std::max(max.x - min.x, max.y - min.y) / 2, [&](int id) {
            const int i = carrierIndex[std::size_t(id)];
            const CmEntity* e = model.GetEntity(i);
            // The grid search only narrows the choice; this test decides, and it leaves out
            // carriers that lie in a hole or were used by an earlier face.
            if (!e->Selected && PointInPolygonWithHoles(polygon, true, insertionPoint(*e)))
                inside.push_back(i);
            return false;
        });
        // Restores model order, so that the outcome does not depend on the order in which the grid
        // visits its points.
        std::sort(inside.begin(), inside.end());

        const ParsedRule* found = nullptr;
        QString attrs;
        std::vector<Label> labels;
        // The search does not stop at the first match. Each matching carrier inside is used up,
        // and the last one, by rule order and then model order, supplies the rule and the
        // attributes.
        for (const ParsedRule* rule : coverRules) {
            for (const int i : inside) {
                CmEntity* e = model.GetEntity(i);
                // Selected is asked again because an earlier rule in this loop may have taken the
                // carrier since the list was made.
                if (e->Selected || !RuleMatchesEntity(*e, rule->rule, options))
                    continue;
                attrs = FillAttributeTemplate(m_context, e, rule->rule);
                found = rule;
                e->Selected = true;
                m_used.push_back(e);
                if (auto* text = ExactlyAs<CmTextEntity>(e); text && options.ExportEditorial)
                    labels.push_back({text, QString()});
            }
        }
        // A face without a matching carrier is not written and not counted.
        if (!found)
            continue;
        if (options.ExportEditorial) {
            for (CmTextEntity* text : textsInside(found->key.labelLayer,
                                                  [&](PointXY p) { return PointInPolygonWithHoles(polygon, true, p); },
                                                  min, max)) {
                text->Selected = true;
                m_used.push_back(text);
                labels.push_back({text, QString()});
            }
        }
        writeCoverSurface(polygon, found->rule, attrs);
        ++m_result.features;
        ++m_result.coverSurfaces;
        // From version 2 on the presentation is written even without a label; version 1 needs at
        // least one.
        if (options.ExportEditorial && (!labels.empty() || options.BtVersion >= 2))
            writePresentation(labels, found->key.kod, found->key.labelLayer, 0.0, false, found->rule, attrs);
    }
}
