// The symbols of the sample base map, drawn once in metres of a 1:500 map (one millimetre of the
// map is half a metre). Every entity is by block, so a placed symbol takes the active symbology.
// The AutoCAD family inserts each block from its own file; MicroStation takes them all from one
// cell library.

#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <vector>

using cadhost::Drawing;
using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::Point3;

namespace {

// Appends flat entities (z = 0) to a vector it only borrows, so the vector must outlive the pen.
// Each drawing method goes through add, which gives the entity its common properties.
class SymbolPen
{
public:
    explicit SymbolPen(std::vector<Entity>& entities)
        : m_entities(entities)
    {
    }
    void line(double x1, double y1, double x2, double y2)
    {
        add(Entity::line({x1, y1, 0}, {x2, y2, 0}));
    }
    void circle(double x, double y, double r) { add(Entity::circle({x, y, 0}, r)); }
    void point(double x, double y) { add(Entity::point({x, y, 0})); }
    // Callers list each corner once and do not repeat the first at the end.
    void outline(const std::vector<Point3>& points)
    {
        add(Entity::polyline(EntityKind::LwPolyline, points, true));
    }

private:
    void add(Entity entity)
    {
        // In AutoCAD, entities on layer "0" inside a block take the layer the block is inserted
        // on, which goes together with the by-block colour, weight and line type.
        entity.layer = QStringLiteral("0");
        entity.color = cadhost::Colors::ByBlock;
        entity.lineweight = cadhost::Lineweights::ByBlock;
        entity.linetype = QStringLiteral("ByBlock");
        m_entities.push_back(std::move(entity));
    }
    std::vector<Entity>& m_entities;
};

struct Symbol
{
    // Serves as the block's name and as its DXF file's name, so it must be Latin-1, valid in a
    // file name and unique: a repeated name would overwrite the earlier file.
    const char* name;
    std::function<void(SymbolPen&)> draw;
};

// Draws `count` strokes spread evenly about the origin, from radius `inner` to radius `outer`.
// `start` is the first stroke's angle in radians, counterclockwise from the x axis: a count of 4
// from M_PI / 4 gives 45, 135, 225 and 315 degrees. A count of 0 draws nothing.
void rays(SymbolPen& pen, double inner, double outer, int count, double start)
{
    for (int i = 0; i < count; ++i) {
        // Evaluated from the left, so the division is in floating point; i / count on its own
        // would be 0 for every stroke.
        const double a = start + 2 * M_PI * i / count;
        pen.line(inner * std::cos(a), inner * std::sin(a), outer * std::cos(a), outer * std::sin(a));
    }
}

// The list is built on the first call and kept. Its order is the order of the blocks in the cell
// library.
const std::vector<Symbol>& symbols()
{
    static const std::vector<Symbol> list = {
        {"OSN_POZ", [](SymbolPen& p) { // triangle with its centre
             // 0.866 is about sqrt(3) / 2, so the corners (0, 0.9) and (±0.779, -0.45) form an
             // equilateral triangle about the origin, 1.8 mm from centre to corner on the map.
             const double r = 0.9;
             p.outline({{0, r, 0}, {-r * 0.866, -r * 0.5, 0}, {r * 0.866, -r * 0.5, 0}});
             p.point(0, 0);
         }},
        {"OSN_WYS", [](SymbolPen& p) { p.circle(0, 0, 0.75); p.circle(0, 0, 0.15); p.point(0, 0); }},
        {"PKT_GR", [](SymbolPen& p) { p.circle(0, 0, 0.375); }},
        {"PKT_WYS", [](SymbolPen& p) { p.point(0, 0); p.circle(0, 0, 0.1); }},
        {"DRZ_L", [](SymbolPen& p) { p.circle(0, 0, 1.0); p.circle(0, 0, 0.15); }},
        {"DRZ_I", [](SymbolPen& p) { p.circle(0, 0, 1.0); rays(p, 0.15, 0.7, 6, M_PI / 2); }},
        {"KRZEW", [](SymbolPen& p) { p.circle(0, 0, 0.5); rays(p, 0.5, 0.8, 3, M_PI / 2); }},
        {"HYDRANT", [](SymbolPen& p) { p.circle(0, 0, 0.6); p.line(0, 0.6, 0, 1.5); p.line(-0.4, 1.5, 0.4, 1.5); }},
        {"ZASUWA", [](SymbolPen& p) {
             // The corners are crossed on purpose: the two slanting edges meet at the origin and
             // make two triangles tip to tip, 1.5 by 0.8 m. Listed around the rectangle, they
             // would give a plain box.
             p.outline({{-0.75, 0.4, 0}, {0.75, -0.4, 0}, {0.75, 0.4, 0}, {-0.75, -0.4, 0}});
         }},
        {"ZAWOR", [](SymbolPen& p) {
             p.outline({{-0.75, 0.4, 0}, {0.75, -0.4, 0}, {0.75, 0.4, 0}, {-0.75, -0.4, 0}});
             // The stem rises from the point where the two triangles touch.
             p.line(0, 0, 0, 0.9);
         }},
        {"STUDNIA", [](SymbolPen& p) { p.circle(0, 0, 0.75); }},
        {"WPUST", [](SymbolPen& p) {
             p.outline({{-0.4, -0.4, 0}, {0.4, -0.4, 0}, {0.4, 0.4, 0}, {-0.4, 0.4, 0}});
         }},
        {"SZAFKA", [](SymbolPen& p) {
             p.outline({{-0.6, -0.3, 0}, {0.6, -0.3, 0}, {0.6, 0.3, 0}, {-0.6, 0.3, 0}});
             p.line(-0.6, -0.3, 0.6, 0.3);
         }},
        {"SLUP", [](SymbolPen& p) { p.circle(0, 0, 0.5); p.point(0, 0); }},
        {"LATARNIA", [](SymbolPen& p) { p.circle(0, 0, 0.4); rays(p, 0.4, 0.9, 4, M_PI / 4); }},
        // The carrier of a land-cover surface's attributes: an "i" in a circle.
        {"INFO", [](SymbolPen& p) { p.circle(0, 0, 0.6); p.line(0, -0.35, 0, 0.15); p.point(0, 0.3); }},
    };
    return list;
}

// Draws the symbol afresh into a new vector, so the caller may move the entities out.
std::vector<Entity> entitiesOf(const Symbol& symbol)
{
    std::vector<Entity> entities;
    SymbolPen pen(entities);
    symbol.draw(pen);
    return entities;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    // Exit code 2 stands for wrong usage, 1 for a folder or file that could not be written.
    if (argc != 2) {
        err << "Użycie: samplesymbols <folder zasobów konfiguracji>\n";
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    const QString blocks = resources.filePath(QStringLiteral("AutoCAD/blk"));
    // MicroStation V8 and V7 each read the library from their own folder.
    const QStringList cellFolders{resources.filePath(QStringLiteral("MicroStation8/cell")),
                                  resources.filePath(QStringLiteral("MicroStation7/cell"))};
    // mkpath also succeeds for a folder that is already there, so the program can be run again
    // over its own output.
    if (!QDir().mkpath(blocks) || !QDir().mkpath(cellFolders[0]) || !QDir().mkpath(cellFolders[1])) {
        err << "Nie można utworzyć folderów symboli\n";
        return 1;
    }
    Drawing library;
    for (const Symbol& symbol : symbols()) {
        const QString name = QString::fromLatin1(symbol.name);
        Drawing block;
        library.addBlock(name);
        for (Entity& entity : entitiesOf(symbol)) {
            // The library must get its entity before the move below, which may leave the entity
            // empty.
            library.add(entity, name);
            block.add(std::move(entity));
        }
        const cadhost::DxfResult written =
            cadhost::saveDxf(block, blocks + QLatin1Char('/') + name + QStringLiteral(".dxf"));
        // The first failure ends the run; files already written stay, and the cell libraries are
        // not begun.
        if (!written.ok) {
            err << written.message << '\n';
            return 1;
        }
    }
    // Both folders get the same library, written through saveDxf like the blocks in spite of its
    // extension.
    for (const QString& cells : cellFolders) {
        const cadhost::DxfResult written = cadhost::saveDxf(library, cells + QStringLiteral("/mz500.cel"));
        if (!written.ok) {
            err << written.message << '\n';
            return 1;
        }
    }
    return 0;
}
