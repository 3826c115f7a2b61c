/*
 * Fills the caller's three coordinate arrays with the vertices of a CAD entity, swapping X and Y
 * on the way in. The kind of CAD picks the path: MicroStation elements come from an element
 * reading, AutoCAD-family entities from their automation members by kind code, other kinds from
 * the installed model reader. That reader is also the second chance when MicroStation yields no
 * vertex or the AutoCAD family raises. The count is shared by reference along the way and says how
 * many places are valid.
 */
#include "cadbridge/entities/entityvertices.h"

#include "cadbridge/elements/elementhandles.h"

#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/entities/entitykinds.h"
#include "cadbridge/readback/ustnelementread.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Appends to arrays it does not own: the vectors and the count are references, so they must
// outlive the list, and an added vertex shows in the caller's count at once.
class VertexList
{
public:
    VertexList(std::vector<double>& x, std::vector<double>& y, std::vector<double>& z, int& count)
        : m_x(x)
        , m_y(y)
        , m_z(z)
        , m_count(count)
    {
    }

    // False when the arrays are full.
    bool add(double cadX, double cadY, double cadZ)
    {
        // With arrays of 10, add accepts 9 vertices and leaves index 9 for repeatFirst. The cast
        // comes before the subtraction so that empty arrays give -1 and are refused.
        if (m_count >= int(m_x.size()) - 1)
            return false;
        put(m_count++, cadX, cadY, cadZ);
        return true;
    }
    void addPoint(const AutoValue& point)
    {
        double x = 0.0, y = 0.0, z = 0.0;
        vkPointFromVariant(point, x, y, z);
        add(x, y, z);
    }
    void repeatFirst()
    {
        // Copies the stored values, which are already swapped; going through put would swap them
        // again.
        if (m_count > 0 && m_count < int(m_x.size())) {
            m_x[std::size_t(m_count)] = m_x[0];
            m_y[std::size_t(m_count)] = m_y[0];
            m_z[std::size_t(m_count)] = m_z[0];
            ++m_count;
        }
    }

private:
    void put(int i, double cadX, double cadY, double cadZ)
    {
        // CAD (1, 2, 3) is stored as X 2, Y 1, Z 3.
        m_x[std::size_t(i)] = cadY;
        m_y[std::size_t(i)] = cadX;
        m_z[std::size_t(i)] = cadZ;
    }

    std::vector<double>& m_x;
    std::vector<double>& m_y;
    std::vector<double>& m_z;
    int& m_count;
};

void readPolylineVertices(const AutoValue& entity, int typeCode, VertexList& vertices)
{
    const AutoValue coordinates = entity.get(QStringLiteral("Coordinates"));
    double elevation = 0.0;
    try {
        elevation = entity.get(QStringLiteral("Elevation")).toDouble();
    } catch (const AutomationError&) {
    }
    if (vkCadKind == CadKind::Icad && vkIcadPointObjects) {
        const int count = coordinates.get(QStringLiteral("count")).toInt();
        for (int i = 0; i < count; ++i) {
            double x = 0.0, y = 0.0, z = 0.0;
            vkPointFromVariant(coordinates.get(QStringLiteral("item"), {i + vkIndexBase}), x, y, z);
            if (!vertices.add(x, y, z))
                break;
        }
        return;
    }
    const platform::AutoArray& values = coordinates.toArray();
    // Kind 25 lists x, y pairs and takes its height from Elevation; the others list x, y, z.
    const int stride = typeCode == 25 ? 2 : 3;
    const int last = int(values.size()) - 1; // the array's upper bound
    // Nine values in triples: last is 8, and 8 / 3 + 1 = 3 vertices. Seven values in pairs give 4,
    // and the second condition of the loop stops after the 3 complete ones.
    const int count = last < 0 ? 0 : last / stride + 1;
    for (int i = 0; i < count && (i + 1) * stride <= int(values.size()); ++i) {
        const double x = values[std::size_t(i * stride)].toDouble();
        const double y = values[std::size_t(i * stride + 1)].toDouble();
        double z = stride == 2 ? elevation : values[std::size_t(i * stride + 2)].toDouble();
        // With an elevation of 5 the vertex (1, 2, 0) of kind 22 gets Z 5; a height other than 0
        // is kept.
        if (typeCode == 22 && z == 0.0)
            z = elevation;
        if (!vertices.add(x, y, z))
            break;
    }
}

// Z is ignored. A point that cannot be read at all keeps the zeros and so counts as the origin
// too.
bool isOrigin(const AutoValue& point)
{
    double x = 0.0, y = 0.0, z = 0.0;
    vkPointFromVariant(point, x, y, z);
    return x == 0.0 && y == 0.0;
}

// The first of the members that answers with a point (the alignment point only when it is not
// at 0,0).
void readReferencePoint(const AutoValue& entity, std::initializer_list<const char*> members,
                        VertexList& vertices)
{
    for (const char* member : members) {
        try {
            // A member that raises moves the search on to the next name.
            const AutoValue point = entity.get(QLatin1String(member));
            if (QLatin1String(member) == QLatin1String("TextAlignmentPoint") && isOrigin(point))
                continue;
            vertices.addPoint(point);
            return;
        } catch (const AutomationError&) {
        }
    }
}

void readAcadVertices(const AutoValue& entity, int typeCode, VertexList& vertices)
{
    switch (typeCode) {
    case 2:
    case 22:
    case 25:
    case 40: readPolylineVertices(entity, typeCode, vertices); break;
    case 21:
        vertices.addPoint(entity.get(QStringLiteral("StartPoint")));
        vertices.addPoint(entity.get(QStringLiteral("EndPoint")));
        break;
    case 33: readReferencePoint(entity, {"TextAlignmentPoint", "insertionPoint"}, vertices); break;
    case 6: vertices.addPoint(entity.get(QStringLiteral("InsertionPoint"))); break;
    case 24: {
        const AutoValue coordinates = entity.get(QStringLiteral("Coordinates"));
        // Coordinates may be a list holding the point or the point itself; the second is assumed
        // when item raises.
        try {
            vertices.addPoint(coordinates.item(vkIndexBase));
        } catch (const AutomationError&) {
            vertices.addPoint(coordinates);
        }
        break;
    }
    default:
        readReferencePoint(entity, {"TextAlignmentPoint", "insertionPoint", "Center"}, vertices);
    }
    // An entity whose Closed cannot be read counts as open.
    bool closed = false;
    try {
        closed = entity.get(QStringLiteral("Closed")).toBool();
    } catch (const AutomationError&) {
    }
    if (closed)
        vertices.repeatFirst();
}

// A MicroStation element as the bridge reads it back: its vertex list (with the first vertex
// again when closed), else its origin.
void readUstnVertices(const AutoValue& element, int& typeCode, std::vector<double>& x,
                      std::vector<double>& y, std::vector<double>& z, int& count)
{
    if (typeCode == 0)
        typeCode = vkGetEntityTypeCode(element);
    const std::optional<UstnElementReading> read = vkReadUstnElement(element);
    if (!read)
        return;
    std::vector<platform::Point3> points = read->vertices;
    if (points.empty() && read->hasOrigin)
        points.push_back(read->origin);
    for (const platform::Point3& p : points) {
        // The arrays may be filled to the end here, because a closed element's vertex list already
        // repeats its first vertex and no place has to be kept back.
        if (count >= int(x.size()))
            break;
        x[std::size_t(count)] = p[1];
        y[std::size_t(count)] = p[0];
        z[std::size_t(count)] = p[2];
        ++count;
    }
}

} // namespace

namespace {

EntityModelVertexReader& modelReader()
{
    // A local static is created on first use, so a reader can be installed during program start
    // whatever the order of initialisation.
    static EntityModelVertexReader reader;
    return reader;
}

void readThroughModel(const AutoValue& entity, std::vector<double>& x, std::vector<double>& y,
                      std::vector<double>& z, int& count)
{
    // Drops what a failed read left behind, such as a line's start point when its end point
    // raised.
    count = 0;
    if (!modelReader())
        return;
    QString handle;
    try {
        handle = vkHandleFromElement(entity);
    } catch (const AutomationError&) {
    }
    if (!handle.isEmpty())
        count = modelReader()(handle, x, y, z);
}

} // namespace

void vkSetEntityModelVertexReader(EntityModelVertexReader reader)
{
    modelReader() = std::move(reader);
}

void vkGetEntityVertices(const AutoValue& entity, std::vector<double>& x, std::vector<double>& y,
                         std::vector<double>& z, int& typeCode, int& count)
{
    count = 0;
    // Writes are checked against the length of x alone, so a shorter y or z has to be refused
    // here.
    if (!vkUseOle || y.size() < x.size() || z.size() < x.size())
        return;
    if (vkCadKind == CadKind::Ustn) {
        readUstnVertices(entity, typeCode, x, y, z, count);
        if (count == 0)
            readThroughModel(entity, x, y, z, count);
        return;
    }
    if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad) {
        readThroughModel(entity, x, y, z, count);
        return;
    }
    VertexList vertices(x, y, z, count);
    try {
        if (typeCode == 0)
            typeCode = vkGetEntityTypeCode(entity);
        readAcadVertices(entity, typeCode, vertices);
    } catch (const AutomationError&) {
        readThroughModel(entity, x, y, z, count);
    } catch (const std::exception&) {
        readThroughModel(entity, x, y, z, count);
    }
}
