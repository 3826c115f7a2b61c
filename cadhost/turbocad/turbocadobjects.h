#pragma once

#include "cadhost/turbocad/turbocadhost.h"

#include "platform/autoobject.h"

#include <functional>
#include <vector>

namespace cadhost::turbocad {

// The object model of the TurboCAD personality: what the program calls and nothing more.
// Coordinates are the drawing's x, y, z; angles of blocks in radians, counter-clockwise.

// Application: Version, ActiveDrawing.
class ApplicationObject : public platform::AutoObject
{
public:
    explicit ApplicationObject(TurboCadLink link);

private:
    TurboCadLink m_link;
};

// Drawing: Graphics, Blocks, Properties, ActiveView, PickInteractive(mode, ...) — the pick
// answers Nothing when the person cancels or hits no graphic.
class DrawingObject : public platform::AutoObject
{
public:
    explicit DrawingObject(TurboCadLink link);

private:
    TurboCadLink m_link;
};

// Graphics: AddLineSingle, AddLineRectangle, AddDot, AddEllipseRotatedEllipse, AddText and
// AddBlockInsertion; each answers the new Graphic.
class GraphicsObject : public platform::AutoObject
{
public:
    explicit GraphicsObject(TurboCadLink link);

private:
    // Adds the entity with the drawing's current properties, as the change leaves them.
    platform::AutoValue added(Entity entity, const std::function<void(Entity&)>& change = {});

    TurboCadLink m_link;
};

// Graphic: its Vertices as given when it was made or picked.
class GraphicObject : public platform::AutoObject
{
public:
    explicit GraphicObject(std::vector<Point3> vertices);
};

// Vertices: Count, Item from 0; each Vertex has X, Y, Z.
class VerticesObject : public platform::AutoCollection
{
public:
    explicit VerticesObject(std::vector<Point3> vertices);
    int count() const override { return static_cast<int>(m_vertices.size()); }

protected:
    platform::AutoValue itemAt(int index) const override;

private:
    std::vector<Point3> m_vertices;
};

// Blocks: the drawing's block definitions, Count, Item from 0 or by name; each has its Name.
class BlocksObject : public platform::AutoCollection
{
public:
    explicit BlocksObject(TurboCadLink link);
    int count() const override;

protected:
    platform::AutoValue itemAt(int index) const override;

private:
    std::vector<QString> names() const;

    TurboCadLink m_link;
};

class BlockObject : public platform::AutoObject
{
public:
    BlockObject(TurboCadLink link, const QString& name);
    const QString& name() const { return m_name; }
    bool belongsTo(const TurboCadHost& host) const;

private:
    TurboCadLink m_link;
    QString m_name;
};

// Properties: Item(number) gives a property of the drawing with its Value; the drawing has
// its default text height as property 283.
class PropertiesObject : public platform::AutoObject
{
public:
    explicit PropertiesObject(TurboCadLink link);
};

// View: ViewToWorld(x, y, z, worldX, worldY, worldZ) writes the world point of a point of the
// view into its last three arguments.
class ViewObject : public platform::AutoObject
{
public:
    explicit ViewObject(TurboCadLink link);
};

} // namespace cadhost::turbocad
