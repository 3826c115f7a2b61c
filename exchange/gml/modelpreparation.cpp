/*
 * Rewrites the model before export: paired lines yield closed outlines, and references between
 * elements that follow only from their positions are written into the attribute strings.
 * BuildPairSurfaces adds its outlines to the model it is walking and reports the change to the
 * context at the end. LinkHeightPoints and LinkManholeChambers leave the list of elements as it is
 * and change only XDataString, so the raw pointers they collect stay valid while they run. An
 * attribute string is a list of items separated by ";", and each addition has to keep that
 * separator intact.
 */
#include "exchange/gml/modelpreparation.h"

#include "common/distances.h"
#include "common/paramstring.h"
#include "common/polylines.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlcoords.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

constexpr double kSamePoint = 0.001;
constexpr int kPartnerVertices = 400;

QString directionLine(GmlContext& context, const TPointList& vertices, int count)
{
    // The leading ";" lets the text be appended straight to an attribute string. Only the first
    // count vertices are written, and each call takes a new gml:id from the run.
    return QStringLiteral(";poliliniaKierunkowa=(gml:Curve(gml:id=\"") + context.run().NextGmlId() +
           QStringLiteral("\")=(gml:segments=(gml:LineStringSegment=(gml:posList=") +
           FormatPointList(vertices, count, false, context.options().XYGeodeticOrder) +
           QStringLiteral("))))");
}

void addVertex(CmPolylineEntity& e, const TPointRec& p, bool skipNear)
{
    // Compares in plan only, and only with the vertex added last: a vertex 0.0005 away is dropped
    // even if its height differs.
    if (skipNear && e.Vertices.Count() > 0 && Distance2D(e.Vertices.last().xy(), p.xy()) < kSamePoint)
        return;
    e.AddVertex(p.x, p.y, p.z);
}

QString pointItem(GmlContext& context, const char* name, PointXY p)
{
    return QString::fromLatin1(name) + QStringLiteral("=(gml:Point(gml:id=\"") + context.run().NextGmlId() +
           QStringLiteral("\")=(gml:pos=") + FormatCoords(p.x, p.y, context.options().XYGeodeticOrder) +
           QStringLiteral("));");
}

void slopeOutline(GmlContext& context, const CmPolylineEntity& top, const CmPolylineEntity& bottom,
                  CmPolylineEntity& outline)
{
    // Both lines must have vertices, which BuildPairSurfaces checks first. The outline runs along
    // the top from start to end, crosses to the bottom at last, and follows the bottom back to
    // first.
    const TPointList& s = top.Vertices;
    std::vector<PointXY> partner;
    for (int i = 0; i < std::min(bottom.Vertices.Count(), kPartnerVertices); ++i)
        partner.push_back(bottom.Vertices.at(i).xy());
    const PolylinePoint first = NearestPointOnPolyline(partner, s.first().xy());
    const PolylinePoint last = NearestPointOnPolyline(partner, s.last().xy());
    for (const TPointRec& p : s)
        outline.AddVertex(p.x, p.y, p.z);
    // Without a nearest point on the bottom the outline is the top line alone and gets no
    // end-point items.
    if (first.number < 1 || last.number < 1)
        return;
    // The foot point is computed in plan, so it takes the height of the top's end. It is left out
    // where the lines meet, as the top already supplied that vertex.
    if (Distance2D(last.point, s.last().xy()) > kSamePoint)
        outline.AddVertex(last.point.x, last.point.y, s.last().z);
    // The bottom may run with the top or against it, so its vertices between the two foot points
    // are walked in either direction. With last.number 1 and first.number 3, vertices 1 and 2 are
    // added; with 3 and 1, vertices 2 and 1; with equal numbers none.
    if (last.number < first.number) {
        for (int v = last.number; v <= first.number - 1; ++v)
            addVertex(outline, bottom.Vertices.at(v), true);
    } else {
        for (int v = last.number - 1; v >= first.number; --v)
            addVertex(outline, bottom.Vertices.at(v), true);
    }
    if (Distance2D(first.point, s.first().xy()) > kSamePoint)
        addVertex(outline, {first.point.x, first.point.y, s.first().z}, false);

    const bool geodetic = context.options().XYGeodeticOrder;
    QString prefix;
    if (context.options().BtVersion == 1) {
        // Start and end follow the outline's direction, so the bottom starts at the foot of the
        // top's end.
        prefix = pointItem(context, "poczatekDoluSkarpy", last.point);
        prefix += pointItem(context, "koniecDoluSkarpy", first.point);
    } else {
        prefix = QStringLiteral("poczatekGorySkarpy=") + FormatCoords(s.first().x, s.first().y, geodetic) +
                 QStringLiteral(";koniecGorySkarpy=") + FormatCoords(s.last().x, s.last().y, geodetic) + u';';
    }
    outline.XDataString = prefix + outline.XDataString;
}

} // namespace

void BuildPairSurfaces(GmlContext& context)
{
    CmEntities& model = context.model();
    const int version = context.options().BtVersion;
    bool added = false;
    for (int i = 0; i < model.Count(); ++i) {
        CmEntity* entity = model.GetEntity(i);
        const PackedText& attrs = entity->XDataString;
        CmPolylineEntity* s = PolylineOrPolyarc(entity);
        // A direction line needs two vertices of a line.
        if (version >= 2 && s && s->Vertices.Count() >= 2 && !attrs.contains(QLatin1String("$geom")) &&
            (attrs.contains(QLatin1String("KOD=KTOK06")) || attrs.contains(QLatin1String("KOD=EGBS10"))))
            entity->XDataString += directionLine(context, s->Vertices, 2);
        // Most elements name no partner: they are passed over without reading their attributes.
        if (!s || s->Vertices.Count() == 0 || !s->XDataString.contains(QLatin1String("->")))
            continue;
        bool found = false;
        const QString partnerHandle = GetParamEx(s->XDataString, QStringLiteral("->"), QStringLiteral(";"), false, &found);
        if (!found || partnerHandle.isEmpty() || partnerHandle == s->Handle)
            continue;
        CmPolylineEntity* p = PolylineOrPolyarc(context.FindByHandle(partnerHandle));
        if (!p || p == s || p->Vertices.Count() == 0)
            continue;

        auto outline = std::make_unique<CmPolylineEntity>();
        outline->Layer = s->Layer;
        outline->LineStyle = s->LineStyle;
        outline->Color = s->Color;
        outline->Handle = s->Handle;
        outline->Closed = true;
        QString outlineAttrs = s->XDataString;
        // The outline must not name a partner itself: the loop reads Count again on each pass
        // while outlines are being added, so one with "->" could be paired again.
        DeleteParamEx(outlineAttrs, QStringLiteral("->"), QStringLiteral(";"));
        outline->XDataString = outlineAttrs;
        if (s->Layer.startsWith(QLatin1String("BUBZ"))) {
            slopeOutline(context, *s, *p, *outline);
        } else {
            for (const TPointRec& v : s->Vertices)
                outline->AddVertex(v.x, v.y, v.z);
            // The partner is walked backwards to form a ring: lines A-B and C-D give A, B, D, C.
            // If D coincides with B it is not repeated.
            for (int v = p->Vertices.Count() - 1; v >= 0; --v)
                addVertex(*outline, p->Vertices.at(v), true);
            // Only the lines of a non-slope pair are marked, as the outline stands for them; a
            // slope's lines are still written themselves.
            s->Selected = true;
            p->Selected = true;
            const QString& a = outline->XDataString;
            if (version >= 2 &&
                (a.contains(QLatin1String("rodzajBudInn=murekOporowy")) ||
                 a.contains(QLatin1String("rodzajUmocn=scianaOporowa")) ||
                 a.contains(QLatin1String("rodzajUrzTransp=suwnica")) ||
                 a.contains(QLatin1String("rodzajUrzTransp=tasmociag"))))
                outline->XDataString += directionLine(context, s->Vertices, s->Vertices.Count());
        }
        model.AddEntity(std::move(outline));
        added = true;
    }
    if (added)
        context.ModelChanged();
}

void AddPointReference(CmEntity& entity, const QString& handle)
{
    PackedTextEditor editor(entity.XDataString);
    QString& attrs = *editor;
    bool found = false;
    const QString current = GetParam(attrs, QStringLiteral("rodzajPunkt"), &found);
    if (found) {
        // Handles are joined by "|": "rodzajPunkt=1A" and the handle "2B" give
        // "rodzajPunkt=1A|2B"; an empty value takes the handle alone.
        SetParam(attrs, QStringLiteral("rodzajPunkt"), current.isEmpty() ? handle : current + u'|' + handle);
        return;
    }
    const QString item = QStringLiteral("rodzajPunkt=") + handle;
    if (!attrs.contains(QLatin1String("$geom"))) {
        if (!attrs.isEmpty() && !attrs.endsWith(u';'))
            attrs += u';';
        attrs += item;
        return;
    }
    // With "$geom" present the reference goes before rodzajBudInz, else rodzajTor, else
    // rodzajPrzepr, else directly before "$geom". The order of this list decides, not the order in
    // the text.
    for (const char* before : {"rodzajBudInz=", "rodzajTor="}) {
        const qsizetype at = attrs.indexOf(QLatin1String(before));
        if (at >= 0) {
            attrs.insert(at, item + u';');
            return;
        }
    }
    const qsizetype crossing = attrs.indexOf(QLatin1String("rodzajPrzepr="));
    // Text without "$geom" has already returned, so one of the two is found and the index is not
    // negative.
    const qsizetype at = crossing >= 0 ? crossing : attrs.indexOf(QLatin1String("$geom"));
    attrs.insert(at, item + u';');
}

namespace {

bool isHeightPoint(const CmEntity& e)
{
    // The exact type test is what makes the static_cast in LinkHeightPoints valid.
    return IsExactly<CmSymbolEntity>(&e) &&
           (e.XDataString.contains(QLatin1String("rodzajPunktu=punktWysokosciowySztuczny")) ||
            e.XDataString.contains(QLatin1String("KOD=RTPW02")));
}

bool topographic(const CmEntity& e)
{
    return (e.XDataString.contains(QLatin1String("bdz:")) || e.XDataString.contains(QLatin1String(".BDOT500"))) &&
           !e.XDataString.contains(QLatin1String("KOD=KTUL"));
}

} // namespace

void LinkHeightPoints(GmlContext& context)
{
    CmEntities& model = context.model();
    std::vector<CmSymbolEntity*> points;
    QSet<QString> referenced;
    // Handles already named by some rodzajPunkt are collected first, so an existing relation is
    // not doubled.
    for (const auto& member : model.EntList()) {
        bool found = false;
        const QString refs = GetParam(member->XDataString, QStringLiteral("rodzajPunkt"), &found);
        if (found)
            for (const QString& h : refs.split(u'|'))
                referenced.insert(h);
    }
    for (const auto& member : model.EntList()) {
        if (isHeightPoint(*member) && !referenced.contains(member->Handle))
            points.push_back(static_cast<CmSymbolEntity*>(member.get()));
    }
    if (points.empty())
        return;
    context.Prompt(QStringLiteral("Tworzenie brakujących relacji BDOT500..."));

    auto attach = [&](CmEntity& entity, auto&& holds) {
        // A point is erased once attached, so it goes to one entity at most, while an entity can
        // take several points.
        for (auto it = points.begin(); it != points.end();) {
            if (holds(**it)) {
                AddPointReference(entity, (*it)->Handle);
                it = points.erase(it);
            } else {
                ++it;
            }
        }
    };
    // The order of the three passes sets the priority: a point that is a vertex of a line and also
    // lies inside an outline goes to the line. Within a pass the earlier entity in the model wins.
    for (const auto& member : model.EntList()) {
        if (points.empty())
            return;
        CmPolylineEntity* line = PolylineOrPolyarc(member.get());
        if (line && topographic(*line))
            attach(*line, [&](const CmSymbolEntity& p) { return PointIsVertex(line, p.x, p.y); });
    }
    for (const auto& member : model.EntList()) {
        if (points.empty())
            return;
        if (IsClosedEntity(member.get()) && topographic(*member) && !isHeightPoint(*member))
            attach(*member, [&](const CmSymbolEntity& p) { return PointInEntity(member.get(), p.x, p.y); });
    }
    for (const auto& member : model.EntList()) {
        if (points.empty())
            return;
        const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get());
        if (symbol && topographic(*member) && !isHeightPoint(*member))
            attach(*member, [&](const CmSymbolEntity& p) { return p.x == symbol->x && p.y == symbol->y && &p != symbol; });
    }
}

void LinkManholeChambers(GmlContext& context)
{
    CmEntities& model = context.model();
    std::vector<const CmEntity*> chambers;
    bool collected = false;
    for (const auto& member : model.EntList()) {
        const PackedText& packed = member->XDataString;
        // Tested on the packed text, so the editor is opened only for manholes.
        if (!packed.contains(QLatin1String("KOD=SUUS22_01")) && !packed.contains(QLatin1String("KOD=SUUS22_1a")) &&
            !packed.contains(QLatin1String("KOD=SUUS22_1b")))
            continue;
        PackedTextEditor editor(member->XDataString);
        QString& attrs = *editor;
        bool has = false;
        GetParam(attrs, QStringLiteral("wlazKomora"), &has);
        if (has)
            continue;
        // Chambers are collected at the first manhole that lacks one; a model without such
        // manholes skips the second walk, and one without chambers ends here.
        if (!collected) {
            for (const auto& other : model.EntList()) {
                if (other->XDataString.contains(QLatin1String("KOD=SUBP02_")))
                    chambers.push_back(other.get());
            }
            collected = true;
            if (chambers.empty())
                return;
        }
        const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get());
        if (!symbol)
            continue;
        for (const CmEntity* chamber : chambers) {
            // The first containing chamber in model order is taken, even if others contain the
            // point too.
            if (IsClosedEntity(chamber) && PointInEntity(chamber, symbol->x, symbol->y)) {
                if (!attrs.isEmpty() && !attrs.endsWith(u';'))
                    attrs += u';';
                attrs += QStringLiteral("wlazKomora=") + chamber->Handle;
                break;
            }
        }
    }
}
