/*
 * Exposes one drawing entity to automation programs as a set of named properties and methods. The
 * constructor registers them by entity kind, as lambdas bound to this object: the common ones
 * first, then those for polylines, other geometry and text. Entity data is not cached here, so a
 * read goes through entity(), which looks the handle up again and raises once the entity is
 * erased. A write converts its value, checks it where a range applies, and passes an edit to
 * change(), which runs it through the drawing's modify. An attribute is reached and edited inside
 * the block reference that owns it.
 */
#include "cadhost/acad/acadentity.h"

#include "cadhost/acad/acaddocument.h"
#include "cadhost/acad/acadvalues.h"
#include "cadhost/acad/entityoffset.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadhost {

using platform::AutoArgs;
using platform::AutoArray;
using platform::AutoValue;

namespace {

// Ties a kind to the two names a program can see: typeName becomes the type name of the automation
// object, objectName is what ObjectName and EntityName return.
struct KindNames
{
    EntityKind kind;
    const char* typeName;
    const char* objectName;
};

// Searched from the top by namesOf. A kind without a row here would be reported as a line, so a
// new EntityKind that reaches AcadEntity needs its own row. The first row doubles as the fallback
// and has to stay first.
constexpr KindNames kindNames[] = {
    {EntityKind::Line, "Line", "AcDbLine"},
    {EntityKind::LwPolyline, "LWPolyline", "AcDbPolyline"},
    {EntityKind::Polyline2d, "Polyline", "AcDb2dPolyline"},
    {EntityKind::Polyline3d, "3DPolyline", "AcDb3dPolyline"},
    {EntityKind::MLine, "MLine", "AcDbMline"},
    {EntityKind::Point, "Point", "AcDbPoint"},
    {EntityKind::Circle, "Circle", "AcDbCircle"},
    {EntityKind::Arc, "Arc", "AcDbArc"},
    {EntityKind::Ellipse, "Ellipse", "AcDbEllipse"},
    {EntityKind::Spline, "Spline", "AcDbSpline"},
    {EntityKind::Text, "Text", "AcDbText"},
    {EntityKind::MText, "MText", "AcDbMText"},
    {EntityKind::Insert, "BlockReference", "AcDbBlockReference"},
    {EntityKind::Attribute, "Attribute", "AcDbAttribute"},
    {EntityKind::AttributeDefinition, "AttributeDefinition", "AcDbAttributeDefinition"},
    {EntityKind::Hatch, "Hatch", "AcDbHatch"},
    {EntityKind::Solid, "Solid", "AcDbSolid"},
};

const KindNames& namesOf(EntityKind kind)
{
    for (const KindNames& n : kindNames) {
        if (n.kind == kind) {
            return n;
        }
    }
    // A kind that is not in the table gets the names of the first row, "Line" and "AcDbLine"; no
    // error is raised.
    return kindNames[0];
}

// Text alignment as automation numbers it: 0..5 on the base line (left, centre, right,
// aligned, middle, fit), then top, middle and bottom rows of left, centre and right.
int alignmentOf(const TextData& t)
{
    // On the base line the horizontal value, 0 to 5, is already the automation number.
    if (t.vertical == 0) {
        return t.horizontal;
    }
    // Vertical 3 is the top row and starts at 6, 2 is the middle row from 9, and any other
    // non-zero value counts as the bottom row from 12.
    const int row = t.vertical == 3 ? 6 : t.vertical == 2 ? 9 : 12;
    // Vertical 2 with horizontal 1 gives 9 + 1 = 10. The rows have three columns, so a horizontal
    // value of 3 to 5 is taken as 2; without the clamp it would run into the next row.
    return row + std::clamp(t.horizontal, 0, 2);
}

// The inverse of alignmentOf: splits one number from 0 to 14 into the horizontal and vertical
// fields. The range check comes before the first write, so a refused number leaves the text data
// untouched. The alignment properties call this from inside their edits, and Alignment relies on
// this check alone for its range.
void setAlignment(TextData& t, int alignment)
{
    if (alignment < 0 || alignment > 14) {
        raiseBadArgument(QStringLiteral("Nieprawidłowe wyrównanie tekstu %1").arg(alignment));
    }
    // Has to be read before the fields are overwritten below, since the alignment point is filled
    // in only when the text leaves plain left alignment.
    const bool wasLeft = t.horizontal == 0 && t.vertical == 0;
    if (alignment <= 5) {
        t.horizontal = alignment;
        t.vertical = 0;
    } else {
        // For 10 this gives (10 - 6) % 3 = 1, the centre column, and the next line gives vertical
        // 2, the middle row; alignmentOf turns that pair back into 10.
        t.horizontal = (alignment - 6) % 3;
        t.vertical = alignment < 9 ? 3 : alignment < 12 ? 2 : 1;
    }
    // A change from one non-left alignment to another keeps the alignment point already set.
    // Choosing left again also leaves it alone.
    if (wasLeft && (t.horizontal != 0 || t.vertical != 0)) {
        t.alignmentPoint = t.position; // the text stays where it was
    }
}

// Reads a transformation matrix given either as 16 numbers in a row or as four rows of four. Both
// forms end up row by row, so the number in row 1, column 3 lands at index 1 * 4 + 3 = 7. Any
// other shape raises.
std::array<double, 16> matrixOf(const AutoValue& value)
{
    std::array<double, 16> m{};
    const AutoArray& outer = value.toArray();
    // Tested first because an outer size of 16 can only be the flat form; the nested form has an
    // outer size of 4.
    if (outer.size() == 16) {
        for (int i = 0; i < 16; ++i) {
            m[i] = outer[i].toDouble();
        }
        return m;
    }
    if (outer.size() != 4) {
        raiseBadArgument(QStringLiteral("Macierz przekształcenia musi mieć 4 × 4 liczby"));
    }
    for (int row = 0; row < 4; ++row) {
        const AutoArray& r = outer[row].toArray();
        // Each row is measured on its own, as the outer size says nothing about the inner ones and
        // the loop below reads four numbers without a further check.
        if (r.size() != 4) {
            raiseBadArgument(QStringLiteral("Macierz przekształcenia musi mieć 4 × 4 liczby"));
        }
        for (int column = 0; column < 4; ++column) {
            m[row * 4 + column] = r[column].toDouble();
        }
    }
    return m;
}

// Turns the ellipse parameter, which the entity stores, into the angle seen from the centre
// against the major axis, which programs read. The minor direction is shortened by the ratio: with
// ratio 0.5 and parameter pi/4 the result is atan2(0.354, 0.707), about 0.464. The two agree at
// ratio 1 and on the axes.
double ellipseAngle(const EllipseData& e, double parameter)
{
    return normalizedAngle(std::atan2(e.ratio * std::sin(parameter), std::cos(parameter)));
}

double ellipseParameter(const EllipseData& e, double angle)
{
    return normalizedAngle(std::atan2(std::sin(angle) / e.ratio, std::cos(angle)));
}

// Copies out the positions alone, in vertex order; bulges and the other vertex fields are left
// behind. The copy is what the Coordinates property turns into a number array.
std::vector<Point3> vertexPoints(const PolylineData& p)
{
    std::vector<Point3> points;
    for (const PolylineVertex& v : p.vertices) {
        points.push_back(v.point);
    }
    return points;
}

// New vertex positions: bulges, widths and vertex handles stay with the index.
void setVertexPoints(PolylineData& p, const std::vector<Point3>& points, bool planar)
{
    // Checked before the resize, so a list that is too short does not cost the polyline its
    // existing vertices.
    if (points.size() < 2) {
        raiseBadArgument(QStringLiteral("Polilinia musi mieć co najmniej dwa wierzchołki"));
    }
    // Resizing in place, not rebuilding, is what keeps the other fields with their index. Going
    // from 5 points to 3 drops the last two vertices with all they hold; going from 3 to 5 adds
    // two with default fields.
    p.vertices.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        p.vertices[i].point = points[i];
        // A planar polyline has one height for all its vertices, so the z of the given point is
        // replaced: with elevation 5, a point (1, 2, 0) is stored as (1, 2, 5).
        if (planar) {
            p.vertices[i].point.z = p.elevation;
        }
    }
}

} // namespace

QString AcadEntity::typeNameOf(EntityKind kind)
{
    return QString::fromLatin1(namesOf(kind).typeName);
}

QString AcadEntity::objectNameOf(EntityKind kind)
{
    return QString::fromLatin1(namesOf(kind).objectName);
}

// The base class is built before the members, so the type name comes from the kind argument and
// not from m_kind. A non-zero owner marks an attribute and names the block reference that holds
// it. The registered lambdas keep a plain pointer to this object, so it has to stay at its address
// for as long as they can be called.
AcadEntity::AcadEntity(std::shared_ptr<AcadDocument> document, Handle handle, EntityKind kind,
                       Handle owner)
    : AutoObject(typeNameOf(kind))
    , m_document(document)
    , m_handle(handle)
    , m_owner(owner)
    , m_kind(kind)
{
    addCommon();
    addPolyline();
    addGeometry();
    addText();
}

// Locked anew for each use, so an object that a program still holds raises after its document has
// gone.
std::shared_ptr<AcadDocument> AcadEntity::document() const
{
    return lockDocument(m_document);
}

// Raises when the document object is gone, and also when the document finds its drawing closed.
// The document only points at the drawing, so the returned reference does not depend on the
// temporary lock taken here.
Drawing& AcadEntity::drawing() const
{
    return document()->drawing();
}

// Finds the entity by handle on each call. The result refers to data inside the drawing, so use it
// at once and do not keep it across a change: deleting an attribute, for one, shifts those stored
// after it.
const Entity& AcadEntity::entity() const
{
    Drawing& d = drawing();
    if (m_owner) {
        // An attribute is not a drawing entity of its own. The drawing answers with the block
        // reference and the attribute's position in it, and both the kind and the position are
        // checked before the list is indexed.
        const EntityRef ref = d.locate(m_handle);
        if (ref && ref.sub >= 0 && ref.entity->kind() == EntityKind::Insert &&
            ref.sub < static_cast<int>(ref.entity->data<InsertData>().attributes.size())) {
            return ref.entity->data<InsertData>().attributes[ref.sub];
        }
    } else if (const Entity* e = d.entity(m_handle)) {
        return *e;
    }
    // Reached when the handle no longer leads to an entity, or an attribute is no longer found in
    // its block reference. The function relies on raiseFailed never returning, since there is no
    // value to give back.
    raiseFailed(QStringLiteral("Obiekt %1 został usunięty").arg(handleText(m_handle)));
}

// The way by which the property setters alter the drawing. Callers pass lambdas that refer to
// their own local variables, so the edit has to run before this returns and must not be stored for
// later.
void AcadEntity::change(const std::function<void(Entity&)>& edit)
{
    entity(); // raises when erased
    if (!m_owner) {
        drawing().modify(m_handle, edit);
        return;
    }
    const Handle handle = m_handle;
    // For an attribute the modified entity is the whole block reference, and the edit is applied
    // to the one attribute whose handle matches. The handle is looked for again inside the edit,
    // so no position has to be carried over from entity().
    drawing().modify(m_owner, [&edit, handle](Entity& insert) {
        for (Entity& attribute : insert.data<InsertData>().attributes) {
            if (attribute.handle == handle) {
                edit(attribute);
            }
        }
    });
}

// Adds new entities to the block that holds this one and returns their automation objects in the
// same order. The source entity is left in place, so a program that explodes or offsets an object
// deletes the original itself if it wants it gone.
AutoValue AcadEntity::addedBeside(std::vector<Entity> entities)
{
    Drawing& d = drawing();
    // For an attribute the block is found through the block reference, because that is the entity
    // the block contains.
    const Block* owner = d.ownerOf(m_owner ? m_owner : m_handle);
    // An empty name is passed both for model space and when no owning block is found. The name is
    // copied here, so the loop below does not depend on the block pointer while it adds entities.
    const QString block = !owner || owner == &d.modelSpace() ? QString() : owner->name;
    AutoArray objects;
    for (Entity& e : entities) {
        // Clears any handle carried over from the source; the object below is looked up by the
        // handle that add returns.
        e.handle = 0;
        objects.push_back(document()->entityObject(d.add(std::move(e), block)));
    }
    return AutoValue(std::move(objects));
}

// Registers what every kind has: general properties, deletion, transformations, Offset, Explode
// and extended data. Handle and the two name properties answer from this object's own fields and
// so still work after the entity is erased, whereas the others raise then.
void AcadEntity::addCommon()
{
    addProperty(QStringLiteral("Handle"), [this] { return AutoValue(handleText(m_handle)); });
    addProperty(QStringLiteral("ObjectName"), [this] { return AutoValue(objectNameOf(m_kind)); });
    addProperty(QStringLiteral("EntityName"), [this] { return AutoValue(objectNameOf(m_kind)); });
    addProperty(
        QStringLiteral("Layer"), [this] { return AutoValue(entity().layer); },
        [this](const AutoValue& v) {
            // The layer must already exist; a setter does not create one. The name stored is the
            // one in the layer table, not the text the program passed, and Linetype and StyleName
            // follow the same rule.
            const Layer* layer = drawing().layers().find(v.toText());
            if (!layer) {
                raiseBadArgument(QStringLiteral("Nie ma warstwy %1").arg(v.toText()));
            }
            change([name = layer->name](Entity& e) { e.layer = name; });
        });
    addProperty(
        QStringLiteral("Color"), [this] { return AutoValue(entity().color); },
        [this](const AutoValue& v) {
            const int color = v.toInt();
            // Both ends are allowed: 0 and 256 are accepted, -1 and 257 raise.
            if (color < 0 || color > 256) {
                raiseBadArgument(QStringLiteral("Nieprawidłowy kolor %1").arg(color));
            }
            change([color](Entity& e) { e.color = color; });
        });
    addProperty(
        QStringLiteral("Lineweight"), [this] { return AutoValue(entity().lineweight); },
        [this](const AutoValue& v) {
            const int weight = v.toInt();
            if (!Lineweights::isValid(weight)) {
                raiseBadArgument(QStringLiteral("Nieprawidłowa szerokość linii %1").arg(weight));
            }
            change([weight](Entity& e) { e.lineweight = weight; });
        });
    addProperty(
        QStringLiteral("Linetype"), [this] { return AutoValue(entity().linetype); },
        [this](const AutoValue& v) {
            const QString name = v.toText();
            const Linetype* linetype = drawing().linetypes().find(name);
            if (!linetype) {
                raiseBadArgument(QStringLiteral("Nie ma rodzaju linii %1").arg(name));
            }
            change([n = linetype->name](Entity& e) { e.linetype = n; });
        });
    addProperty(
        QStringLiteral("LinetypeScale"), [this] { return AutoValue(entity().linetypeScale); },
        [this](const AutoValue& v) {
            const double scale = v.toDouble();
            // Written as a negated comparison so that NaN is refused as well; scale <= 0.0 would
            // let it through. The other checks for positive values have the same form.
            if (!(scale > 0.0)) {
                raiseBadArgument(QStringLiteral("Skala rodzaju linii musi być dodatnia"));
            }
            change([scale](Entity& e) { e.linetypeScale = scale; });
        });
    // Hidden entities stay in the drawing, unseen and unpicked, and are written hidden.
    addProperty(
        QStringLiteral("Visible"), [this] { return AutoValue(entity().visible); },
        [this](const AutoValue& v) {
            const bool visible = v.toBool();
            change([visible](Entity& e) { e.visible = visible; });
        });
    addMethod(QStringLiteral("Delete"), [this](AutoArgs&) {
        // Makes a second Delete raise instead of passing silently, for attributes too, where
        // removing a missing handle from the list would simply do nothing.
        entity();
        if (!m_owner) {
            drawing().erase(m_handle);
        } else {
            const Handle handle = m_handle;
            drawing().modify(m_owner, [handle](Entity& insert) {
                // An attribute exists only in its block reference's list, so deleting it is a
                // modification of the block reference, not an erase.
                std::erase_if(insert.data<InsertData>().attributes,
                              [handle](const Entity& a) { return a.handle == handle; });
            });
        }
        return AutoValue();
    });
    // Changes nothing; it only raises if the entity is gone. Highlight does the same.
    addMethod(QStringLiteral("Update"), [this](AutoArgs&) {
        entity();
        return AutoValue();
    });
    addMethod(QStringLiteral("Highlight"), [this](AutoArgs&) {
        entity();
        return AutoValue();
    });
    // Returns the corners through the caller's two arguments, minimum first. An empty box raises
    // before either argument is written.
    addMethod(QStringLiteral("GetBoundingBox"), [this](AutoArgs& a) {
        const BoundingBox box = entityBounds(entity(), &drawing());
        if (box.isEmpty()) {
            raiseFailed(QStringLiteral("Obiekt nie ma zasięgu"));
        }
        setArgument(a, 0, pointValue(box.min()));
        setArgument(a, 1, pointValue(box.max()));
        return AutoValue();
    });
    // Shared by the four transforming methods. It is copied into each of them, because this local
    // variable is gone when they are called.
    auto transform = [this](const Transform& t) {
        change([&t](Entity& e) { transformEntity(e, t); });
        return AutoValue();
    };
    addMethod(QStringLiteral("Move"), [transform](AutoArgs& a) {
        // The displacement is the second point minus the first: from (1, 1, 0) to (4, 5, 0) moves
        // the entity by (3, 4, 0), wherever it lies.
        return transform(Transform::translation(pointOf(argument(a, 1)) - pointOf(argument(a, 0))));
    });
    addMethod(QStringLiteral("Rotate"), [transform](AutoArgs& a) {
        return transform(Transform::rotationZ(argument(a, 1).toDouble(), pointOf(argument(a, 0))));
    });
    addMethod(QStringLiteral("ScaleEntity"), [transform](AutoArgs& a) {
        const double factor = argument(a, 1).toDouble();
        if (!(factor > 0.0)) {
            raiseBadArgument(QStringLiteral("Współczynnik skali musi być dodatni"));
        }
        return transform(Transform::scaling(factor, pointOf(argument(a, 0))));
    });
    addMethod(QStringLiteral("TransformBy"), [transform](AutoArgs& a) {
        return transform(Transform::fromMatrix(matrixOf(argument(a, 0))));
    });
    addMethod(QStringLiteral("Offset"), [this](AutoArgs& a) {
        // The distance is passed on with its sign. The result may be empty, when no offset exists
        // for this entity and distance, and that raises. Otherwise the program gets an array with
        // one object.
        auto copy = offsetEntity(entity(), argument(a, 0).toDouble());
        if (!copy) {
            raiseFailed(QStringLiteral("Nie można odsunąć obiektu %1").arg(objectNameOf(m_kind)));
        }
        return addedBeside({std::move(*copy)});
    });
    addMethod(QStringLiteral("Explode"), [this](AutoArgs&) {
        // All parts are worked out before the first is added, so the entity reference is no longer
        // needed once the drawing starts to change.
        std::vector<Entity> parts = explodeEntity(entity(), drawing());
        if (parts.empty()) {
            raiseFailed(QStringLiteral("Nie można rozbić obiektu %1").arg(objectNameOf(m_kind)));
        }
        return addedBeside(std::move(parts));
    });
    addMethod(QStringLiteral("SetXData"), [this](AutoArgs& a) {
        const std::vector<XData> data = xdataOf(argument(a, 0), argument(a, 1));
        for (const XData& x : data) {
            drawing().registerApplication(x.application);
        }
        // The new data is applied to a copy and the limit is tested on the combined result, so
        // what the entity already carries counts too. If the total is too large, the entity keeps
        // its old data unchanged.
        std::vector<XData> changed = entity().xdata;
        applyXData(changed, data);
        if (xdataBytes(changed) > kXDataByteLimit) {
            raiseBadArgument(QStringLiteral("Obiekt nie pomieści więcej niż %1 bajtów danych "
                                            "rozszerzonych")
                                 .arg(kXDataByteLimit));
        }
        change([&changed](Entity& e) { e.xdata = changed; });
        return AutoValue();
    });
    addMethod(QStringLiteral("GetXData"), [this](AutoArgs& a) {
        AutoValue types;
        AutoValue values;
        // Argument 0 names the application; the type codes and the values go back through
        // arguments 1 and 2 as two separate results.
        xdataArrays(entity().xdata, argument(a, 0).toText(), &types, &values);
        setArgument(a, 1, types);
        setArgument(a, 2, values);
        return AutoValue();
    });
}

// Registers vertex access for the polyline kinds and leaves at three points: other kinds get
// nothing here, 3D polylines stop before elevation and bulges, and only the lightweight kind gets
// AddVertex. For the planar kinds each setter keeps the z of every vertex equal to the elevation.
void AcadEntity::addPolyline()
{
    if (!isPolylineKind(m_kind)) {
        return;
    }
    const bool light = m_kind == EntityKind::LwPolyline;
    // The count of numbers per vertex in Coordinates and Coordinate. A lightweight polyline with
    // three vertices gives 6 numbers, the other kinds give 9.
    const int perPoint = light ? 2 : 3;
    addProperty(
        QStringLiteral("Coordinates"),
        [this, perPoint] {
            return coordinatesValue(vertexPoints(entity().data<PolylineData>()), perPoint);
        },
        [this, perPoint](const AutoValue& v) {
            const std::vector<Point3> points = pointsOf(v, perPoint);
            change([&points, this](Entity& e) {
                // Both planar kinds take their z from the elevation. The older 2D polyline still
                // expects three numbers per point, but the third is not kept.
                setVertexPoints(e.data<PolylineData>(), points, m_kind != EntityKind::Polyline3d);
            });
        });
    addIndexedProperty(
        QStringLiteral("Coordinate"),
        [this, perPoint](const AutoArgs& a) {
            const auto& p = entity().data<PolylineData>();
            // Programs count vertices from the host's index base. With base 1, index 1 becomes 0
            // and index 0 becomes -1, which the signed type lets the next check catch.
            const qint64 i = argument(a, 0).toInt64() - document()->indexBase();
            if (i < 0 || i >= static_cast<qint64>(p.vertices.size())) {
                raiseBadArgument(
                    QStringLiteral("Nie ma wierzchołka %1").arg(argument(a, 0).toText()));
            }
            return coordinatesValue({p.vertices[i].point}, perPoint);
        },
        [this](const AutoArgs& a, const AutoValue& v) {
            const qint64 i = argument(a, 0).toInt64() - document()->indexBase();
            const Point3 point = pointOf(v);
            if (i < 0 || i >= static_cast<qint64>(entity().data<PolylineData>().vertices.size())) {
                raiseBadArgument(
                    QStringLiteral("Nie ma wierzchołka %1").arg(argument(a, 0).toText()));
            }
            // The index was checked against the current vertices just above, and the edit uses it
            // directly, so the check has to stay ahead of the change.
            change([i, point, this](Entity& e) {
                auto& p = e.data<PolylineData>();
                p.vertices[i].point = point;
                if (m_kind != EntityKind::Polyline3d) {
                    p.vertices[i].point.z = p.elevation;
                }
            });
        });
    addProperty(
        QStringLiteral("Closed"),
        [this] { return AutoValue(entity().data<PolylineData>().closed); },
        [this](const AutoValue& v) {
            const bool closed = v.toBool();
            change([closed](Entity& e) { e.data<PolylineData>().closed = closed; });
        });
    // The height of a 3D polyline belongs to each vertex, so one elevation would have no meaning,
    // and bulges are not offered for it either.
    if (m_kind == EntityKind::Polyline3d) {
        return;
    }
    addProperty(
        QStringLiteral("Elevation"),
        [this] { return AutoValue(entity().data<PolylineData>().elevation); },
        [this](const AutoValue& v) {
            const double z = v.toDouble();
            change([z](Entity& e) {
                auto& p = e.data<PolylineData>();
                p.elevation = z;
                // The elevation is held both in the polyline and in each vertex, so both are
                // written together; otherwise Elevation and the vertex points would disagree.
                for (PolylineVertex& vertex : p.vertices) {
                    vertex.point.z = z;
                }
            });
        });
    auto vertexIndex = [this](const AutoValue& v) {
        const qint64 i = v.toInt64(); // bulges count from 0 in every CAD of the family
        if (i < 0 || i >= static_cast<qint64>(entity().data<PolylineData>().vertices.size())) {
            raiseBadArgument(QStringLiteral("Nie ma wierzchołka %1").arg(v.toText()));
        }
        return static_cast<size_t>(i);
    };
    addMethod(QStringLiteral("SetBulge"), [this, vertexIndex](AutoArgs& a) {
        const size_t i = vertexIndex(argument(a, 0));
        const double bulge = argument(a, 1).toDouble();
        change([i, bulge](Entity& e) { e.data<PolylineData>().vertices[i].bulge = bulge; });
        return AutoValue();
    });
    addMethod(QStringLiteral("GetBulge"), [this, vertexIndex](AutoArgs& a) {
        return AutoValue(entity().data<PolylineData>().vertices[vertexIndex(argument(a, 0))].bulge);
    });
    if (!light) {
        return;
    }
    addMethod(QStringLiteral("AddVertex"), [this](AutoArgs& a) {
        const qint64 i = argument(a, 0).toInt64() - document()->indexBase();
        const Point3 point = pointOf(argument(a, 1));
        // Unlike the other index checks this one allows the position just past the end, which
        // appends. With base 0 and four vertices, 4 adds a fifth and 5 raises.
        if (i < 0 || i > static_cast<qint64>(entity().data<PolylineData>().vertices.size())) {
            raiseBadArgument(QStringLiteral("Nie ma wierzchołka %1").arg(argument(a, 0).toText()));
        }
        change([i, point](Entity& e) {
            auto& p = e.data<PolylineData>();
            PolylineVertex vertex{point};
            vertex.point.z = p.elevation;
            // Whole vertices move up from position i, so they take their bulges and widths with
            // them. The new vertex has only a position, at the polyline's elevation, and defaults
            // for the rest.
            p.vertices.insert(p.vertices.begin() + i, vertex);
        });
        return AutoValue();
    });
}

// Registers the properties that belong to one kind of geometry. The helpers below build a property
// from a getter and a setter on Entity, so the cases only name the field; properties added without
// a setter are read-only. A case may touch only the data type of its own kind.
void AcadEntity::addGeometry()
{
    // The getter and setter are captured by value because the property outlives this call. Inside
    // the setter, referring to them is enough, as change() runs the edit at once.
    auto pointProperty = [this](const char* name, auto get, auto set) {
        addProperty(
            QString::fromLatin1(name), [this, get] { return pointValue(get(entity())); },
            [this, set](const AutoValue& v) {
                const Point3 p = pointOf(v);
                change([&set, p](Entity& e) { set(e, p); });
            });
    };
    auto realProperty = [this](const char* name, auto get, auto set) {
        addProperty(
            QString::fromLatin1(name), [this, get] { return AutoValue(get(entity())); },
            [this, set](const AutoValue& v) {
                const double value = v.toDouble();
                change([&set, value](Entity& e) { set(e, value); });
            });
    };
    // Returns the value so that it can stand inside the assignment: for a bad value it raises
    // before the radius is written.
    auto positive = [](double v) {
        if (!(v > 0.0)) {
            raiseBadArgument(QStringLiteral("Wartość musi być dodatnia"));
        }
        return v;
    };
    switch (m_kind) {
    case EntityKind::Line:
        pointProperty(
            "StartPoint", [](const Entity& e) { return e.data<LineData>().start; },
            [](Entity& e, Point3 p) { e.data<LineData>().start = p; });
        pointProperty(
            "EndPoint", [](const Entity& e) { return e.data<LineData>().end; },
            [](Entity& e, Point3 p) { e.data<LineData>().end = p; });
        addProperty(QStringLiteral("Length"), [this] {
            const auto& l = entity().data<LineData>();
            return AutoValue(distance(l.start, l.end));
        });
        break;
    case EntityKind::MLine:
        addProperty(
            QStringLiteral("Coordinates"),
            [this] { return coordinatesValue(entity().data<MLineData>().vertices, 3); },
            [this](const AutoValue& v) {
                const std::vector<Point3> points = pointsOf(v, 3);
                change([&points](Entity& e) { e.data<MLineData>().vertices = points; });
            });
        addProperty(QStringLiteral("StyleName"),
                    [this] { return AutoValue(entity().data<MLineData>().style); });
        realProperty(
            "MLineScale", [](const Entity& e) { return e.data<MLineData>().scale; },
            [](Entity& e, double v) { e.data<MLineData>().scale = v; });
        addProperty(
            QStringLiteral("Justification"),
            [this] { return AutoValue(entity().data<MLineData>().justification); },
            [this](const AutoValue& v) {
                const int j = v.toInt();
                // Only 0, 1 and 2 are accepted.
                if (j < 0 || j > 2) {
                    raiseBadArgument(QStringLiteral("Nieprawidłowe justowanie %1").arg(j));
                }
                change([j](Entity& e) { e.data<MLineData>().justification = j; });
            });
        break;
    case EntityKind::Point:
        // A point's Coordinates is a single point, unlike the number array that polylines and
        // multilines return under the same name.
        pointProperty(
            "Coordinates", [](const Entity& e) { return e.data<PointData>().position; },
            [](Entity& e, Point3 p) { e.data<PointData>().position = p; });
        break;
    case EntityKind::Circle:
        pointProperty(
            "Center", [](const Entity& e) { return e.data<CircleData>().centre; },
            [](Entity& e, Point3 p) { e.data<CircleData>().centre = p; });
        realProperty(
            "Radius", [](const Entity& e) { return e.data<CircleData>().radius; },
            [positive](Entity& e, double v) { e.data<CircleData>().radius = positive(v); });
        break;
    case EntityKind::Arc: {
        pointProperty(
            "Center", [](const Entity& e) { return e.data<ArcData>().centre; },
            [](Entity& e, Point3 p) { e.data<ArcData>().centre = p; });
        realProperty(
            "Radius", [](const Entity& e) { return e.data<ArcData>().radius; },
            [positive](Entity& e, double v) { e.data<ArcData>().radius = positive(v); });
        realProperty(
            "StartAngle", [](const Entity& e) { return e.data<ArcData>().startAngle; },
            [](Entity& e, double v) { e.data<ArcData>().startAngle = normalizedAngle(v); });
        realProperty(
            "EndAngle", [](const Entity& e) { return e.data<ArcData>().endAngle; },
            [](Entity& e, double v) { e.data<ArcData>().endAngle = normalizedAngle(v); });
        // Works out an end of the arc at the moment it is read, so StartPoint and EndPoint follow
        // later changes of centre, radius and angles. With centre (10, 0, 0), radius 5 and angle
        // pi/2 the result is (10, 5, 0); z is that of the centre.
        auto end = [](const ArcData& a, double angle) {
            return a.centre + Point3{a.radius * std::cos(angle), a.radius * std::sin(angle), 0.0};
        };
        addProperty(QStringLiteral("StartPoint"), [this, end] {
            const auto& a = entity().data<ArcData>();
            return pointValue(end(a, a.startAngle));
        });
        addProperty(QStringLiteral("EndPoint"), [this, end] {
            const auto& a = entity().data<ArcData>();
            return pointValue(end(a, a.endAngle));
        });
        break;
    }
    case EntityKind::Ellipse:
        pointProperty(
            "Center", [](const Entity& e) { return e.data<EllipseData>().centre; },
            [](Entity& e, Point3 p) { e.data<EllipseData>().centre = p; });
        pointProperty(
            "MajorAxis", [](const Entity& e) { return e.data<EllipseData>().majorAxis; },
            [](Entity& e, Point3 p) { e.data<EllipseData>().majorAxis = p; });
        realProperty(
            "RadiusRatio", [](const Entity& e) { return e.data<EllipseData>().ratio; },
            [](Entity& e, double v) {
                // The ratio is minor to major axis, so it cannot exceed 1. Keeping it above 0 also
                // matters to ellipseParameter, which divides by it.
                if (!(v > 0.0 && v <= 1.0)) {
                    raiseBadArgument(QStringLiteral("Stosunek osi musi leżeć w (0, 1]"));
                }
                e.data<EllipseData>().ratio = v;
            });
        realProperty(
            "StartAngle",
            [](const Entity& e) {
                const auto& d = e.data<EllipseData>();
                return ellipseAngle(d, d.startParameter);
            },
            [](Entity& e, double v) {
                auto& d = e.data<EllipseData>();
                d.startParameter = ellipseParameter(d, v);
            });
        realProperty(
            "EndAngle",
            [](const Entity& e) {
                const auto& d = e.data<EllipseData>();
                return ellipseAngle(d, d.endParameter);
            },
            [](Entity& e, double v) {
                auto& d = e.data<EllipseData>();
                d.endParameter = ellipseParameter(d, v);
                // Keeps the end parameter above the start, so that the piece runs forwards across
                // zero. With ratio 1 and start 3*pi/2, an end of pi/2 is stored as 5*pi/2, and it
                // still reads back as pi/2. An end equal to the start becomes a full turn.
                if (d.endParameter <= d.startParameter) {
                    d.endParameter += 2.0 * std::numbers::pi;
                }
            });
        break;
    case EntityKind::Spline:
        addProperty(QStringLiteral("Closed"),
                    [this] { return AutoValue(entity().data<SplineData>().closed); });
        break;
    case EntityKind::Insert:
        addProperty(QStringLiteral("Name"),
                    [this] { return AutoValue(entity().data<InsertData>().block); });
        pointProperty(
            "InsertionPoint", [](const Entity& e) { return e.data<InsertData>().position; },
            [](Entity& e, Point3 p) {
                // Moves the block reference by the difference from its present position, through
                // the same function as Move. Assigning the position alone would leave the
                // attributes behind, since they hold positions of their own.
                transformEntity(e, Transform::translation(p - e.data<InsertData>().position));
            });
        realProperty(
            "XScaleFactor", [](const Entity& e) { return e.data<InsertData>().scaleX; },
            [](Entity& e, double v) { e.data<InsertData>().scaleX = v; });
        realProperty(
            "YScaleFactor", [](const Entity& e) { return e.data<InsertData>().scaleY; },
            [](Entity& e, double v) { e.data<InsertData>().scaleY = v; });
        realProperty(
            "ZScaleFactor", [](const Entity& e) { return e.data<InsertData>().scaleZ; },
            [](Entity& e, double v) { e.data<InsertData>().scaleZ = v; });
        realProperty(
            "Rotation", [](const Entity& e) { return e.data<InsertData>().rotation; },
            [](Entity& e, double v) {
                const auto& i = e.data<InsertData>();
                // Turns by the difference about the insertion point: from 0.5 to 2.0 is a rotation
                // by 1.5. The transformation is built before the entity changes, so reading the
                // old rotation and position through the reference is in order.
                transformEntity(e, Transform::rotationZ(v - i.rotation, i.position));
            });
        addProperty(QStringLiteral("HasAttributes"),
                    [this] { return AutoValue(!entity().data<InsertData>().attributes.empty()); });
        addMethod(QStringLiteral("GetAttributes"), [this](AutoArgs&) {
            AutoArray attributes;
            // The objects stand for the attributes themselves, not copies, so setting TextString
            // on one changes this block reference. Without attributes the array is empty.
            for (const Entity& a : entity().data<InsertData>().attributes) {
                attributes.push_back(document()->entityObject(a.handle));
            }
            return AutoValue(std::move(attributes));
        });
        break;
    case EntityKind::Hatch:
        addProperty(QStringLiteral("PatternName"),
                    [this] { return AutoValue(entity().data<HatchData>().pattern); });
        break;
    // The remaining kinds get no properties here. Text kinds receive theirs in addText, polylines
    // had theirs from addPolyline.
    default: break;
    }
}

// Registers text properties for two separate families: multiline text, which keeps its values in
// MTextData, and single-line text with attributes and attribute definitions, which share TextData.
// Other kinds get nothing.
void AcadEntity::addText()
{
    const bool single = m_kind == EntityKind::Text || m_kind == EntityKind::Attribute ||
                        m_kind == EntityKind::AttributeDefinition;
    if (m_kind == EntityKind::MText) {
        addProperty(
            QStringLiteral("TextString"),
            [this] { return AutoValue(entity().data<MTextData>().text); },
            [this](const AutoValue& v) {
                // The text passes through mtextOf before it is stored, and reading returns the
                // stored form.
                const QString text = mtextOf(v.toText());
                change([&text](Entity& e) { e.data<MTextData>().text = text; });
            });
        auto real = [this](const char* name, double MTextData::*field, bool mustBePositive) {
            addProperty(
                QString::fromLatin1(name),
                [this, field] { return AutoValue(entity().data<MTextData>().*field); },
                [this, field, mustBePositive](const AutoValue& v) {
                    const double value = v.toDouble();
                    // Height must be above zero, while Width may also be exactly zero; only a
                    // negative width raises.
                    if (mustBePositive ? !(value > 0.0) : value < 0.0) {
                        raiseBadArgument(QStringLiteral("Nieprawidłowa wartość %1").arg(value));
                    }
                    change([field, value](Entity& e) { e.data<MTextData>().*field = value; });
                });
        };
        real("Height", &MTextData::height, true);
        real("Width", &MTextData::width, false);
        addProperty(
            QStringLiteral("Rotation"),
            [this] { return AutoValue(entity().data<MTextData>().rotation); },
            [this](const AutoValue& v) {
                const double r = v.toDouble();
                change([r](Entity& e) { e.data<MTextData>().rotation = r; });
            });
        addProperty(
            QStringLiteral("InsertionPoint"),
            [this] { return pointValue(entity().data<MTextData>().position); },
            [this](const AutoValue& v) {
                const Point3 p = pointOf(v);
                change([p](Entity& e) { e.data<MTextData>().position = p; });
            });
        addProperty(
            QStringLiteral("AttachmentPoint"),
            [this] { return AutoValue(entity().data<MTextData>().attachment); },
            [this](const AutoValue& v) {
                const int a = v.toInt();
                if (a < 1 || a > 9) {
                    raiseBadArgument(QStringLiteral("Nieprawidłowy punkt zaczepienia %1").arg(a));
                }
                change([a](Entity& e) { e.data<MTextData>().attachment = a; });
            });
        addProperty(
            QStringLiteral("BackgroundFill"),
            [this] { return AutoValue((entity().data<MTextData>().backgroundFlags & 1) != 0); },
            [this](const AutoValue& v) {
                // Writing replaces the whole flags value with 3 or 0, while reading looks at bit 1
                // alone; 3 & 1 is not zero, so a fill switched on reads back as on.
                const bool fill = v.toBool();
                change([fill](Entity& e) { e.data<MTextData>().backgroundFlags = fill ? 3 : 0; });
            });
        addProperty(
            QStringLiteral("StyleName"),
            [this] { return AutoValue(entity().data<MTextData>().style); },
            [this](const AutoValue& v) {
                const TextStyle* style = drawing().textStyles().find(v.toText());
                if (!style) {
                    raiseBadArgument(QStringLiteral("Nie ma stylu tekstu %1").arg(v.toText()));
                }
                change([n = style->name](Entity& e) { e.data<MTextData>().style = n; });
            });
        return;
    }
    if (!single) {
        return;
    }
    // Gives the text data of any of the three single-line kinds, so one set of properties serves
    // them all. The pointer is used directly, which is why these helpers are created only after
    // other kinds have returned above.
    auto text = [](Entity& e) -> TextData& { return *e.textData(); };
    auto textOf = [this]() -> const TextData& { return *entity().textData(); };
    addProperty(
        QStringLiteral("TextString"), [textOf] { return AutoValue(textOf().text); },
        [this, text](const AutoValue& v) {
            const QString value = v.toText();
            // A line break is refused here, not converted; only multiline text may contain one.
            if (!isSingleLineText(value)) {
                raiseBadArgument(QStringLiteral("Tekst jednowierszowy nie może zawierać znaku nowego wiersza"));
            }
            change([&](Entity& e) { text(e).text = value; });
        });
    addProperty(
        QStringLiteral("InsertionPoint"), [textOf] { return pointValue(textOf().position); },
        [this, text](const AutoValue& v) {
            const Point3 p = pointOf(v);
            change([&](Entity& e) { text(e).position = p; });
        });
    // Independent of InsertionPoint: each setter writes its own field only. Set Alignment before
    // this point, because leaving plain left alignment overwrites it with the insertion point.
    addProperty(
        QStringLiteral("TextAlignmentPoint"),
        [textOf] { return pointValue(textOf().alignmentPoint); },
        [this, text](const AutoValue& v) {
            const Point3 p = pointOf(v);
            change([&](Entity& e) { text(e).alignmentPoint = p; });
        });
    auto real = [this, text, textOf](const char* name, double TextData::*field,
                                     bool mustBePositive) {
        addProperty(
            QString::fromLatin1(name), [textOf, field] { return AutoValue(textOf().*field); },
            [this, text, field, mustBePositive](const AutoValue& v) {
                const double value = v.toDouble();
                // Without the flag there is no check at all, unlike the multiline version above,
                // so Rotation and ObliqueAngle may be negative.
                if (mustBePositive && !(value > 0.0)) {
                    raiseBadArgument(QStringLiteral("Wartość musi być dodatnia"));
                }
                change([&](Entity& e) { text(e).*field = value; });
            });
    };
    real("Height", &TextData::height, true);
    real("Rotation", &TextData::rotation, false);
    real("ScaleFactor", &TextData::widthFactor, true);
    real("ObliqueAngle", &TextData::oblique, false);
    addProperty(
        QStringLiteral("Alignment"), [textOf] { return AutoValue(alignmentOf(textOf())); },
        [this, text](const AutoValue& v) {
            const int alignment = v.toInt();
            change([&](Entity& e) { setAlignment(text(e), alignment); });
        });
    addProperty(
        QStringLiteral("HorizontalAlignment"), [textOf] { return AutoValue(textOf().horizontal); },
        [this, text](const AutoValue& v) {
            const int h = v.toInt();
            if (h < 0 || h > 5) {
                raiseBadArgument(QStringLiteral("Nieprawidłowe wyrównanie poziome %1").arg(h));
            }
            change([&](Entity& e) {
                TextData& t = text(e);
                // Values 3 to 5 exist on the base line only, so choosing one gives up the vertical
                // row. Otherwise the row is kept and the column exchanged: vertical 2 with
                // horizontal 1 is number 10, and setting 2 gives 10 - 1 + 2 = 11, the middle row
                // on the right. Going through setAlignment also fills in the alignment point when
                // needed.
                setAlignment(t, t.vertical == 0 || h > 2 ? h : alignmentOf(t) - t.horizontal + h);
            });
        });
    addProperty(
        QStringLiteral("VerticalAlignment"), [textOf] { return AutoValue(textOf().vertical); },
        [this, text](const AutoValue& v) {
            const int vertical = v.toInt();
            if (vertical < 0 || vertical > 3) {
                raiseBadArgument(
                    QStringLiteral("Nieprawidłowe wyrównanie pionowe %1").arg(vertical));
            }
            change([&](Entity& e) {
                TextData& t = text(e);
                // The column is kept when the row changes: horizontal 1 with a new vertical of 3
                // gives 6 + 1 = 7. Aligned, middle and fit have no column of their own and count
                // as right.
                const int h = std::clamp(t.horizontal, 0, 2);
                setAlignment(t, vertical == 0 ? h
                                              : (vertical == 3   ? 6
                                                 : vertical == 2 ? 9
                                                                 : 12) +
                                                    h);
            });
        });
    addProperty(
        QStringLiteral("StyleName"), [textOf] { return AutoValue(textOf().style); },
        [this, text](const AutoValue& v) {
            const TextStyle* style = drawing().textStyles().find(v.toText());
            if (!style) {
                raiseBadArgument(QStringLiteral("Nie ma stylu tekstu %1").arg(v.toText()));
            }
            change([&](Entity& e) { text(e).style = style->name; });
        });
    // The text generation flags: 2 mirrored in x, 4 upside down.
    auto generationFlag = [this, text, textOf](const char* name, int bit) {
        addProperty(
            QString::fromLatin1(name), [textOf, bit] { return AutoValue((textOf().generation & bit) != 0); },
            [this, text, bit](const AutoValue& v) {
                const bool on = v.toBool();
                change([&](Entity& e) {
                    TextData& t = text(e);
                    // Only the named bit changes, so the two flags can be combined: with 2 set,
                    // switching UpsideDown on gives 6, and switching Backward off then leaves 4.
                    t.generation = on ? t.generation | bit : t.generation & ~bit;
                });
            });
    };
    generationFlag("Backward", 2);
    generationFlag("UpsideDown", 4);
    // Thickness is stored on the entity, not in its text data, and is taken without a range check.
    addProperty(
        QStringLiteral("Thickness"), [this] { return AutoValue(entity().thickness); },
        [this](const AutoValue& v) {
            const double thickness = v.toDouble();
            change([thickness](Entity& e) { e.thickness = thickness; });
        });
    // Plain text has no AttributeData, so the two properties below may exist only for attributes
    // and attribute definitions.
    if (m_kind != EntityKind::Text) {
        // Flag 1 of an attribute: it stays in the block reference, not shown.
        addProperty(
            QStringLiteral("Invisible"),
            [this] { return AutoValue((entity().data<AttributeData>().flags & 1) != 0); },
            [this](const AutoValue& v) {
                const bool invisible = v.toBool();
                change([invisible](Entity& e) {
                    int& flags = e.data<AttributeData>().flags;
                    // Changes bit 1 and keeps the others: 8 becomes 9 when switched on and 8 again
                    // when switched off. This flag is separate from the Visible property, which
                    // has its own field on the entity.
                    flags = invisible ? flags | 1 : flags & ~1;
                });
            });
        addProperty(
            QStringLiteral("TagString"),
            [this] { return AutoValue(entity().data<AttributeData>().tag); },
            [this](const AutoValue& v) {
                const QString tag = v.toText();
                change([&tag](Entity& e) { e.data<AttributeData>().tag = tag; });
            });
    }
}

} // namespace cadhost
