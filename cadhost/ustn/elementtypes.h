#pragma once

#include "cadhost/drawing/entity.h"

#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace cadhost {
class Drawing;
}

namespace cadhost::ustn {

// Element type numbers of this object model.
namespace ElementType {
constexpr int CellHeader = 2;
constexpr int Line = 3;
constexpr int LineString = 4;
constexpr int Shape = 6;
constexpr int TextNode = 7;
constexpr int Curve = 11;
constexpr int ComplexChain = 12;
constexpr int ComplexShape = 14;
constexpr int Ellipse = 15;
constexpr int Arc = 16;
constexpr int Text = 17;
constexpr int BsplineCurve = 27;
constexpr int SharedCell = 35;
constexpr int Multiline = 36;
constexpr int Tag = 37;
} // namespace ElementType

// Block references are shared cells unless their block was made a cell definition: cells
// placed from a library, or built from elements, are marked on the block record.
void markCellDefinition(Drawing& drawing, const QString& blockName);
bool isCellDefinition(const Drawing& drawing, const QString& blockName);

int elementType(const Entity& entity, const Drawing& drawing);

// The components of a complex element, placed. A cell's library components drawn on level
// "0" or by cell take the cell's level and symbology, as the placed elements hold them.
std::vector<Entity> elementComponents(const Entity& entity, const Drawing& drawing);
// Which components of a complex chain or shape are arcs the chain runs along clockwise: the
// components are counter-clockwise arcs, and the chain takes such a one from its end to its
// start (as an arc of negative sweep). All false for other elements.
std::vector<bool> clockwiseComponents(const Entity& entity, const Drawing& drawing,
                                      const std::vector<Entity>& components);

// The vertex list of linear elements (lines, points, line strings, shapes, curves,
// multilines): a shape repeats its first vertex at the end, a point is a line of two equal
// vertices. Nothing for elements without one.
std::optional<std::vector<Point3>> elementVertices(const Entity& entity);
// Replaces the vertex list; a line given more than two vertices becomes a line string.
// False when the element has no vertex list or the list is too short.
bool setElementVertices(Entity& entity, const std::vector<Point3>& vertices);

// A line string through the points: a 2-D polyline when they lie at one height. A list that
// ends on its first point is closed (a shape) unless told otherwise.
Entity lineStringEntity(const std::vector<Point3>& points, bool closeOnFirstPoint = true);
Entity shapeEntity(std::vector<Point3> points);

// An ellipse or its arc (angles in radians, counter-clockwise; a sweep of 0 or a whole turn is
// the whole ellipse); equal radii make a circle or circular arc. Nothing without two radii.
std::optional<Entity> ellipseEntity(Point3 centre, double primary, double secondary,
                                    double rotation, double start, double sweep);

// An ellipse or arc as its parameters: radii, rotation of the primary axis, start and sweep
// (counter-clockwise radians; a whole ellipse sweeps a whole turn). Nothing for other elements.
struct Conic
{
    Point3 centre;
    double primary = 0.0;
    double secondary = 0.0;
    double rotation = 0.0;
    double start = 0.0;
    double sweep = 2.0 * std::numbers::pi;
};
std::optional<Conic> conicOf(const Entity& entity);
Point3 pointOnConic(const Conic& conic, double angle);
// The same arc run from its end to its start: a negative sweep.
Conic reversedConic(Conic conic);
// The start and end of open elements: lines, line strings, curves, chains, arcs. Nothing for
// closed ones and for elements without either.
std::optional<std::pair<Point3, Point3>> elementEndPoints(const Entity& entity, const Drawing& drawing);

// The point the element is placed by: a text's justification point, a cell's origin, an
// arc's or ellipse's centre, a line's start.
std::optional<Point3> elementOrigin(const Entity& entity);
void moveElementOrigin(Entity& entity, Point3 origin);

// The rotation of texts, text nodes and cells as a 3 x 3 row-major matrix about z.
std::vector<double> rotationMatrixAboutZ(double angle);
// The turn about z of texts, text nodes, cells and ellipses, counter-clockwise radians; 0 for
// other elements.
double elementRotation(const Entity& entity);
double angleOfRotationMatrix(const std::vector<double>& matrix);

// The text of texts, text nodes (lines joined by line feeds) and tags.
std::optional<QString> elementText(const Entity& entity);
bool setElementText(Entity& entity, const QString& text);

} // namespace cadhost::ustn
