/*
 * Builds new elements for the program: lines, shapes, chains, ellipses, arcs, texts and cells. A
 * creation method reads its arguments, makes an Entity, gives it symbology or the active settings,
 * and wraps it through made as a detached element with the active model as its context. Chains are
 * joined from copies of their parts, so the parts themselves stay as they are. The cell methods
 * also work on the drawing at once, because an insert names a block that has to be defined there
 * first.
 */
#include "cadhost/ustn/applicationobject.h"

#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/ustn/elementobject.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/objectvalues.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/ustn/ustnhost.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadhost::ustn {

using platform::AutoArgs;
using platform::AutoValue;

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// The template's symbology, or the active settings without one.
void giveSymbology(UstnHost& host, Entity& entity, const AutoValue& templateValue)
{
    // The active settings go on first, so whatever the template does not supply keeps their
    // values.
    host.applyActiveSettings(entity);
    if (templateValue.isEmpty() || templateValue.isNull()) {
        return;
    }
    const Entity& t = elementArgument(templateValue)->entity();
    entity.copySymbologyFrom(t);
    // Text properties pass over only when both sides are texts; a line as template gives a new
    // text its symbology but not its height or justification.
    if (TextData* text = entity.textData(); text && t.textData()) {
        text->height = t.textData()->height;
        text->widthFactor = t.textData()->widthFactor;
        text->style = t.textData()->style;
        text->oblique = t.textData()->oblique;
        text->horizontal = t.textData()->horizontal;
        text->vertical = t.textData()->vertical;
    }
}

Entity conicEntity(Point3 centre, double primary, double secondary, double rotation, double start,
                   double sweep)
{
    // An empty result means that the radii were refused, and it becomes an error the program can
    // catch.
    std::optional<Entity> e = ellipseEntity(centre, primary, secondary, rotation, start, sweep);
    if (!e) {
        raiseBadArgument(QStringLiteral("Promienie elipsy muszą być większe od zera"));
    }
    return *std::move(e);
}

// One piece of a complex chain: its ends and the bulge of the way between them.
struct ChainPiece
{
    std::vector<Point3> points; // in their own order
    std::vector<double> bulges; // of the segment after each point but the last
};

// Reduces an element to points and bulges. Closed polylines and kinds without two free ends fall
// through to the error, since a chain could not go on from them.
ChainPiece chainPiece(const Entity& e)
{
    switch (e.kind()) {
    case EntityKind::Line:
        return {{e.data<LineData>().start, e.data<LineData>().end}, {0.0}};
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: {
        const auto& p = e.data<PolylineData>();
        if (p.closed) {
            break;
        }
        ChainPiece piece;
        for (const PolylineVertex& v : p.vertices) {
            piece.points.push_back(v.point);
            piece.bulges.push_back(v.bulge);
        }
        // The last vertex of an open polyline starts no segment, so its bulge is dropped and there
        // is one bulge fewer than points.
        piece.bulges.pop_back();
        return piece;
    }
    case EntityKind::Arc: {
        const auto& a = e.data<ArcData>();
        const double sweep = normalizedAngle(a.endAngle - a.startAngle);
        auto at = [&a](double angle) {
            return a.centre + Point3{a.radius * std::cos(angle), a.radius * std::sin(angle), 0.0};
        };
        // A bulge is the tangent of a quarter of the swept angle: a half circle gives tan(pi/4) =
        // 1, a quarter circle about 0.414.
        return {{at(a.startAngle), at(a.endAngle)}, {std::tan(sweep / 4.0)}};
    }
    default: break;
    }
    raiseBadArgument(QStringLiteral("Element nie może być częścią łańcucha złożonego"));
}

// The pieces end to end, each turned where its end meets the chain: one polyline with bulges.
Entity complexChain(std::vector<ChainPiece> pieces)
{
    auto meets = [](Point3 a, Point3 b) { return distance(a, b) < 1e-6; };
    // Bulges lie between points, so both lists are turned round, and each sign flips because the
    // curve bends the other way when run backwards. Points A, B, C with bulges 0.5, 0 become C, B,
    // A with 0, -0.5.
    auto reverse = [](ChainPiece& piece) {
        std::reverse(piece.points.begin(), piece.points.end());
        std::reverse(piece.bulges.begin(), piece.bulges.end());
        for (double& b : piece.bulges) {
            b = -b;
        }
    };
    // The first piece has no predecessor to be fitted to, so the second decides: if the first
    // piece's end touches neither end of it, the first is turned. Later pieces are then fitted to
    // the growing chain.
    if (pieces.size() > 1 && !meets(pieces[0].points.back(), pieces[1].points.front()) &&
        !meets(pieces[0].points.back(), pieces[1].points.back())) {
        reverse(pieces[0]);
    }
    std::vector<Point3> points = pieces[0].points;
    std::vector<double> bulges = pieces[0].bulges;
    for (size_t i = 1; i < pieces.size(); ++i) {
        ChainPiece& piece = pieces[i];
        if (!meets(points.back(), piece.points.front())) {
            reverse(piece);
        }
        // By now the piece has been tried both ways round; if it still does not touch, there is a
        // gap of 1e-6 or more and the chain is refused.
        if (!meets(points.back(), piece.points.front())) {
            raiseBadArgument(QStringLiteral("Części łańcucha złożonego nie stykają się"));
        }
        // The joint is already in the list, so the piece's first point is left out. Two pieces of
        // 2 and 3 points give 4 points and 1 + 2 = 3 bulges, which keeps one bulge for each
        // segment.
        points.insert(points.end(), piece.points.begin() + 1, piece.points.end());
        bulges.insert(bulges.end(), piece.bulges.begin(), piece.bulges.end());
    }
    Entity e = lineStringEntity(points, false);
    auto& vertices = e.data<PolylineData>().vertices;
    for (size_t i = 0; i < bulges.size() && i < vertices.size(); ++i) {
        vertices[i].bulge = bulges[i];
    }
    return e;
}

} // namespace

void ApplicationObject::addCreationMembers()
{
    // Wraps the finished entity as a detached element with the active model as context; it is not
    // added to the drawing here.
    auto made = [this](Entity entity) {
        UstnHost& h = host();
        return AutoValue(ElementObject::detached(h, h.activeModel(), std::move(entity)));
    };
    addMethod(QStringLiteral("Point3d"), [](AutoArgs& a) {
        return AutoValue::point(argument(a, 0).toDouble(), argument(a, 1).toDouble(),
                                optionalArgument(a, 2, 0.0).toDouble());
    });
    addMethod(QStringLiteral("RotationAboutZ"), [](AutoArgs& a) {
        return matrixValue(rotationMatrixAboutZ(argument(a, 0).toDouble()));
    });
    addMethod(QStringLiteral("CreateLineElement"), [this, made](AutoArgs& a) {
        Entity e = Entity::line(pointFromValue(argument(a, 1)), pointFromValue(argument(a, 2)));
        giveSymbology(host(), e, argument(a, 0));
        return made(e);
    });
    addMethod(QStringLiteral("CreateLineStringElement"), [this, made](AutoArgs& a) {
        const std::vector<Point3> points = pointsFromValue(argument(a, 1));
        if (points.size() < 2) {
            raiseBadArgument(QStringLiteral("Linia łamana potrzebuje dwóch wierzchołków"));
        }
        Entity e = lineStringEntity(points, false);
        giveSymbology(host(), e, argument(a, 0));
        return made(e);
    });
    addMethod(QStringLiteral("CreateShapeElement"), [this, made](AutoArgs& a) {
        const std::vector<Point3> points = pointsFromValue(argument(a, 1));
        if (points.size() < 3) {
            raiseBadArgument(QStringLiteral("Kształt potrzebuje trzech wierzchołków"));
        }
        Entity e = shapeEntity(points);
        giveSymbology(host(), e, argument(a, 0));
        return made(e);
    });
    addMethod(QStringLiteral("CreateComplexStringElement"), [this, made](AutoArgs& a) {
        const platform::AutoArray& parts = argument(a, 0).toArray();
        if (parts.empty()) {
            raiseBadArgument(QStringLiteral("Łańcuch złożony potrzebuje elementów"));
        }
        std::vector<ChainPiece> pieces;
        for (const AutoValue& part : parts) {
            // The entity is copied into a piece, so turning a piece later does not turn the
            // program's element.
            pieces.push_back(chainPiece(elementArgument(part)->entity()));
        }
        Entity e = complexChain(std::move(pieces));
        // There is no template argument here; the first part gives its symbology to the whole
        // chain.
        giveSymbology(host(), e, parts.front());
        return made(e);
    });
    addMethod(QStringLiteral("CreateEllipseElement"), [this, made](AutoArgs& a) {
        // Without a matrix the axes stay unrotated, as a rotation of zero is taken.
        const double rotation = angleOfRotationMatrix(
            matrixFromValue(optionalArgument(a, 4, matrixValue(rotationMatrixAboutZ(0)))));
        Entity e = conicEntity(pointFromValue(argument(a, 1)), argument(a, 2).toDouble(),
                               argument(a, 3).toDouble(), rotation, 0.0, twoPi);
        giveSymbology(host(), e, argument(a, 0));
        return made(e);
    });
    addMethod(QStringLiteral("CreateArcElement"), [this, made](AutoArgs& a) {
        const double rotation = angleOfRotationMatrix(matrixFromValue(argument(a, 4)));
        Entity e = conicEntity(pointFromValue(argument(a, 1)), argument(a, 2).toDouble(),
                               argument(a, 3).toDouble(), rotation, argument(a, 5).toDouble(),
                               argument(a, 6).toDouble());
        giveSymbology(host(), e, argument(a, 0));
        return made(e);
    });
    addMethod(QStringLiteral("CreateTextElement"), [this, made](AutoArgs& a) {
        const Point3 origin = pointFromValue(argument(a, 2));
        Entity e = Entity::text(argument(a, 1).toText(), origin, 1.0);
        giveSymbology(host(), e, argument(a, 0));
        // Rotation and position are set after giveSymbology. Both points get the origin, because a
        // text template may have brought a justification that is measured from the alignment
        // point.
        TextData& t = *e.textData();
        t.rotation = angleOfRotationMatrix(
            matrixFromValue(optionalArgument(a, 3, matrixValue(rotationMatrixAboutZ(0)))));
        t.position = origin;
        t.alignmentPoint = origin;
        return made(e);
    });
    addMethod(QStringLiteral("CreateTextNodeElement"), [this, made](AutoArgs& a) {
        // The node starts without text; AddTextLine fills it line by line.
        Entity e = Entity::mtext(QString(), pointFromValue(argument(a, 1)), 1.0);
        giveSymbology(host(), e, argument(a, 0));
        e.data<MTextData>().rotation = angleOfRotationMatrix(
            matrixFromValue(optionalArgument(a, 2, matrixValue(rotationMatrixAboutZ(0)))));
        return made(e);
    });
    auto cell = [this, made](AutoArgs& a, bool asCell) {
        UstnHost& h = host();
        const QString name = argument(a, 0).toText().trimmed();
        // The definition has to be in the drawing before the next statement, which reads the
        // block's name from it.
        if (!h.cellLibrary().provide(h.drawing(), name, asCell)) {
            raiseFailed(QStringLiteral("Nie znaleziono komórki %1").arg(name));
        }
        Entity e = Entity::insert(h.drawing().block(name)->name, pointFromValue(argument(a, 1)));
        h.applyActiveSettings(e);
        auto& insert = e.data<InsertData>(); // unrotated and true to scale: callers turn it
        insert.rotation = 0.0;
        insert.scaleX = insert.scaleY = insert.scaleZ = 1.0;
        return made(e);
    };
    addMethod(QStringLiteral("CreateCellElement"), [cell](AutoArgs& a) { return cell(a, true); });
    addMethod(QStringLiteral("CreateSharedCellElement"),
              [cell](AutoArgs& a) { return cell(a, false); });
    addMethod(QStringLiteral("CreateCellFromElements"), [this, made](AutoArgs& a) {
        UstnHost& h = host();
        Drawing& d = h.drawing();
        QString name = argument(a, 0).toText().trimmed();
        const Point3 origin = pointFromValue(argument(a, 2));
        const platform::AutoArray& parts = argument(a, 1).toArray();
        if (parts.empty()) {
            raiseBadArgument(QStringLiteral("Komórka potrzebuje elementów"));
        }
        // All parts are read before the block is added, so an argument that is no element fails
        // while the drawing is still unchanged.
        std::vector<Entity> entities;
        for (const AutoValue& part : parts) {
            entities.push_back(elementArgument(part)->entity());
        }
        int flags = 0;
        // An unnamed cell takes the first free generated name: with *U1 and *U2 present the loop
        // stops at n = 3 and the cell becomes *U3.
        if (name.isEmpty()) {
            int n = 1;
            while (d.block(QStringLiteral("*U%1").arg(n))) {
                ++n;
            }
            name = QStringLiteral("*U%1").arg(n);
            flags = 1;
        } else if (d.block(name)) {
            // A taken name is refused, as the parts would otherwise be added to a cell that is
            // already defined.
            raiseFailed(QStringLiteral("Komórka %1 już istnieje").arg(name));
        }
        d.addBlock(name, origin, flags);
        for (Entity& e : entities) {
            // The copy must not enter the block under the handle of the element it was taken from.
            e.handle = 0;
            d.add(e, name);
        }
        markCellDefinition(d, name);
        // The insertion point equals the block's base point, and the rotation and scale are reset
        // after the active settings, so the placed cell shows its parts exactly where they were
        // given.
        Entity insert = Entity::insert(name, origin);
        h.applyActiveSettings(insert);
        auto& placed = insert.data<InsertData>();
        placed.rotation = 0.0;
        placed.scaleX = placed.scaleY = placed.scaleZ = 1.0;
        return made(insert);
    });
}

} // namespace cadhost::ustn
