#pragma once

#include "cadhost/drawing/geometry.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/drawing/layerref.h"

#include <QString>

#include <numbers>
#include <variant>
#include <vector>

namespace cadhost {

// What an entity is. The kinds follow the DXF entity types; the MicroStation personality maps
// its element types onto them: line string = open polyline, shape = closed polyline, complex
// chain or shape = polyline with bulges, text node = multiline text, cell and shared cell =
// block reference, tag = attribute, point = point (a zero-length line there).
enum class EntityKind {
    Line,
    LwPolyline, // 2-D, with bulges and widths, vertices at one elevation
    Polyline2d, // old-style 2-D polyline, vertices as sub-entities
    Polyline3d, // 3-D polyline, vertices as sub-entities, no bulges
    MLine,
    Point,
    Circle,
    Arc,
    Ellipse,
    Spline,
    Text,
    MText,
    Insert,              // block reference, with its attributes
    Attribute,           // an attribute of a block reference (only inside an Insert)
    AttributeDefinition, // in block definitions
    Hatch,
    Solid,
};

QString dxfTypeName(EntityKind kind); // "LINE", "LWPOLYLINE", "POLYLINE", ...
bool isPolylineKind(EntityKind kind);

namespace Colors {
constexpr int ByBlock = 0;
constexpr int ByLayer = 256;
} // namespace Colors

namespace Lineweights {
constexpr int ByLayer = -1;
constexpr int ByBlock = -2;
constexpr int Default = -3;
bool isValid(int lineweight); // one of the standard weights in 1/100 mm or the three above
} // namespace Lineweights

// Extended data of one registered application: the groups after its 1001 group.
struct XData
{
    QString application;
    GroupList items;
};

// AutoCAD keeps at most this many bytes of extended data on one object, all applications
// together; a text item at most 255 characters.
inline constexpr int kXDataByteLimit = 16383;
inline constexpr int kXDataTextLimit = 255;
int xdataBytes(const std::vector<XData>& xdata);
// The object's data after the change: an application given without items loses its data.
void applyXData(std::vector<XData>& xdata, const std::vector<XData>& change);

struct LineData
{
    Point3 start;
    Point3 end;
};

struct PolylineVertex
{
    Point3 point;
    double bulge = 0.0; // of the segment that starts here
    double startWidth = 0.0;
    double endWidth = 0.0;
    Handle handle = 0; // own handle of a VERTEX (2-D and 3-D polylines only)
};

struct PolylineData
{
    std::vector<PolylineVertex> vertices;
    bool closed = false;
    double elevation = 0.0; // z of every vertex of a 2-D polyline
    double constantWidth = 0.0;
    Handle seqEnd = 0; // handle of the SEQEND (2-D and 3-D polylines)
};

struct MLineData
{
    QString style = QStringLiteral("Standard");
    int justification = 0; // 0 top, 1 zero (centre line), 2 bottom
    double scale = 1.0;
    bool closed = false;
    std::vector<Point3> vertices;
};

struct PointData
{
    Point3 position;
};

struct CircleData
{
    Point3 centre;
    double radius = 0.0;
};

struct ArcData
{
    Point3 centre;
    double radius = 0.0;
    double startAngle = 0.0; // radians, counter-clockwise from the x axis
    double endAngle = 0.0;
};

struct EllipseData
{
    Point3 centre;
    Point3 majorAxis{1.0, 0.0, 0.0}; // from the centre to the end of the major axis
    double ratio = 1.0;              // minor / major
    double startParameter = 0.0;
    double endParameter = 2.0 * std::numbers::pi;
    bool isFull() const;
};

struct SplineData
{
    int degree = 3;
    bool closed = false;
    std::vector<double> knots;
    std::vector<Point3> controlPoints;
    std::vector<double> weights; // empty: all 1
    std::vector<Point3> fitPoints;
};

// A single-line text, also the text part of attributes and attribute definitions.
struct TextData
{
    QString text;
    Point3 position;       // first alignment point (DXF 10)
    Point3 alignmentPoint; // second alignment point (DXF 11), used unless left/baseline
    double height = 2.5;
    double rotation = 0.0; // radians, counter-clockwise
    double widthFactor = 1.0;
    double oblique = 0.0; // radians
    QString style = QStringLiteral("Standard");
    int horizontal = 0; // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    int vertical = 0;   // 0 baseline, 1 bottom, 2 middle, 3 top
    int generation = 0; // 2 mirrored in x, 4 upside down
    // MicroStation's text background (a design file keeps it; DXF has no place for it).
    struct Background
    {
        bool on = false;
        int fillColor = 0;
        int borderColor = 0;
        double borderWidth = 0.0;
    } background;
    // The point the text hangs on: the insertion point for left/baseline, else the second.
    Point3 anchor() const;
};

struct MTextData
{
    QString text; // with the format codes ("\P" breaks a line)
    Point3 position;
    double height = 2.5;
    double width = 0.0; // reference rectangle width, 0 = no wrapping
    int attachment = 1; // 1 top left ... 9 bottom right
    double rotation = 0.0;
    QString style = QStringLiteral("Standard");
    double lineSpacing = 1.0;
    // Background mask: flags 1 fill with the colour, 2 with the drawing's background.
    int backgroundFlags = 0;
    int backgroundColor = 256;         // colour index of the fill (DXF 63)
    qint64 backgroundTrueColor = -1;   // 0xRRGGBB (DXF 421), -1 none
    double backgroundScale = 1.5;      // box around the text (DXF 45)
    qint64 backgroundTransparency = 0; // DXF 441
    QStringList lines() const;         // the plain lines without format codes
};

struct AttributeData
{
    TextData text;
    QString tag;
    QString prompt; // attribute definitions only
    int flags = 0;  // 1 invisible, 2 constant, 4 verify, 8 preset
};

class Entity;

struct InsertData
{
    QString block;
    Point3 position;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0;
    double rotation = 0.0;          // radians
    std::vector<Entity> attributes; // kind Attribute, in order
    Handle seqEnd = 0;              // handle of the SEQEND when there are attributes
    // XCLIP: the boundary the reference is shown inside, in the block's coordinates; empty
    // without one.
    std::vector<Point3> clip;
    bool clipOn = true;
};

struct HatchLoop
{
    std::vector<PolylineVertex> vertices; // a closed polyline boundary with bulges
};

struct HatchData
{
    QString pattern = QStringLiteral("SOLID");
    bool solid = true;
    double angle = 0.0; // radians
    double scale = 1.0;
    int style = 0; // 0 odd parity, 1 outermost, 2 ignore
    double elevation = 0.0;
    std::vector<HatchLoop> loops;
};

struct SolidData
{
    // In DXF order: the third and fourth corner are swapped against the outline.
    Point3 corners[4];
};

using EntityGeometry =
    std::variant<LineData, PolylineData, MLineData, PointData, CircleData, ArcData, EllipseData,
                 SplineData, TextData, MTextData, InsertData, AttributeData, HatchData, SolidData>;

// One object of a drawing: common properties, geometry by kind, extended data. A record the
// database owns; callers read it through const references and change it through
// Drawing::modify so that undo and the window follow.
class Entity
{
public:
    explicit Entity(EntityKind kind = EntityKind::Line);

    static Entity line(Point3 start, Point3 end);
    static Entity polyline(EntityKind kind, const std::vector<Point3>& points, bool closed = false);
    static Entity point(Point3 position);
    static Entity circle(Point3 centre, double radius);
    static Entity arc(Point3 centre, double radius, double startAngle, double endAngle);
    static Entity text(const QString& text, Point3 position, double height);
    static Entity mtext(const QString& text, Point3 position, double height);
    static Entity insert(const QString& block, Point3 position, double scale = 1.0,
                         double rotation = 0.0);

    EntityKind kind() const { return m_kind; }
    template <class T>
    T& data()
    {
        return std::get<T>(geometry);
    }
    template <class T>
    const T& data() const
    {
        return std::get<T>(geometry);
    }

    const XData* findXData(const QString& application) const; // case-insensitive
    void setXData(const QString& application, const GroupList& items);
    bool removeXData(const QString& application);

    // Texts, attributes and definitions hold a TextData; nullptr for other kinds.
    TextData* textData();
    const TextData* textData() const;

    // Layer, colour, weight, line type and its scale.
    void copySymbologyFrom(const Entity& other);

    Handle handle = 0;
    LayerRef layer;
    int color = Colors::ByLayer;
    int lineweight = Lineweights::ByLayer;
    QString linetype = QStringLiteral("ByLayer");
    double linetypeScale = 1.0;
    bool visible = true;
    double thickness = 0.0;
    Point3 normal{0.0, 0.0, 1.0};
    // MicroStation's properties word without its attribute-data bit: class, locked, view
    // independence, snappability and the other flags (DXF has no place for it).
    int ustnProperties = 0;
    std::vector<XData> xdata;
    EntityGeometry geometry;

private:
    EntityKind m_kind;
};

} // namespace cadhost

