/*
 * Edits one polyline in place, addressed by its handle throughout. A picked line or arc is first
 * converted under the same handle, after which a loop offers closing, opening, joining and vertex
 * editing until the person leaves. Joining turns each selected piece into a vertex list with
 * verticesOf, lets joinPiece attach it to a touching end, and erases the piece once it is
 * absorbed. Every change goes through the drawing's modify, and the entity is looked up again
 * after a prompt rather than kept.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"

#include <algorithm>
#include <cmath>

namespace cadhost {

namespace {

// The greatest distance, in drawing units, at which two ends count as touching.
constexpr double joinTolerance = 1e-6;

const Keyword exitKeyword{QStringLiteral("eXit"), QStringLiteral("wyjdź")};

// A line or an arc as the vertices of a polyline.
std::vector<PolylineVertex> verticesOf(const Entity& e)
{
    switch (e.kind()) {
    case EntityKind::Line: {
        const auto& l = e.data<LineData>();
        return {{l.start}, {l.end}};
    }
    case EntityKind::Arc: {
        const auto& a = e.data<ArcData>();
        // The plain difference is negative for an arc that passes through angle zero, such as 350°
        // to 10°, hence the normalising.
        const double sweep = normalizedAngle(a.endAngle - a.startAngle);
        const auto at = [&a](double angle) {
            return Point3{a.centre.x + a.radius * std::cos(angle),
                          a.centre.y + a.radius * std::sin(angle), a.centre.z};
        };
        // The bulge is the tangent of a quarter of the sweep, so a quarter circle gives
        // tan(22.5°), about 0.414. It belongs to the vertex where the segment starts; the end
        // vertex starts none.
        return {{at(a.startAngle), std::tan(sweep / 4.0)}, {at(a.endAngle)}};
    }
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d:
        // A closed polyline has no free end, so it yields the empty list, which joinPiece refuses.
        if (!e.data<PolylineData>().closed) {
            return e.data<PolylineData>().vertices;
        }
        break;
    default: break;
    }
    return {};
}

// Turns an open run of vertices round. A bulge belongs to the segment after its vertex, so each
// one moves to the segment's other end and changes sign: A (0.5), B, C becomes C, B (-0.5), A.
std::vector<PolylineVertex> reversed(const std::vector<PolylineVertex>& vertices)
{
    std::vector<PolylineVertex> out;
    for (int i = static_cast<int>(vertices.size()) - 1; i >= 0; --i) {
        PolylineVertex v = vertices[i];
        v.bulge = i > 0 ? -vertices[i - 1].bulge : 0.0;
        v.handle = 0;
        out.push_back(v);
    }
    return out;
}

bool near(Point3 a, Point3 b)
{
    return distance(a, b) <= joinTolerance;
}

// Adds the piece at an end of the polyline where it touches; false when it touches none.
bool joinPiece(PolylineData& p, std::vector<PolylineVertex> piece, bool keepBulges)
{
    if (piece.size() < 2 || p.vertices.empty()) {
        return false;
    }
    // For targets whose segments can only be straight; an arc piece then shrinks to its chord.
    if (!keepBulges) {
        for (PolylineVertex& v : piece) {
            v.bulge = 0.0;
        }
    }
    // The piece's vertices become part of another entity, so they must not bring their old
    // handles.
    for (PolylineVertex& v : piece) {
        v.handle = 0;
    }
    auto& own = p.vertices;
    // Two ends or two starts meeting means the piece runs the wrong way. Once it is turned, only
    // an end-to-start meeting is left for the two cases below.
    if (near(piece.back().point, own.back().point) ||
        near(piece.front().point, own.front().point)) {
        piece = reversed(piece);
    }
    if (near(piece.front().point, own.back().point)) {
        // The shared point is kept once, as the polyline's own vertex. It now starts the piece's
        // first segment and so needs that segment's bulge: A, B joined with B, C gives A, B, C.
        own.back().bulge = piece.front().bulge;
        own.insert(own.end(), piece.begin() + 1, piece.end());
        return true;
    }
    if (near(piece.back().point, own.front().point)) {
        // At the front the shared vertex must keep the polyline's own data, because its bulge
        // shapes the polyline's first segment. It replaces the piece's last vertex before the
        // whole piece is put in front.
        piece.back() = own.front();
        own.erase(own.begin());
        own.insert(own.begin(), piece.begin(), piece.end());
        return true;
    }
    return false;
}

// A line or an arc made a lightweight polyline in place (the handle stays).
void makePolyline(Entity& e)
{
    Entity polyline(EntityKind::LwPolyline);
    // Must be given a line or an arc: both yield two vertices, so front() below is valid. All that
    // is needed from the old entity is read before it is overwritten at the end.
    polyline.data<PolylineData>().vertices = verticesOf(e);
    polyline.data<PolylineData>().elevation =
        polyline.data<PolylineData>().vertices.front().point.z;
    polyline.handle = e.handle;
    polyline.copySymbologyFrom(e);
    polyline.xdata = e.xdata;
    e = std::move(polyline);
}

} // namespace

// PEDIT: Close/Open, Join, and vertex editing (Next, Previous, Insert, Move).
CommandRoutine peditCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Reply picked = co_await ask(Prompt::entity(QStringLiteral("Wybierz polilinię:")));
    if (!picked.is(Reply::Type::Entity) || !d.entity(picked.entity)) {
        co_return;
    }
    const Handle h = picked.entity;
    const EntityKind kind = d.entity(h)->kind();
    if (kind == EntityKind::Line || kind == EntityKind::Arc) {
        const Reply r = co_await ask(Prompt::choice(
            QStringLiteral("Wybrany obiekt nie jest polilinią. Czy chcesz go zamienić w polilinię? "
                           "[Tak/Nie] <Tak>:"),
            keywords(yesKeyword, noKeyword)));
        if (r.isKeyword(noKeyword.global)) {
            co_return;
        }
        // The handle survives the conversion, so h goes on naming the same object.
        d.modify(h, makePolyline);
    } else if (!isPolylineKind(kind)) {
        c.message(QStringLiteral("Wybrany obiekt nie jest polilinią."));
        co_return;
    }
    const std::vector<Keyword> options = {
        {QStringLiteral("Close"), QStringLiteral("Zamknij")},
        {QStringLiteral("Open"), QStringLiteral("Otwórz")},
        {QStringLiteral("Join"), QStringLiteral("Złącz")},
        {QStringLiteral("Edit"), QStringLiteral("Edycja wierzchołków")},
        exitKeyword,
    };
    while (true) {
        // Looked up anew in each round, since the polyline may have changed or gone while a prompt
        // was open.
        const Entity* e = d.entity(h);
        if (!e) {
            co_return;
        }
        const bool closed = e->data<PolylineData>().closed;
        const QString text =
            closed ? QStringLiteral("Podaj opcję [Otwórz/Złącz/Edycja wierzchołków/wyjdź]:")
                   : QStringLiteral("Podaj opcję [Zamknij/Złącz/Edycja wierzchołków/wyjdź]:");
        const Reply option = co_await ask(Prompt::choice(text, options));
        if (option.isKeyword(QStringLiteral("Close")) || option.isKeyword(QStringLiteral("Open"))) {
            const bool close = option.isKeyword(QStringLiteral("Close"));
            d.modify(h, [close](Entity& p) { p.data<PolylineData>().closed = close; });
        } else if (option.isKeyword(QStringLiteral("Join"))) {
            ObjectSelection selection(d);
            while (selection.take(co_await ask(selection.prompt()))) {
            }
            std::vector<Handle> pending = selection.handles();
            // The polyline may be in its own selection and must not be joined to itself.
            std::erase(pending, h);
            int joined = 0;
            // Repeats until a whole pass joins nothing, because each join moves an end. If the
            // polyline ends at x = 1 and the pieces run 2 to 3 and 1 to 2, the first pass can only
            // take the second piece, and the next pass takes the other. A closed polyline has no
            // end to join to, so the loop is skipped.
            for (bool progress = true; progress && !closed;) {
                progress = false;
                for (auto it = pending.begin(); it != pending.end(); ++it) {
                    const Entity* piece = d.entity(*it);
                    if (!piece) {
                        continue;
                    }
                    bool done = false;
                    const auto vertices = verticesOf(*piece);
                    d.modify(h, [&](Entity& p) {
                        // Bulges are dropped when the target is a 3D polyline, which has no arc
                        // segments.
                        done = joinPiece(p.data<PolylineData>(), vertices,
                                         p.kind() != EntityKind::Polyline3d);
                    });
                    if (done) {
                        d.erase(*it);
                        pending.erase(it);
                        ++joined;
                        progress = true;
                        // Erasing has made the iterator invalid, so the search starts again from
                        // the first pending piece.
                        break;
                    }
                }
            }
            c.message(QStringLiteral("Dodano do polilinii: %1").arg(joined));
        } else if (option.isKeyword(QStringLiteral("Edit"))) {
            int current = 0;
            while (true) {
                const Entity* p = d.entity(h);
                const auto& vertices = p->data<PolylineData>().vertices;
                const int count = static_cast<int>(vertices.size());
                const Point3 marked = vertices[std::min(current, count - 1)].point;
                const Reply v = co_await ask(Prompt::choice(
                    QStringLiteral("Podaj opcję edycji wierzchołka "
                                   "[Następny/Poprzedni/Wstaw/Przesuń/wyjdź] <N>:"),
                    keywords(Keyword{QStringLiteral("Next"), QStringLiteral("Następny")},
                             Keyword{QStringLiteral("Previous"), QStringLiteral("Poprzedni")},
                             Keyword{QStringLiteral("Insert"), QStringLiteral("Wstaw")},
                             Keyword{QStringLiteral("Move"), QStringLiteral("pRzesuń")},
                             exitKeyword)));
                if (v.is(Reply::Type::Enter) || v.isKeyword(QStringLiteral("Next"))) {
                    // Next and Previous stop at the ends and do not wrap around.
                    current = std::min(current + 1, count - 1);
                } else if (v.isKeyword(QStringLiteral("Previous"))) {
                    current = std::max(current - 1, 0);
                } else if (v.isKeyword(QStringLiteral("Insert")) ||
                           v.isKeyword(QStringLiteral("Move"))) {
                    const bool insert = v.isKeyword(QStringLiteral("Insert"));
                    const QString text =
                        insert ? QStringLiteral("Określ położenie nowego wierzchołka:")
                               : QStringLiteral("Określ nowe położenie zaznaczonego wierzchołka:");
                    const Reply at = co_await ask(Prompt::point(text, {}, marked));
                    if (!at.is(Reply::Type::Point)) {
                        continue;
                    }
                    const int index = current;
                    d.modify(h, [&at, index, insert](Entity& e) {
                        auto& list = e.data<PolylineData>().vertices;
                        if (insert) {
                            // The new vertex goes after the marked one and becomes the marked one
                            // itself: with vertex 0 marked it lands at index 1, and current moves
                            // to 1. Repeated inserts thus follow one another in the order given.
                            list.insert(list.begin() + index + 1, PolylineVertex{at.point});
                        } else {
                            // Only the point changes; the bulge stays, so an arc segment keeps its
                            // angle and takes a new size.
                            list[index].point = at.point;
                        }
                    });
                    if (insert) {
                        ++current;
                    }
                } else {
                    // Leaves vertex editing only; the main options are offered again.
                    break;
                }
            }
        } else {
            co_return;
        }
    }
}

} // namespace cadhost
