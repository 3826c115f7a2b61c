/*
 * Finds the polylines that are really leaders of texts and moves them out of the model into those
 * texts. One pass over the model indexes the candidate lines, a second lets each text without a
 * leader, symbol attributes included, claim at most one line: by the handle in its LOD parameter,
 * by a LINK, or by lying along the text like an underline. Claims are only noted during the
 * search, because everything is addressed by model index; the model is rebuilt once at the end.
 */
#include "model/textleaders.h"

#include "common/paramstring.h"
#include "common/pointgrid.h"
#include "common/segmentpoints.h"
#include "model/cadmodel.h"
#include "model/entitylookup.h"
#include "model/textbox.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A polyline that may serve as a leader: exactly a polyline, of 2 or 3 vertices, no code.
bool leaderShaped(const CmEntity* entity)
{
    const auto* line = ExactlyAs<CmPolylineEntity>(entity);
    if (!line || line->Vertices.Count() < 2 || line->Vertices.Count() > 3)
        return false;
    bool hasKod = false;
    GetParamEx(line->XDataString, QStringLiteral("KOD"), QStringLiteral(";"), false, &hasKod);
    return !hasKod;
}

bool layersRelated(const QString& textLayer, const QString& lineLayer)
{
    // Case is ignored and the order matters: a text on WALL_TXT goes with a line on WALL, but a
    // text on WALL does not go with a line on WALL_TXT. An empty line layer goes with every text
    // layer.
    const QString text = textLayer.toUpper();
    const QString line = lineLayer.toUpper();
    return text.startsWith(line) || line + QStringLiteral("_O") == text ||
           line.contains(QLatin1String("ODNO")) ||
           (text.size() > 7 && line.size() > 7 && text.left(8) == line.left(8));
}

class LeaderSearch
{
public:
    explicit LeaderSearch(CmEntities& model)
        : m_model(model)
        , m_handles(model)
        , m_grid(2.0)
    {
        const int count = model.Count();
        m_taken.assign(std::size_t(count), false);
        for (int i = 0; i < count; ++i) {
            CmEntity* e = model.GetEntity(i);
            m_index.insert(e, i);
            if (!leaderShaped(e))
                continue;
            const auto* line = static_cast<const CmPolylineEntity*>(e);
            // The list and the grid grow together, so a grid point's number is also its place in
            // this list. The second vertex is the one indexed because it is an end of the
            // underline whichever segment that is.
            m_candidates.push_back(i);
            m_grid.add(line->Vertices.at(1).xy());
            if (line->XDataString.startsWith(QLatin1String("LINK=")) && !m_linked.contains(line->XDataString))
                m_linked.insert(line->XDataString, i);
        }
    }

    void attach()
    {
        // Runs from the last entity to the first, so where two texts could claim the same line,
        // the later one gets it.
        for (int i = m_model.Count() - 1; i >= 0; --i) {
            CmEntity* e = m_model.GetEntity(i);
            if (m_taken[std::size_t(i)])
                continue;
            if (auto* text = ExactlyAs<CmTextEntity>(e)) {
                FindTextLeader(*text);
            } else if (auto* symbol = ExactlyAs<CmSymbolEntity>(e)) {
                for (int a = 0; a < symbol->Attributes.Count(); ++a) {
                    if (auto* attribute = ExactlyAs<CmTextEntity>(symbol->Attributes.GetEntity(a)))
                        FindTextLeader(*attribute);
                }
            }
        }
        finish();
    }

private:
    struct Pending
    {
        // Not owned. It stays valid through finish(), which moves the owning pointers and not the
        // entities themselves.
        CmTextEntity* text;
        int line;
        bool swapEnds;
    };

    void take(CmTextEntity& text, int line, bool swapEnds)
    {
        // Marked at once so that no other text claims the line, though it stays in the model until
        // finish().
        m_taken[std::size_t(line)] = true;
        m_pending.push_back({&text, line, swapEnds});
    }

    // The leader of one text without one, if a line of the drawing is it.
    void FindTextLeader(CmTextEntity& text)
    {
        if (text.Leader)
            return;
        const QString lod = GetParamEx(text.XDataString, QStringLiteral("LOD"), QStringLiteral(";"), false);
        // A handle that leads to no entity, to a taken line or to one of the wrong shape is not an
        // error: the search goes on by link and position.
        if (!lod.isEmpty()) {
            CmEntity* named = m_handles.Find(lod);
            const auto at = m_index.find(named);
            if (at != m_index.end() && !m_taken[std::size_t(*at)] && leaderShaped(named)) {
                take(text, *at, true);
                return;
            }
        }
        std::array<PointXY, 4> box{};
        if (!GetTextBox(text, box))
            return;
        // The midpoints of the box's two short sides give the text's middle axis, from its start a
        // to its end b, with d as its length.
        const PointXY a{(box[0].x + box[1].x) / 2, (box[0].y + box[1].y) / 2};
        const PointXY b{(box[2].x + box[3].x) / 2, (box[2].y + box[3].y) / 2};
        const double d = std::hypot(b.x - a.x, b.y - a.y);

        std::vector<int> near;
        if (!text.Handle.isEmpty()) {
            const auto linked = m_linked.find(QStringLiteral("LINK=") + text.Handle);
            if (linked != m_linked.end())
                near.push_back(*linked);
        }
        // Only an underline about as long as the text and beside it can pass.
        if (d > 1e-9) {
            // Wide enough for every line underlines() can accept: its second vertex lies at most
            // 1.35 d along the axis from a and 0.9 of the font height off it. With d 10 and height
            // 2 that is 13.5 and 1.8, against a reach of 18.
            const double reach = 1.6 * d + std::abs(text.FontHeight);
            m_grid.visitWithin(a, reach, [&](int id) {
                near.push_back(m_candidates[std::size_t(id)]);
                return false;
            });
        }
        // Model order makes the choice independent of the grid's order, and a linked line that is
        // also nearby is tried once.
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (const int i : near) {
            if (m_taken[std::size_t(i)])
                continue;
            const auto* line = static_cast<const CmPolylineEntity*>(m_model.GetEntity(i));
            if (!text.Handle.isEmpty() && line->XDataString == QStringLiteral("LINK=") + text.Handle) {
                take(text, i, false);
                return;
            }
            // A text without length can get a line only by handle or link, since the position test
            // divides by d.
            if (d <= 1e-9 || !layersRelated(text.Layer, line->Layer))
                continue;
            bool swapEnds = false;
            if (underlines(*line, text, a, b, d, swapEnds)) {
                take(text, i, swapEnds);
                return;
            }
        }
    }

    static bool underlines(const CmPolylineEntity& line, const CmTextEntity& text, PointXY a,
                           PointXY b, double d, bool& swapEnds)
    {
        const TPointList& v = line.Vertices;
        const LineFoot second = PerpendicularFoot(v.at(1).xy(), a, b);
        if (std::abs(second.offset) > 0.9 * text.FontHeight)
            return false;
        LineFoot end = PerpendicularFoot(v.at(0).xy(), a, b);
        // Equal offsets mean the segment runs parallel to the text. If the first segment does not,
        // the one from the second to the third vertex may, and the ends are then swapped so that
        // the underline comes first.
        if (std::abs(end.offset - second.offset) > 0.0001) {
            if (v.Count() < 3)
                return false;
            end = PerpendicularFoot(v.at(2).xy(), a, b);
            if (std::abs(end.offset - second.offset) > 0.0001)
                return false;
            swapEnds = true;
        }
        const double l = end.along - second.along;
        // The length may differ from the text's by 30% and the middle by 20%. With d 10, a segment
        // from 1 to 9 has length 8 and its middle at 5, and passes. The absolute value lets it run
        // either way.
        return std::abs(1 - std::abs(l) / d) <= 0.3 && std::abs(second.along + l / 2 - d / 2) <= 0.2 * d;
    }

    // The lines taken leave the model in one pass and go to their texts.
    void finish()
    {
        if (m_pending.empty())
            return;
        std::vector<std::unique_ptr<CmEntity>> all;
        all.reserve(std::size_t(m_model.Count()));
        // Taken from the back and then reversed, so that each place in the list equals the old
        // model index held in the claims.
        while (m_model.Count() > 0)
            all.push_back(m_model.TakeEntity(m_model.Count() - 1));
        std::reverse(all.begin(), all.end());
        for (const Pending& p : m_pending) {
            std::unique_ptr<CmEntity>& owned = all[std::size_t(p.line)];
            // The cast holds because only exact polylines are ever claimed. Releasing the pointer
            // leaves an empty slot, which the last loop skips.
            std::unique_ptr<CmPolylineEntity> line(static_cast<CmPolylineEntity*>(owned.release()));
            if (p.swapEnds && line->Vertices.Count() >= 2)
                std::swap(line->Vertices.items().front(), line->Vertices.items().back());
            p.text->Leader = std::move(line);
        }
        // The rest return in their old order, but those behind a removed line move down: with
        // entity 2 taken, 3 becomes 2.
        for (std::unique_ptr<CmEntity>& e : all) {
            if (e)
                m_model.AddEntity(std::move(e));
        }
    }

    CmEntities& m_model;
    CmHandleIndex m_handles;
    QHash<const CmEntity*, int> m_index;
    PointGrid m_grid;
    std::vector<int> m_candidates;     // model index of each grid point
    QHash<QString, int> m_linked;      // "LINK=handle" -> the first such line
    std::vector<bool> m_taken;
    std::vector<Pending> m_pending;
};

} // namespace

void AttachTextLeaders(CmEntities& model)
{
    // The search serves this one call, as its indexes no longer fit the model once lines have been
    // removed.
    LeaderSearch(model).attach();
}
