/*
 * Turns pairs of a group-code line and a value line into a model of entities. An outer loop finds
 * group 0 and picks the entity class; an inner one applies the pairs up to the next -1 and then
 * settles what depends on several of them: alignment, elevation and plane. State carries over
 * between entities, so the dump's order matters: a VERTEX goes to the model's last entity, in the
 * plane of the last POLYLINE, and an ATTRIB to the last symbol. Printed extended data is split by
 * application before the attribute string is made from it.
 */
#include "model/lispdump.h"

#include "common/angles.h"
#include "model/dumplines.h"
#include "model/sharedtexts.h"
#include "model/entityshapes.h"
#include "model/joinentities.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double kDumpFullTurn = 2.0 * std::numbers::pi;

struct Vec3
{
    double x = 0, y = 0, z = 0;
};

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 unit(const Vec3& v)
{
    // A vector of length 0 becomes the z axis, so an extrusion of (0 0 0) counts as the drawing's
    // own plane.
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : Vec3{0, 0, 1};
}

// The plane of an entity, from its extrusion direction by the CAD's arbitrary axis rule.
struct ObjectPlane
{
    Vec3 ax{1, 0, 0}, ay{0, 1, 0}, n{0, 0, 1};

    static std::optional<ObjectPlane> of(const Vec3& extrusion)
    {
        const Vec3 n = unit(extrusion);
        if (std::abs(n.x) < 1e-12 && std::abs(n.y) < 1e-12 && n.z > 0)
            return std::nullopt; // the drawing's own plane
        ObjectPlane plane;
        plane.n = n;
        // Close to the z axis a cross product with z would be almost 0 long and give no usable
        // direction, so the y axis is used there; 1/64 is the limit the arbitrary axis rule sets.
        // For n = (0, 0, -1) this gives ax = (-1, 0, 0) and ay = (0, 1, 0).
        const bool nearZ = std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64;
        plane.ax = unit(cross(nearZ ? Vec3{0, 1, 0} : Vec3{0, 0, 1}, n));
        plane.ay = unit(cross(n, plane.ax));
        return plane;
    }
    void apply(double& x, double& y, double& z) const
    {
        // The inputs are copied first because each result needs all three of them. With the plane
        // of n = (0, 0, -1), the point (5, 2, 0) becomes (-5, 2, 0).
        const double px = x, py = y, pz = z;
        x = px * ax.x + py * ay.x + pz * n.x;
        y = px * ax.y + py * ay.y + pz * n.y;
        z = px * ax.z + py * ay.z + pz * n.z;
    }
    // The direction of an angle of the plane, as an angle of the drawing.
    double angle(double a) const
    {
        // Only x and y of the turned direction count, so this is the angle seen from above. It
        // lies between minus and plus half a turn; callers pass it through positiveAngle.
        return std::atan2(std::cos(a) * ax.y + std::sin(a) * ay.y,
                          std::cos(a) * ax.x + std::sin(a) * ay.x);
    }
    // The plane is seen from its back in the drawing, so a counterclockwise turn in it runs
    // clockwise there.
    bool mirrored() const { return n.z < 0; }
};

double positiveAngle(double a)
{
    // fmod keeps the sign, so a negative remainder gets one turn added: -pi/2 becomes 3pi/2.
    a = std::fmod(a, kDumpFullTurn);
    return a < 0 ? a + kDumpFullTurn : a;
}

// Angles of texts and symbols: the model's are clockwise.
double clockwise(double cadAngle)
{
    // One turn at most is added, so the angle given should lie between 0 and a full turn: pi/2
    // becomes 3pi/2, and 0 stays 0.
    const double r = -cadAngle;
    return r < 0 ? r + kDumpFullTurn : r;
}

// "(x y)" or "(x y z)".
std::optional<Vec3> pointOf(const QString& value)
{
    if (!value.startsWith(u'(') || !value.endsWith(u')'))
        return std::nullopt;
    const QStringList items = value.mid(1, value.size() - 2).split(u' ', Qt::SkipEmptyParts);
    if (items.size() < 2)
        return std::nullopt;
    // Without a third number z is 0, as for the flat points of an LWPOLYLINE.
    return Vec3{DumpNumber(items[0]), DumpNumber(items[1]),
                items.size() == 3 ? DumpNumber(items[2]) : 0.0};
}

int textJustification(int h, int v)
{
    // The row is the horizontal code and the column the vertical one: h = 1 with v = 3 gives 6.
    // Code 4 lies outside the table and is answered first, with the value of row 1, column 2,
    // whatever v is. Other horizontal codes outside the rows fall back to 25; a vertical code
    // outside the columns gives -1.
    static const int table[3][4] = {{25, 8, 24, 0}, {31, 14, 30, 6}, {27, 10, 26, 2}};
    if (h == 4)
        return 30;
    if (h < 0 || h > 2)
        return 25;
    return v >= 0 && v <= 3 ? table[h][v] : -1;
}

int mtextJustification(int attachment)
{
    // Attachments count from 1, hence the index less one: 5 gives 30, the number textJustification
    // has for row 1, column 2. Anything outside 1 to 9, also the -1 of a missing group 71, gives
    // -1.
    static const int table[9] = {0, 6, 2, 24, 30, 26, 8, 14, 10};
    return attachment >= 1 && attachment <= 9 ? table[attachment - 1] : -1;
}

// One application's items in the printed extended data: "(code . value)" each.
struct XDataItem
{
    int code = 0;
    QString value;
};
struct XDataApplication
{
    QString name;
    QList<XDataItem> items;
};

// Text values are printed without quotes, so an item's value ends at the first ")" that is
// followed by what may follow an item: the next item, the end of the application's list with
// the next application after it, or the end of the whole list.
QList<XDataApplication> applicationsOf(const QString& printed)
{
    // \G ties a match to the offset it is started from. Without it a pattern could be found
    // further on, and the text in between would be skipped unnoticed.
    static const QRegularExpression itemStart(QStringLiteral(R"(\G ?\((-?\d+) \. )"));
    static const QRegularExpression appStart(QStringLiteral(R"(\G ?\(([^ ()]+) ?)"));
    static const QRegularExpression afterItem(
        QStringLiteral(R"re(\G(?: \(-?\d+ \. |\)(?: \([^ ()]+ \(-?\d+ \. | \([^ ()]+\)|\)\s*$)))re"));
    QList<XDataApplication> apps;
    if (!printed.startsWith(u'('))
        return apps;
    // Starts behind the bracket that opens the whole list.
    qsizetype at = 1;
    while (at < printed.size()) {
        const auto app = appStart.match(printed, at);
        if (!app.hasMatch())
            break;
        XDataApplication application{app.captured(1), {}};
        at = app.capturedEnd();
        for (;;) {
            const auto item = itemStart.match(printed, at);
            if (!item.hasMatch())
                break;
            const qsizetype valueStart = item.capturedEnd();
            qsizetype end = printed.indexOf(u')', valueStart);
            // In "(1000 . a(b)) (1005 . 2F)" the first ")" is followed by another ")" and then an
            // item, which no alternative of afterItem allows, so the search moves on one bracket
            // and the value is "a(b)". When no bracket qualifies, the last one in the text ends
            // the value.
            while (end >= 0 && !afterItem.match(printed, end + 1).hasMatch()
                   && printed.indexOf(u')', end + 1) >= 0)
                end = printed.indexOf(u')', end + 1);
            if (end < 0)
                break;
            application.items.append({item.captured(1).toInt(), printed.mid(valueStart, end - valueStart)});
            at = end + 1;
        }
        // An application without items is kept too, with an empty list.
        apps.append(application);
        // The application's list closes with ")".
        while (at < printed.size() && (printed[at] == u' '))
            ++at;
        if (at < printed.size() && printed[at] == u')')
            ++at;
        if (at < printed.size() && printed[at] == u')')
            break; // the end of the whole list
    }
    return apps;
}

class LispDumpReader
{
public:
    explicit LispDumpReader(DumpLines& lines)
        : m_lines(lines)
    {
    }
    std::unique_ptr<CmEntities> read();

private:
    // The value trimmed; `raw` gets it as the line stands.
    bool nextPair(int& group, QString& value, QString* raw = nullptr);
    // The pairs of one entity into it (read past without one), up to and with the next -1 pair.
    void ReadLispDumpEntity(const QString& type, CmEntity* entity);
    void applyPoint(const QString& type, CmEntity* entity, int group, const Vec3& p);

    DumpLines& m_lines;
    SharedTexts m_names; // layers and line types
    // The INSERT or POINT added last, which receives the ATTRIB entities that follow; null before
    // the first one. The model owns it.
    CmSymbolEntity* m_symbol = nullptr;
    // The plane of the last POLYLINE, in which its VERTEX points lie.
    std::optional<ObjectPlane> m_polylinePlane;
};

bool LispDumpReader::nextPair(int& group, QString& value, QString* raw)
{
    QString groupLine;
    // Both lines are needed: a group line with nothing after it ends the reading.
    if (!m_lines.Next(groupLine) || !m_lines.Next(value))
        return false;
    if (raw)
        *raw = value;
    value = TrimDumpValue(value);
    // The value line is already used up here, so the pairs stay in step after an unreadable group
    // line. -1000 is neither 0 nor -1 nor any group handled below, so such a pair is passed over.
    if (!DumpInteger(groupLine, group))
        group = -1000;
    return true;
}

std::unique_ptr<CmEntities> LispDumpReader::read()
{
    auto model = std::make_unique<CmEntities>();
    int group = 0;
    QString value;
    while (nextPair(group, value)) {
        if (group != 0)
            continue;
        const QString& type = value;
        std::unique_ptr<CmEntity> entity;
        CmEntity* target = nullptr;
        bool symbol = false;
        if (type == u"LINE" || type == u"MLINE")
            entity = std::make_unique<CmPolylineEntity>();
        else if (type == u"POLYLINE" || type == u"LWPOLYLINE")
            entity = std::make_unique<CmPolyarcEntity>();
        else if (type == u"INSERT" || type == u"POINT")
            entity = std::make_unique<CmSymbolEntity>(), symbol = true;
        else if (type == u"CIRCLE")
            entity = std::make_unique<CmCircleEntity>();
        else if (type == u"ARC")
            entity = std::make_unique<CmArcEntity>();
        else if (type == u"TEXT" || type == u"MTEXT" || type == u"ATTRIB")
            entity = std::make_unique<CmTextEntity>();
        else if (type == u"VERTEX")
            target = model->Count() > 0 ? model->GetEntity(model->Count() - 1) : nullptr;
        else
            continue; // its pairs are skipped here
        if (entity)
            target = entity.get();
        // An attribute before any symbol has nowhere to go; with a null target its pairs are still
        // read past.
        if (type == u"ATTRIB" && !m_symbol)
            target = nullptr;
        const QString entityType = type; // value is reused by the reading
        ReadLispDumpEntity(entityType, target);
        if (!entity)
            continue;
        // Attributes belong to their symbol and are not added to the model itself.
        if (entityType == u"ATTRIB") {
            if (m_symbol)
                m_symbol->Attributes.AddEntity(std::move(entity));
            continue;
        }
        if (symbol)
            m_symbol = static_cast<CmSymbolEntity*>(entity.get());
        model->AddEntity(std::move(entity));
    }
    if (model->Count() == 0)
        return nullptr;
    // Every POLYLINE and LWPOLYLINE was read as a polyarc, and those whose bulges are all 0 become
    // plain polylines here. This has to wait for the end, as VERTEX entities keep adding points
    // and bulges to a polyline already in the model.
    for (int i = 0; i < model->Count(); ++i)
        if (auto joined = JoinEntities(*model->GetEntity(i)))
            model->ReplaceEntity(i, std::move(joined));
    return model;
}

void LispDumpReader::applyPoint(const QString& type, CmEntity* entity, int group, const Vec3& p)
{
    // A LINE has its ends in 10 and 11 and an LWPOLYLINE repeats 10 for each vertex, while an
    // MLINE has its vertices in 11 and only its start in 10. A POLYLINE's own 10 is no vertex and
    // matches no branch.
    if (type == u"LINE" || type == u"LWPOLYLINE" || type == u"VERTEX"
        || (type == u"MLINE" && group == 11)) {
        if (CmPolylineEntity* line = PolylineOrPolyarc(entity)) {
            Vec3 q = p;
            if (type == u"VERTEX" && m_polylinePlane)
                m_polylinePlane->apply(q.x, q.y, q.z);
            line->AddVertex(q.x, q.y, q.z);
        }
    } else if (type == u"INSERT" || type == u"POINT") {
        if (auto* s = ExactlyAs<CmSymbolEntity>(entity))
            s->x = p.x, s->y = p.y, s->z = p.z;
    } else if (type == u"TEXT" || type == u"ATTRIB" || (type == u"MTEXT" && group == 10)) {
        // A text's 11 comes after its 10 and replaces it, unless its x and y are both 0, as in a
        // text that is placed by 10 alone: 10 at (1 2) and 11 at (0 0) leave it at (1, 2). An
        // MTEXT's 11 is a direction, so only its 10 gets here.
        if (auto* t = ExactlyAs<CmTextEntity>(entity); t && (p.x != 0 || p.y != 0))
            t->x = p.x, t->y = p.y, t->z = p.z;
    } else if (type == u"CIRCLE" || type == u"ARC") {
        if (auto* c = static_cast<CmCircleEntity*>(
                IsExactly<CmCircleEntity>(entity) || IsExactly<CmArcEntity>(entity) ? entity : nullptr))
            c->x = p.x, c->y = p.y, c->z = p.z;
    }
}

void LispDumpReader::ReadLispDumpEntity(const QString& type, CmEntity* entity)
{
    auto* text = ExactlyAs<CmTextEntity>(entity);
    auto* symbol = ExactlyAs<CmSymbolEntity>(entity);
    auto* graphic = IsGraphicEntity(entity) ? static_cast<CmGraphicEntity*>(entity) : nullptr;
    auto* arc = ExactlyAs<CmArcEntity>(entity);
    // An arc is also handled as a circle, so centre and radius need one path for both.
    CmCircleEntity* circle = arc ? arc : ExactlyAs<CmCircleEntity>(entity);
    auto* polyarc = ExactlyAs<CmPolyarcEntity>(entity);
    // For a VERTEX the entity is the whole polyline, so the vertex's own layer, handle and colour
    // must not overwrite those of the polyline.
    const bool vertex = type == u"VERTEX";
    const bool ownLineType = type == u"LINE" || type == u"POLYLINE" || type == u"LWPOLYLINE"
                             || type == u"INSERT" || type == u"CIRCLE" || type == u"ARC";
    // What the list leaves out is by layer.
    if (entity && !vertex) {
        entity->Color = 256;
        if (graphic && ownLineType)
            graphic->LineStyle = kLispByLayerLineType;
    }
    if (type == u"POLYLINE")
        m_polylinePlane.reset();

    int attachment = -1, horizontal = 0, vertical = 0, attributeVertical = 0;
    double elevation = 0;
    bool hasElevation = false;
    QString continued; // MTEXT's text before its last piece
    std::optional<Vec3> extrusion;
    int group = 0;
    QString value;
    QString raw;
    while (nextPair(group, value, &raw)) {
        // An entity's list begins with its -1 pair, ahead of group 0, so this one belongs to the
        // next entity and the caller goes on to that entity's type. The last entity ends with the
        // lines instead and is still completed below.
        if (group == -1)
            break;
        if (!entity)
            continue;
        switch (group) {
        case 1:
            // The pieces of a long text join as they stand: a blank where one ends is the text's.
            if (text)
                text->Text = QString(continued.isEmpty() ? value : continued + raw).remove(QStringLiteral("%%u"));
            break;
        // The leading pieces of a long MTEXT come before its group 1, which adds the last piece:
        // "ab " and "cd" give "ab cd".
        case 3:
            if (text && type == u"MTEXT")
                continued += raw;
            break;
        // Group 2 means something else in each type: a block name, an attribute's tag, a multiline
        // style.
        case 2:
            if (symbol)
                symbol->SymbolName = value;
            else if (type == u"ATTRIB")
                entity->XDataString = value;
            else if (type == u"MLINE" && graphic)
                graphic->LineStyle = m_names.Shared(value);
            break;
        case 5:
            if (!vertex)
                entity->Handle = value;
            break;
        case 6:
            if (ownLineType && graphic)
                graphic->LineStyle = m_names.Shared(value);
            break;
        case 8:
            if (!vertex)
                entity->Layer = m_names.Shared(value);
            break;
        case 10:
        case 11:
            if (const auto p = pointOf(value))
                applyPoint(type, entity, group, *p);
            break;
        case 38:
            // Stated once for the whole polyline, so it is put into the vertices after the loop.
            if (type == u"LWPOLYLINE")
                elevation = DumpNumber(value), hasElevation = true;
            break;
        case 40:
            if (text)
                text->FontHeight = DumpNumber(value);
            else if (circle && (type == u"CIRCLE" || type == u"ARC"))
                circle->radius = DumpNumber(value);
            break;
        case 41:
            if (type == u"INSERT" && symbol)
                symbol->scale = DumpNumber(value);
            else if (text)
                text->FontWidith = DumpNumber(value) * text->FontHeight;
            break;
        case 42:
            // The value goes to the last bulge, so 42 must follow the point it belongs to.
            if ((type == u"LWPOLYLINE" || vertex) && polyarc && !polyarc->Bulges.empty())
                polyarc->Bulges.back() = DumpNumber(value);
            break;
        case 50:
            if (type == u"INSERT" && symbol)
                symbol->rotation = clockwise(DumpNumber(value));
            else if (text)
                text->rotation = clockwise(DumpNumber(value));
            else if (type == u"ARC" && arc)
                arc->startAngle = DumpNumber(value);
            break;
        case 51:
            if (type == u"ARC" && arc) {
                const double end = DumpNumber(value);
                // Needs the start angle from group 50 before it. An arc that passes angle 0 has an
                // end smaller than its start and gets a turn added: from 6.0 to 0.5 the sweep is
                // about 0.78.
                arc->sweepAngle = end - arc->startAngle + (end < arc->startAngle ? kDumpFullTurn : 0.0);
            }
            break;
        case 62:
            if (!vertex) {
                int color = -1;
                entity->Color = DumpInteger(value, color) ? color : -1;
            }
            break;
        case 70: {
            int flags = 0;
            if ((type == u"LWPOLYLINE" || type == u"POLYLINE") && DumpInteger(value, flags) && (flags & 1))
                if (CmPolylineEntity* line = PolylineOrPolyarc(entity))
                    line->Closed = true;
            break;
        }
        // An MTEXT's attachment point, but flags in an MLINE, where bit 2 means closed.
        case 71: {
            int flags = 0;
            if (DumpInteger(value, flags)) {
                attachment = flags;
                if (type == u"MLINE" && (flags & 2))
                    if (CmPolylineEntity* line = PolylineOrPolyarc(entity))
                        line->Closed = true;
            }
            break;
        }
        case 72:
            DumpInteger(value, horizontal);
            break;
        case 73:
            DumpInteger(value, vertical);
            break;
        case 74:
            DumpInteger(value, attributeVertical);
            break;
        case 90: {
            int flags = 0;
            if (type == u"MTEXT" && text && DumpInteger(value, flags) && flags >= 1)
                text->mask = true;
            break;
        }
        case 210:
            // Only noted here, since the points and angles it applies to must all have been read
            // first.
            extrusion = pointOf(value);
            break;
        case -3: {
            // An empty result is not stored, so an attribute keeps the tag it got from group 2.
            const QString xdata = LispDumpXDataString(value);
            if (!xdata.isEmpty())
                entity->XDataString = xdata;
            break;
        }
        default:
            break;
        }
    }
    if (!entity)
        return;

    if (text) {
        // A code that stays -1 leaves the alignment the entity was made with. An ATTRIB has its
        // vertical code in 74, because its 73 is a field length.
        int code = -1;
        if (type == u"MTEXT")
            code = mtextJustification(attachment);
        else
            code = textJustification(horizontal, type == u"ATTRIB" ? attributeVertical : vertical);
        if (code >= 0)
            text->alignment = code;
    }

    // Points of a plane of its own: the plane's coordinates into the drawing's. A LINE, POINT
    // or MTEXT has its points in the drawing's coordinates already.
    if (auto* line = polyarc; line && type == u"LWPOLYLINE" && hasElevation)
        for (TPointRec& p : line->Vertices.items())
            p.z = elevation;
    const std::optional<ObjectPlane> plane = extrusion ? ObjectPlane::of(*extrusion) : std::nullopt;
    // Stored also when empty, so that a polyline in the drawing's own plane does not take over the
    // plane of an earlier one. Its VERTEX entities come after this point.
    if (type == u"POLYLINE")
        m_polylinePlane = plane;
    if (!plane)
        return;
    if (type == u"LWPOLYLINE" && polyarc) {
        // The elevation is a height in the plane's coordinates, so it has to be in z before the
        // points are turned.
        for (TPointRec& p : polyarc->Vertices.items())
            plane->apply(p.x, p.y, p.z);
        // A bulge's sign tells the side its arc bends to, which changes when the plane is seen
        // from its back.
        if (plane->mirrored())
            for (double& b : polyarc->Bulges)
                b = -b;
    } else if (type == u"VERTEX" && polyarc && plane->mirrored()) {
        // handled with the polyline's plane
    } else if (circle && (type == u"CIRCLE" || type == u"ARC")) {
        plane->apply(circle->x, circle->y, circle->z);
        if (arc) {
            const double start = arc->startAngle, sweep = arc->sweepAngle;
            // The sweep stays positive, so in a mirrored plane the old end becomes the start. With
            // n = (0, 0, -1), start 0 and sweep pi/2, the end pi/2 maps to pi/2 and the new arc
            // runs from there to pi, the image of the old start.
            arc->startAngle = positiveAngle(plane->angle(plane->mirrored() ? start + sweep : start));
            arc->sweepAngle = sweep;
        }
    } else if (symbol && type == u"INSERT") {
        plane->apply(symbol->x, symbol->y, symbol->z);
        // The minus sign turns the model's clockwise rotation back into the CAD's angle, which is
        // what the plane works with, and the result is made clockwise again. With n = (0, 0, -1) a
        // rotation of 0 becomes pi.
        symbol->rotation = clockwise(positiveAngle(plane->angle(-symbol->rotation)));
    } else if (text && (type == u"TEXT" || type == u"ATTRIB")) {
        plane->apply(text->x, text->y, text->z);
        text->rotation = clockwise(positiveAngle(plane->angle(-text->rotation)));
    }
}

} // namespace

QString LispDumpXDataString(const QString& printedXData)
{
    const QList<XDataApplication> apps = applicationsOf(printedXData);
    for (const XDataApplication& app : apps) {
        // The first application of this name decides, even when it has no text items; the older
        // one is then not looked at.
        if (app.name.compare(QStringLiteral("OVRA"), Qt::CaseInsensitive) != 0)
            continue;
        QString joined;
        for (const XDataItem& item : app.items)
            if (item.code == 1000 || item.code == 1005)
                joined += item.value;
        return joined;
    }
    for (const XDataApplication& app : apps) {
        if (app.name != u"MSG40")
            continue;
        // Braced groups of a tag item and a value item: tag=value pairs joined by ";".
        QStringList pairs;
        QStringList current;
        bool open = false;
        // The items {, A, 5, }, {, B, 7, } give "A=5;B=7". Any 1002 item other than "{" closes an
        // open group, text outside a group is ignored, and a group that is never closed is
        // dropped.
        for (const XDataItem& item : app.items) {
            if (item.code == 1002) {
                if (item.value == u"{") {
                    open = true;
                    current.clear();
                } else if (open) {
                    pairs.append(current.join(u'='));
                    open = false;
                }
            } else if (open && (item.code == 1000 || item.code == 1005)) {
                current.append(item.value);
            }
        }
        return pairs.join(u';');
    }
    return {};
}

std::unique_ptr<CmEntities> ReadLispDumpLines(DumpLines& lines)
{
    // A reader serves one dump, so no symbol or plane carries over into the next.
    return LispDumpReader(lines).read();
}

std::unique_ptr<CmEntities> ReadLispDump(const QString& fileName)
{
    DumpLines lines;
    if (!lines.Load(fileName))
        return nullptr;
    return ReadLispDumpLines(lines);
}
