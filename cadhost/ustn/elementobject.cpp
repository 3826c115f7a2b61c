/*
 * Presents one drawing entity to the program as an element whose properties and methods read and
 * change it. An element in a model keeps a handle and looks its entity up at each read, while a
 * detached one carries its own copy. The first change takes a working copy through edit(); from
 * then on entity() answers from that copy, and the entity in the drawing changes only when
 * rewrite() stores it back. After putIntoModel a detached element reads from the drawing as well.
 * Types are computed from the entity at each question rather than stored.
 */
#include "cadhost/ustn/elementobject.h"

#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/ustn/designfileobject.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/filepositions.h"
#include "cadhost/ustn/modelobject.h"
#include "cadhost/ustn/objectvalues.h"
#include "cadhost/ustn/settingsobject.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/ustn/ustnhost.h"
#include "cadhost/ustn/xdataobject.h"

#include <cmath>
#include <numbers>

namespace cadhost::ustn {

using platform::AutoArgs;
using platform::AutoValue;

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// The types that IsLinear accepts. IsOpen relies on it too, so a type added here can also begin to
// report itself as open.
bool isLinearType(int type)
{
    switch (type) {
    case ElementType::Line:
    case ElementType::LineString:
    case ElementType::Shape:
    case ElementType::Curve:
    case ElementType::ComplexChain:
    case ElementType::ComplexShape:
    case ElementType::BsplineCurve:
    case ElementType::Multiline: return true;
    default: return false;
    }
}

// The type settles shapes and ellipses; multilines and splines keep their type whether closed or
// not, so their own flag is asked. Everything else counts as not closed.
bool isClosedEntity(const Entity& e, int type)
{
    if (type == ElementType::Shape || type == ElementType::ComplexShape ||
        type == ElementType::Ellipse) {
        return true;
    }
    if (e.kind() == EntityKind::MLine) {
        return e.data<MLineData>().closed;
    }
    if (e.kind() == EntityKind::Spline) {
        return e.data<SplineData>().closed;
    }
    return false;
}

// Returns a copy of the list, which callers may change without touching the entity, and raises an
// error for elements that have no vertices.
std::vector<Point3> verticesOrFail(const Entity& e)
{
    const auto vertices = elementVertices(e);
    if (!vertices) {
        raiseFailed(QStringLiteral("Element nie ma listy wierzchołków"));
    }
    return *vertices;
}

} // namespace

// No copy is given, so reads go to the drawing until the first edit().
std::shared_ptr<ElementObject>
ElementObject::inModel(UstnHost& host, std::shared_ptr<DesignModel> model, Handle handle)
{
    return std::make_shared<ElementObject>(host, std::move(model), handle, std::nullopt);
}

// The handle is cleared so that a copy of an existing entity does not pass for that entity. The
// context model still serves lookups such as levels and line styles.
std::shared_ptr<ElementObject>
ElementObject::detached(UstnHost& host, std::shared_ptr<DesignModel> context, Entity entity)
{
    entity.handle = 0;
    return std::make_shared<ElementObject>(host, std::move(context), 0, std::move(entity));
}

ElementObject::ElementObject(UstnHost& host, std::shared_ptr<DesignModel> model, Handle handle,
                             std::optional<Entity> copy)
    : AutoObject(QStringLiteral("Element"))
    , m_binding(host, model)
    , m_handle(handle)
    , m_copy(std::move(copy))
{
    addMembers();
    addSymbologyMembers();
    addGeometryMembers();
    addTextMembers();
    addXDataMembers();
}

// Finds the entity anew on each call instead of keeping a pointer, so an erased element is
// noticed. Returns null when the handle is gone or its entity lies in a block other than model
// space.
const Entity* ElementObject::liveEntity() const
{
    const Drawing& d = drawing();
    const EntityRef ref = d.locate(m_handle);
    if (!ref || ref.block != &d.modelSpace()) {
        return nullptr;
    }
    // A negative sub means the handle is the entity's own; otherwise it counts a part within
    // ref.entity, and only the attributes of an insert are accepted as elements.
    if (ref.sub < 0) {
        return ref.entity;
    }
    if (ref.entity->kind() == EntityKind::Insert) {
        const auto& attributes = ref.entity->data<InsertData>().attributes;
        if (ref.sub < static_cast<int>(attributes.size())) {
            return &attributes[static_cast<size_t>(ref.sub)];
        }
    }
    return nullptr; // a vertex or the end of a sequence is no element
}

// An attribute has a handle of its own but is located as a part of its insert, which is what a sub
// of zero or more tells.
bool ElementObject::isTag() const
{
    return isInModel() && drawing().locate(m_handle).sub >= 0;
}

// The working copy goes before the drawing, so the program reads back its own changes before it
// has rewritten them. The reference points into the copy or the drawing and must not be kept
// across changes.
const Entity& ElementObject::entity() const
{
    if (m_copy) {
        return *m_copy;
    }
    const Entity* live = liveEntity();
    if (!live) {
        raiseFailed(QStringLiteral("Element %1 nie istnieje").arg(m_handle));
    }
    return *live;
}

// Copies on the first change only; later changes gather in the same copy until rewrite() stores
// them together. If the element no longer exists, entity() raises and no copy is made.
Entity& ElementObject::edit()
{
    if (!m_copy) {
        m_copy = entity();
    }
    return *m_copy;
}

void ElementObject::putIntoModel(std::shared_ptr<DesignModel> model, Handle handle)
{
    m_binding.rebind(model);
    m_handle = handle;
    // With the copy dropped, reads come from the stored entity, which may differ from what was
    // handed over.
    m_copy.reset();
}

void ElementObject::rewrite()
{
    if (!isInModel()) {
        raiseFailed(QStringLiteral("Element nie należy do modelu"));
    }
    entity(); // fails for an element erased meanwhile
    // Without a working copy nothing has changed, and the drawing is left alone.
    if (!m_copy) {
        return;
    }
    Drawing& d = *m_binding.model()->drawing();
    const EntityRef ref = d.locate(m_handle);
    const Entity changed = *m_copy;
    if (ref.sub >= 0) {
        const int sub = ref.sub;
        // An attribute lives inside its insert, so the change goes through the owner's handle and
        // replaces only the entry at sub. The attribute's own handle is put back after the
        // assignment, as it is what this object finds it by.
        d.modify(ref.entity->handle, [&](Entity& owner) {
            Entity& attribute = owner.data<InsertData>().attributes[static_cast<size_t>(sub)];
            const Handle own = attribute.handle;
            attribute = changed;
            attribute.handle = own;
        });
    } else {
        d.modify(m_handle, [&](Entity& e) { e = changed; });
    }
    // The changes are stored now; later reads follow the drawing again, including changes made by
    // others.
    m_copy.reset();
}

void ElementObject::addMembers()
{
    // Zero for a detached element, which has no handle.
    addProperty(QStringLiteral("ID"), [this] { return AutoValue(qint64(m_handle)); });
    addProperty(QStringLiteral("FilePosition"), [this] {
        // Called only for its error when the element does not exist; the result is not used.
        entity();
        if (!isInModel()) {
            return AutoValue(qint64(-1));
        }
        const EntityRef ref = drawing().locate(m_handle);
        // For an attribute ref.entity is the insert that owns it, so a tag reports the position of
        // its cell.
        return AutoValue(FilePositions::of(drawing()).positionOf(ref.entity->handle));
    });
    addProperty(QStringLiteral("Type"),
                [this] { return AutoValue(elementType(entity(), drawing())); });
    addProperty(QStringLiteral("IsGraphical"), [] { return AutoValue(true); });
    addProperty(QStringLiteral("IsValid"), [this] {
        // Turns the error from entity() into False, so a program can ask without having to catch
        // it.
        try {
            entity();
            return AutoValue(true);
        } catch (const platform::AutomationError&) {
            return AutoValue(false);
        }
    });
    // The same four types for which SubElements yields parts; a shared cell is not among them.
    addProperty(QStringLiteral("IsComplex"), [this] {
        const int type = elementType(entity(), drawing());
        return AutoValue(type == ElementType::CellHeader || type == ElementType::TextNode ||
                         type == ElementType::ComplexChain || type == ElementType::ComplexShape);
    });
    addProperty(QStringLiteral("ModelReference"), [this] {
        return AutoValue(
            std::make_shared<ModelReferenceObject>(m_binding.host(), m_binding.model()));
    });
    // Registers a read-only property that works the type out on each read, so the answer follows
    // edits that change the type.
    auto typeTest = [this](const QString& name, std::function<bool(int)> test) {
        addProperty(name,
                    [this, test] { return AutoValue(test(elementType(entity(), drawing()))); });
    };
    typeTest(QStringLiteral("IsText"), [](int t) { return t == ElementType::Text; });
    typeTest(QStringLiteral("IsTextNode"), [](int t) { return t == ElementType::TextNode; });
    typeTest(QStringLiteral("IsCell"), [](int t) { return t == ElementType::CellHeader; });
    typeTest(QStringLiteral("IsSharedCell"), [](int t) { return t == ElementType::SharedCell; });
    typeTest(QStringLiteral("IsTag"), [](int t) { return t == ElementType::Tag; });
    typeTest(QStringLiteral("IsEllipse"), [](int t) { return t == ElementType::Ellipse; });
    typeTest(QStringLiteral("IsLinear"), isLinearType);
    addProperty(QStringLiteral("IsClosed"), [this] {
        const Entity& e = entity();
        return AutoValue(isClosedEntity(e, elementType(e, drawing())));
    });
    // Not simply the opposite of IsClosed: a text is neither open nor closed, as it is not linear.
    addProperty(QStringLiteral("IsOpen"), [this] {
        const Entity& e = entity();
        const int type = elementType(e, drawing());
        return AutoValue(isLinearType(type) && !isClosedEntity(e, type));
    });
    addProperty(QStringLiteral("IsPointCell"), [] { return AutoValue(false); });
    addMethod(QStringLiteral("Rewrite"), [this](AutoArgs&) {
        rewrite();
        return AutoValue();
    });
    addMethod(QStringLiteral("Redraw"), [this](AutoArgs&) {
        entity(); // the window follows the drawing by itself
        return AutoValue();
    });
    // Gives the parts as detached copies, so changing one does not change this element. Types
    // without parts yield an empty enumerator rather than an error.
    addMethod(QStringLiteral("SubElements"), [this](AutoArgs&) {
        platform::AutoArray parts;
        const Entity& e = entity();
        const int type = elementType(e, drawing());
        if (type == ElementType::CellHeader || type == ElementType::TextNode ||
            type == ElementType::ComplexChain || type == ElementType::ComplexShape) {
            const std::vector<Entity> components = elementComponents(e, drawing());
            const std::vector<bool> clockwise = clockwiseComponents(e, drawing(), components);
            for (size_t i = 0; i < components.size(); ++i) {
                auto part = detached(m_binding.host(), m_binding.modelOrNull(), components[i]);
                // The two lists run in parallel, so entry i tells whether the chain passes through
                // component i clockwise. The mark lets an arc report its ends and angles in the
                // chain's direction.
                part->m_runsClockwise = clockwise[i];
                parts.push_back(AutoValue(part));
            }
        }
        return AutoValue(std::make_shared<ElementEnumeratorObject>(std::move(parts)));
    });
}

void ElementObject::addSymbologyMembers()
{
    addProperty(
        QStringLiteral("Level"),
        [this] {
            return AutoValue(std::make_shared<LevelObject>(
                m_binding.host(), m_binding.modelOrNull(), entity().layer));
        },
        [this](const AutoValue& v) {
            const QString name = levelNameArgument(v);
            // The level is looked up before edit(), so an unknown name leaves the element without
            // a working copy. The name stored is the one in the layer table.
            const Layer* layer = drawing().layers().find(name);
            if (!layer) {
                raiseBadArgument(QStringLiteral("Nie ma poziomu %1").arg(name));
            }
            edit().layer = layer->name;
        });
    addProperty(
        QStringLiteral("Color"), [this] { return AutoValue(ustnColorFromEntity(entity().color)); },
        [this](const AutoValue& v) { edit().color = entityColorFromUstn(checkedColor(v.toInt())); });
    addProperty(
        QStringLiteral("LineWeight"),
        [this] { return AutoValue(ustnWeightFromLineweight(entity().lineweight)); },
        [this](const AutoValue& v) {
            edit().lineweight = lineweightFromUstnWeight(checkedWeight(v.toInt()));
        });
    addProperty(
        QStringLiteral("LineStyle"),
        [this] {
            return AutoValue(
                std::make_shared<LineStyleObject>(ustnStyleFromLinetype(entity().linetype)));
        },
        [this](const AutoValue& v) {
            // The style is translated to a linetype name, which must exist in the drawing's table
            // before it is assigned.
            const QString linetype = linetypeFromUstnStyle(lineStyleNameArgument(v));
            const Linetype* found = drawing().linetypes().find(linetype);
            if (!found) {
                raiseBadArgument(QStringLiteral("Nie ma stylu linii %1").arg(linetype));
            }
            edit().linetype = found->name;
        });
}

void ElementObject::addGeometryMembers()
{
    addProperty(QStringLiteral("Range"), [this] {
        return AutoValue(std::make_shared<RangeObject>(entityBounds(entity(), &drawing())));
    });
    addProperty(QStringLiteral("HasVertices"),
                [this] { return AutoValue(elementVertices(entity()).has_value()); });
    addProperty(
        QStringLiteral("Vertices"), [this] { return pointsValue(verticesOrFail(entity())); },
        [this](const AutoValue& v) {
            if (!setElementVertices(edit(), pointsFromValue(v))) {
                raiseBadArgument(QStringLiteral("Nieprawidłowa lista wierzchołków"));
            }
        });
    addProperty(QStringLiteral("VerticesCount"),
                [this] { return AutoValue(static_cast<int>(verticesOrFail(entity()).size())); });
    // Reads the vertices, lets the caller alter that list and then writes all of it back. An error
    // raised inside change comes before edit(), so a bad index leaves the element as it was.
    auto changeVertices = [this](const std::function<void(std::vector<Point3>&)>& change) {
        std::vector<Point3> vertices = verticesOrFail(entity());
        change(vertices);
        if (!setElementVertices(edit(), vertices)) {
            raiseBadArgument(QStringLiteral("Nieprawidłowa lista wierzchołków"));
        }
    };
    addMethod(QStringLiteral("SetVertex"), [this, changeVertices](AutoArgs& a) {
        const int index = argument(a, 0).toInt();
        const Point3 p = pointFromValue(argument(a, 1));
        changeVertices([&](std::vector<Point3>& v) {
            if (index < 0 || index >= static_cast<int>(v.size())) {
                raiseBadArgument(QStringLiteral("Nie ma wierzchołka %1").arg(index));
            }
            // When the first vertex of a closed element moves, the last entry of the list moves
            // with it, so the outline stays closed: A, B, C, A with index 0 set to P becomes P, B,
            // C, P.
            const bool closing = v.size() > 2 && index == 0 && entity().kind() != EntityKind::Line;
            v[static_cast<size_t>(index)] = p;
            if (closing && isClosedEntity(entity(), elementType(entity(), drawing()))) {
                v.back() = p;
            }
        });
        return AutoValue();
    });
    auto insert = [this, changeVertices](int index, Point3 p) {
        changeVertices([&](std::vector<Point3>& v) {
            // Indices count from zero, and the vertex count itself is allowed and means the end:
            // with 3 vertices, 0 to 3 are accepted.
            if (index < 0 || index > static_cast<int>(v.size())) {
                raiseBadArgument(QStringLiteral("Nie ma miejsca %1 na wierzchołek").arg(index));
            }
            v.insert(v.begin() + index, p);
        });
    };
    addMethod(QStringLiteral("InsertVertex"), [insert](AutoArgs& a) {
        insert(argument(a, 0).toInt(), pointFromValue(argument(a, 1)));
        return AutoValue();
    });
    // The point comes first and the index second, the other way round from InsertVertex. Without
    // an index the vertex goes to the end.
    addMethod(QStringLiteral("AddVertex"), [this, insert](AutoArgs& a) {
        // A vertex appended to an open line string goes on in place, so that a long string
        // built vertex by vertex costs as many steps as it has vertices.
        const Entity& e = entity();
        const bool string = e.kind() == EntityKind::LwPolyline ||
                            e.kind() == EntityKind::Polyline2d ||
                            e.kind() == EntityKind::Polyline3d;
        if (string && !e.data<PolylineData>().closed) {
            const auto count = static_cast<int>(e.data<PolylineData>().vertices.size());
            // Only an append takes the short way; an index further inside goes through the full
            // list below.
            if (optionalArgument(a, 1, count).toInt() == count) {
                PolylineVertex v;
                v.point = pointFromValue(argument(a, 0));
                edit().data<PolylineData>().vertices.push_back(v);
                return AutoValue();
            }
        }
        const auto count = static_cast<int>(verticesOrFail(entity()).size());
        insert(optionalArgument(a, 1, count).toInt(), pointFromValue(argument(a, 0)));
        return AutoValue();
    });
    addProperty(
        QStringLiteral("Origin"),
        [this] {
            const auto origin = elementOrigin(entity());
            if (!origin) {
                raiseFailed(QStringLiteral("Element nie ma punktu początkowego"));
            }
            return pointValue(*origin);
        },
        [this](const AutoValue& v) { moveElementOrigin(edit(), pointFromValue(v)); });
    // An arc a chain runs along clockwise, as the chain's component, from its end to its start.
    auto conicAlong = [this]() -> std::optional<Conic> {
        const auto conic = conicOf(entity());
        if (conic && m_runsClockwise) {
            return reversedConic(*conic);
        }
        return conic;
    };
    // Arcs and ellipses get their ends from the angles, other elements from the first and last
    // vertex. With start 0 and sweep pi/2 the end lies at pi/2; with a full turn it falls on the
    // start.
    auto endPoint = [this, conicAlong](bool start) {
        const Entity& e = entity();
        if (const auto conic = conicAlong()) {
            return pointValue(
                pointOnConic(*conic, start ? conic->start : conic->start + conic->sweep));
        }
        const std::vector<Point3> v = verticesOrFail(e);
        return pointValue(start ? v.front() : v.back());
    };
    addProperty(QStringLiteral("StartPoint"), [endPoint] { return endPoint(true); });
    addProperty(QStringLiteral("EndPoint"), [endPoint] { return endPoint(false); });
    // The member pointer picks the field to return. Reading through conicAlong keeps StartAngle
    // and SweepAngle in step with StartPoint and EndPoint for a reversed arc.
    auto conicValue = [conicAlong](double Conic::*field) {
        const auto conic = conicAlong();
        if (!conic) {
            raiseFailed(QStringLiteral("Element nie jest łukiem ani elipsą"));
        }
        return AutoValue((*conic).*field);
    };
    addProperty(QStringLiteral("PrimaryRadius"),
                [conicValue] { return conicValue(&Conic::primary); });
    addProperty(QStringLiteral("SecondaryRadius"),
                [conicValue] { return conicValue(&Conic::secondary); });
    addProperty(QStringLiteral("StartAngle"), [conicValue] { return conicValue(&Conic::start); });
    addProperty(QStringLiteral("SweepAngle"), [conicValue] { return conicValue(&Conic::sweep); });
    addProperty(QStringLiteral("RotationMatrix"),
                [this] { return matrixValue(rotationMatrixAboutZ(elementRotation(entity()))); });
    addProperty(QStringLiteral("Name"), [this] {
        const Entity& e = entity();
        if (e.kind() != EntityKind::Insert) {
            raiseFailed(QStringLiteral("Element nie jest komórką"));
        }
        return AutoValue(e.data<InsertData>().block);
    });
    addProperty(QStringLiteral("Scale"), [this] {
        const Entity& e = entity();
        if (e.kind() != EntityKind::Insert) {
            raiseFailed(QStringLiteral("Element nie jest komórką"));
        }
        const auto& i = e.data<InsertData>();
        return AutoValue::point(i.scaleX, i.scaleY, i.scaleZ);
    });
    // Like the rotation and scaling below, this works on the copy from edit(); in the drawing the
    // element stays where it is until Rewrite.
    addMethod(QStringLiteral("Move"), [this](AutoArgs& a) {
        transformEntity(edit(), Transform::translation(pointFromValue(argument(a, 0))));
        return AutoValue();
    });
    addMethod(QStringLiteral("RotateAboutZ"), [this](AutoArgs& a) {
        transformEntity(edit(), Transform::rotationZ(argument(a, 1).toDouble(),
                                                     pointFromValue(argument(a, 0))));
        return AutoValue();
    });
    addMethod(QStringLiteral("ScaleUniformly"), [this](AutoArgs& a) {
        const double factor = argument(a, 1).toDouble();
        // Written as a negation so that NaN is refused as well, since every comparison with it is
        // false. Negative factors pass.
        if (!(std::abs(factor) > 1e-12)) {
            raiseBadArgument(QStringLiteral("Skala musi być różna od zera"));
        }
        transformEntity(edit(), Transform::scaling(factor, pointFromValue(argument(a, 0))));
        return AutoValue();
    });
}

void ElementObject::addTextMembers()
{
    addProperty(
        QStringLiteral("Text"),
        [this] {
            const auto text = elementText(entity());
            if (!text) {
                raiseFailed(QStringLiteral("Element nie jest tekstem"));
            }
            return AutoValue(*text);
        },
        [this](const AutoValue& v) {
            Entity& e = edit();
            if (!setElementText(e, v.toText())) {
                raiseFailed(QStringLiteral("Element nie jest tekstem"));
            }
        });
    addProperty(QStringLiteral("TextStyle"), [this] {
        if (!elementText(entity())) {
            raiseFailed(QStringLiteral("Element nie jest tekstem"));
        }
        // Hands over this very element, not a copy. shared_from_this needs a shared pointer that
        // already owns the element, which holds here because the getter runs only after
        // construction.
        auto self = std::static_pointer_cast<ElementObject>(shared_from_this());
        return AutoValue(std::make_shared<TextStyleObject>(m_binding.host(), self));
    });
    addMethod(QStringLiteral("AddTextLine"), [this](AutoArgs& a) {
        Entity& e = edit();
        if (e.kind() != EntityKind::MText) {
            raiseFailed(QStringLiteral("Element nie jest węzłem tekstowym"));
        }
        QString& text = e.data<MTextData>().text;
        QString line = argument(a, 0).toText();
        // A backslash begins a format code in multiline text, so those in the line are doubled.
        // This has to happen before the paragraph break \P is put in front, or the break itself
        // would become plain text.
        line.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        // The first line gets no break; adding "a" and then "b" to an empty node gives a\Pb.
        text += (text.isEmpty() ? QString() : QStringLiteral("\\P")) + line;
        return AutoValue();
    });
}

void ElementObject::addXDataMembers()
{
    auto target = [this](bool editing) -> const Entity& { return editing ? edit() : entity(); };
    addMethod(QStringLiteral("GetXData"), [target](AutoArgs& a) {
        const XData* x = target(false).findXData(argument(a, 0).toText());
        // An application without data gives an empty list, not an error; HasXData tells the two
        // cases apart.
        return xdataValue(x ? x->items : GroupList{});
    });
    addMethod(QStringLiteral("HasXData"), [target](AutoArgs& a) {
        return AutoValue(target(false).findXData(argument(a, 0).toText()) != nullptr);
    });
    addMethod(QStringLiteral("SetXData"), [this](AutoArgs& a) {
        const QString application = argument(a, 0).toText().trimmed();
        if (application.isEmpty()) {
            raiseBadArgument(QStringLiteral("Brak nazwy aplikacji danych rozszerzonych"));
        }
        // The value is converted before anything is changed, so malformed data leaves both the
        // drawing and the element untouched.
        const GroupList items = xdataFromValue(argument(a, 1));
        if (const auto model = m_binding.modelOrNull(); model && model->drawing()) {
            // Extended data refers to a registered application name. The name is registered in the
            // drawing at once, while the data waits in the working copy for Rewrite.
            model->drawing()->registerApplication(application);
        }
        edit().setXData(application, items);
        return AutoValue();
    });
    addMethod(QStringLiteral("RemoveXData"), [this](AutoArgs& a) {
        const QString application = argument(a, 0).toText();
        // Checked before edit(), so asking to remove data that is not there makes no working copy.
        if (!entity().findXData(application)) {
            raiseFailed(QStringLiteral("Element nie ma danych aplikacji %1").arg(application));
        }
        edit().removeXData(application);
        return AutoValue();
    });
}

// Never returns null: plain values and objects of another class raise an error that describes what
// was given. The shared pointer keeps the element alive while the caller holds it.
std::shared_ptr<ElementObject> elementArgument(const AutoValue& value)
{
    auto element =
        value.isObject() ? std::dynamic_pointer_cast<ElementObject>(value.toObject()) : nullptr;
    if (!element) {
        raiseBadArgument(QStringLiteral("Oczekiwano elementu, a podano %1").arg(value.describe()));
    }
    return element;
}

} // namespace cadhost::ustn
