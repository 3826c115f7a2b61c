/*
 * Presents the host to automation clients as a tree of objects: the application leads to the
 * drawing, and the drawing to its graphics, blocks, properties and view. These objects keep a link
 * instead of the host and resolve it when they need it, so one that outlives the host raises an
 * error there. New graphics pass through GraphicsObject::added, which stores the entity and
 * answers with its vertices. Graphics and vertices are plain copies of points without a link, so
 * they stay readable and do not follow later changes.
 */
#include "cadhost/turbocad/turbocadobjects.h"

#include "cadhost/acad/acadvalues.h"
#include "cadhost/drawing/drawing.h"

#include <cmath>
#include <numbers>

namespace cadhost::turbocad {

using platform::AutoArgs;
using platform::AutoValue;

namespace turbocadobjects {

// Reads x, y and z from three successive arguments; a line, for example, takes its start from 0 to
// 2 and its end from 3 to 5.
Point3 pointAt(const AutoArgs& a, std::size_t first)
{
    return {argument(a, first).toDouble(), argument(a, first + 1).toDouble(),
            argument(a, first + 2).toDouble()};
}

AutoValue graphic(std::vector<Point3> vertices)
{
    return AutoValue(std::make_shared<GraphicObject>(std::move(vertices)));
}

// The spaces, anonymous blocks and references are not the drawing's blocks.
bool isNamedBlock(const Block& block)
{
    return !block.isLayout() && !(block.flags & 1) && !block.isXref();
}

} // namespace turbocadobjects

ApplicationObject::ApplicationObject(TurboCadLink link)
    : AutoObject(QStringLiteral("Application"))
    , m_link(std::move(link))
{
    addProperty(QStringLiteral("Version"),
                [this] { return AutoValue(programOf(m_link).identity().version); });
    addProperty(QStringLiteral("ActiveDrawing"), [this] {
        // Called only for its check: it raises an error if the host has ended, before a drawing
        // object is handed out.
        programOf(m_link);
        return AutoValue(std::make_shared<DrawingObject>(m_link));
    });
}

DrawingObject::DrawingObject(TurboCadLink link)
    : AutoObject(QStringLiteral("Drawing"))
    , m_link(std::move(link))
{
    // These four getters pass the link on unchecked, so after the host has ended the error comes
    // from the first call on the returned object that needs the host.
    addProperty(QStringLiteral("Graphics"),
                [this] { return AutoValue(std::make_shared<GraphicsObject>(m_link)); });
    addProperty(QStringLiteral("Blocks"),
                [this] { return AutoValue(std::make_shared<BlocksObject>(m_link)); });
    addProperty(QStringLiteral("Properties"),
                [this] { return AutoValue(std::make_shared<PropertiesObject>(m_link)); });
    addProperty(QStringLiteral("ActiveView"),
                [this] { return AutoValue(std::make_shared<ViewObject>(m_link)); });
    addMethod(QStringLiteral("PickInteractive"), [this](AutoArgs& a) {
        const int mode = argument(a, 0).toInt();
        // The number is checked before the cast, so pickInteractive only ever sees a known mode.
        if (mode != int(PickMode::Graphic) && mode != int(PickMode::Rectangle))
            raiseBadArgument(QStringLiteral("Nieznany rodzaj wskazania: %1").arg(mode));
        // The mode may be followed by at most six switches.
        if (a.size() > 7)
            raiseBadArgument(QStringLiteral("Za dużo argumentów PickInteractive"));
        // The converted values are dropped and have no influence on the pick.
        for (std::size_t i = 1; i < a.size(); ++i)
            a[i].toBool(); // the switches are flags
        const auto picked = programOf(m_link).pickInteractive(PickMode(mode));
        // A cancelled or missed pick gives an empty value. The vertices here are in view
        // coordinates, unlike those of a graphic returned by the Add methods, and ViewToWorld
        // converts them.
        return picked ? turbocadobjects::graphic(*picked) : AutoValue();
    });
}

GraphicsObject::GraphicsObject(TurboCadLink link)
    : AutoObject(QStringLiteral("Graphics"))
    , m_link(std::move(link))
{
    using turbocadobjects::pointAt;
    addMethod(QStringLiteral("AddLineSingle"),
              [this](AutoArgs& a) { return added(Entity::line(pointAt(a, 0), pointAt(a, 3))); });
    addMethod(QStringLiteral("AddLineRectangle"), [this](AutoArgs& a) {
        // Opposite corners (0,0,1) and (4,3,9) give (0,0), (4,0), (4,3), (0,3), all at depth 1.
        const Point3 p = pointAt(a, 0);
        const Point3 q = pointAt(a, 3);
        // the rectangle lies in the plane of its first corner
        return added(Entity::polyline(
            EntityKind::LwPolyline, {p, {q.x, p.y, p.z}, {q.x, q.y, p.z}, {p.x, q.y, p.z}}, true));
    });
    addMethod(QStringLiteral("AddDot"),
              [this](AutoArgs& a) { return added(Entity::point(pointAt(a, 0))); });
    addMethod(QStringLiteral("AddEllipseRotatedEllipse"), [this](AutoArgs& a) {
        const Point3 centre = pointAt(a, 0);
        // The axis ends arrive as points; subtracting the centre turns them into axis vectors.
        const Point3 first = pointAt(a, 3) - centre;
        const Point3 second = pointAt(a, 6) - centre;
        // Must precede the ratio, which divides by the length of one of the axes.
        if (first.length() <= 0.0 || second.length() <= 0.0)
            raiseBadArgument(QStringLiteral("Oś elipsy ma długość zero"));
        Entity ellipse(EntityKind::Ellipse);
        auto& e = ellipse.data<EllipseData>();
        e.centre = centre;
        // The longer axis becomes the major one, so the ratio stays in the range above 0 up to 1.
        // Axes of length 2 and 5 make the second major with ratio 0.4; equal lengths keep the
        // first. Of the shorter axis only the length is kept, and TurboCadHost::vertices draws it
        // perpendicular to the major.
        const bool firstIsMajor = first.length() >= second.length();
        e.majorAxis = firstIsMajor ? first : second;
        e.ratio =
            firstIsMajor ? second.length() / first.length() : first.length() / second.length();
        return added(ellipse);
    });
    // AddText(text, x, y, z, height, rotation[, style, font, flags]): the rotation in degrees,
    // turned clockwise.
    addMethod(QStringLiteral("AddText"), [this](AutoArgs& a) {
        if (a.size() > 9)
            raiseBadArgument(QStringLiteral("Za dużo argumentów AddText"));
        const QString text = argument(a, 0).toText();
        const Point3 at = pointAt(a, 1);
        const double height = argument(a, 4).toDouble();
        const double degrees = optionalArgument(a, 5, AutoValue(0.0)).toDouble();
        // Written as a negated comparison so that NaN is refused too; a test for height <= 0 would
        // let it through.
        if (!(height > 0.0))
            raiseBadArgument(QStringLiteral("Wysokość tekstu musi być większa od zera"));
        // The change runs after the drawing's current properties are applied. Those include a text
        // height, which would otherwise replace the one asked for. Capturing by reference works
        // because added calls the function before it returns.
        return added(Entity::text(text, at, height), [&](Entity& entity) {
            auto& t = entity.data<TextData>();
            t.height = height;
            // The sign turns clockwise into counter-clockwise and the factor turns degrees into
            // radians: 90 becomes -pi/2.
            t.rotation = -degrees * std::numbers::pi / 180.0;
        });
    });
    addMethod(QStringLiteral("AddBlockInsertion"), [this](AutoArgs& a) {
        TurboCadHost& host = programOf(m_link);
        const auto block = argument(a, 0).toObjectOf<BlockObject>();
        // Both tests are needed: another host's drawing may have a block of the same name, and a
        // block object keeps only a name, which may no longer exist in this drawing.
        if (!block->belongsTo(host) || !host.drawing().block(block->name()))
            raiseBadArgument(QStringLiteral("Blok nie należy do tego rysunku"));
        Entity insert =
            Entity::insert(block->name(), pointAt(a, 1), 1.0, argument(a, 7).toDouble());
        auto& data = insert.data<InsertData>();
        // The three factors are set one by one, so an insertion can be stretched differently along
        // each axis.
        data.scaleX = argument(a, 4).toDouble();
        data.scaleY = argument(a, 5).toDouble();
        data.scaleZ = argument(a, 6).toDouble();
        return added(insert);
    });
}

// Stores a new entity and returns its graphic. The order matters: current properties first, then
// the caller's change, which may override them, then the drawing. The entity has been moved away
// by then, so the vertices are read from the stored one through its handle.
AutoValue GraphicsObject::added(Entity entity, const std::function<void(Entity&)>& change)
{
    TurboCadHost& host = programOf(m_link);
    entity = host.withCurrentProperties(std::move(entity));
    if (change)
        change(entity);
    const Handle handle = host.drawing().add(std::move(entity));
    return turbocadobjects::graphic(TurboCadHost::vertices(*host.drawing().entity(handle)));
}

GraphicObject::GraphicObject(std::vector<Point3> vertices)
    : AutoObject(QStringLiteral("Graphic"))
{
    // The closure owns the points, and each read of Vertices builds a new collection from them.
    addProperty(QStringLiteral("Vertices"), [vertices = std::move(vertices)] {
        return AutoValue(std::make_shared<VerticesObject>(vertices));
    });
}

VerticesObject::VerticesObject(std::vector<Point3> vertices)
    : AutoCollection(QStringLiteral("Vertices"), 0)
    , m_vertices(std::move(vertices))
{
}

AutoValue VerticesObject::itemAt(int index) const
{
    // The index counts from zero; at() throws for one out of range instead of reading past the
    // end.
    const Point3 p = m_vertices.at(static_cast<std::size_t>(index));
    class Vertex : public platform::AutoObject
    {
    public:
        explicit Vertex(Point3 p)
            : AutoObject(QStringLiteral("Vertex"))
        {
            // Each getter copies the point, so a vertex stays valid after its collection is gone.
            addProperty(QStringLiteral("X"), [p] { return AutoValue(p.x); });
            addProperty(QStringLiteral("Y"), [p] { return AutoValue(p.y); });
            addProperty(QStringLiteral("Z"), [p] { return AutoValue(p.z); });
        }
    };
    return AutoValue(std::make_shared<Vertex>(p));
}

BlocksObject::BlocksObject(TurboCadLink link)
    : AutoCollection(QStringLiteral("Blocks"), 0)
    , m_link(std::move(link))
{
}

// Builds the filtered list anew on each call, so it follows the drawing. Positions count named
// blocks only: with a layout, then A and B, item 0 is A. Adding or removing a block can shift the
// positions between two calls.
std::vector<QString> BlocksObject::names() const
{
    const Drawing& drawing = programOf(m_link).drawing();
    std::vector<QString> named;
    for (int i = 0; i < drawing.blockCount(); ++i) {
        if (turbocadobjects::isNamedBlock(drawing.blockAt(i)))
            named.push_back(drawing.blockAt(i).name);
    }
    return named;
}

int BlocksObject::count() const
{
    // Counted through the same filter as itemAt, so the two agree as long as the blocks do not
    // change.
    return static_cast<int>(names().size());
}

AutoValue BlocksObject::itemAt(int index) const
{
    return AutoValue(
        std::make_shared<BlockObject>(m_link, names().at(static_cast<std::size_t>(index))));
}

BlockObject::BlockObject(TurboCadLink link, const QString& name)
    : AutoObject(QStringLiteral("Block"))
    , m_link(std::move(link))
    , m_name(name)
{
    addProperty(QStringLiteral("Name"), [this] {
        // The name is stored here, so this call serves only to raise the error once the host has
        // ended.
        programOf(m_link);
        return AutoValue(m_name);
    });
}

bool BlockObject::belongsTo(const TurboCadHost& host) const
{
    // Gives false for a host that has ended instead of raising an error, unlike access through
    // programOf.
    return m_link.leadsTo(host);
}

PropertiesObject::PropertiesObject(TurboCadLink link)
    : AutoObject(QStringLiteral("Properties"))
{
    addMethod(QStringLiteral("Item"), [link](AutoArgs& a) {
        const AutoValue key = argument(a, 0);
        // The type is tested first, so a key that is not a number is refused without being
        // converted. The only property offered is 283, the default text height.
        if (!key.isNumber() || key.toInt() != 283)
            raiseBadArgument(QStringLiteral("Rysunek nie ma właściwości %1").arg(key.describe()));
        class Property : public platform::AutoObject
        {
        public:
            explicit Property(TurboCadLink link)
                : AutoObject(QStringLiteral("Property"))
            {
                // Reads the height from the drawing at each access, so a property object kept by
                // the client shows later changes.
                addProperty(QStringLiteral("Value"),
                            [link] { return AutoValue(programOf(link).defaultTextHeight()); });
            }
        };
        programOf(link);
        return AutoValue(std::make_shared<Property>(link));
    });
}

ViewObject::ViewObject(TurboCadLink link)
    : AutoObject(QStringLiteral("View"))
{
    addMethod(QStringLiteral("ViewToWorld"), [link](AutoArgs& a) {
        // Arguments 0 to 2 hold the view point. The world point is written back into arguments 3
        // to 5, and the method's own result is empty.
        const Point3 world = programOf(link).viewToWorld(turbocadobjects::pointAt(a, 0));
        setArgument(a, 3, AutoValue(world.x));
        setArgument(a, 4, AutoValue(world.y));
        setArgument(a, 5, AutoValue(world.z));
        return AutoValue();
    });
}

} // namespace cadhost::turbocad
