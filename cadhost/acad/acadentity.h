#pragma once

#include "cadhost/drawing/entity.h"

#include "platform/autoobject.h"

#include <functional>
#include <memory>

namespace cadhost {

class AcadDocument;
class Drawing;

// An entity of a drawing, or an attribute of a block reference, as automation sees it. The
// type name follows the kind ("Line", "LWPolyline", "Polyline", "3DPolyline", "MText",
// "BlockReference", "Attribute", ...), ObjectName the database class ("AcDbLine", ...).
// Every member reads and changes the database entity behind the handle; once the entity is
// erased the members raise.
class AcadEntity : public platform::AutoObject
{
public:
    // owner: the block reference of an attribute, 0 for an entity of its own.
    AcadEntity(std::shared_ptr<AcadDocument> document, Handle handle, EntityKind kind,
               Handle owner = 0);

    Handle handle() const { return m_handle; }

    static QString typeNameOf(EntityKind kind);
    static QString objectNameOf(EntityKind kind);

private:
    std::shared_ptr<AcadDocument> document() const;
    Drawing& drawing() const;
    const Entity& entity() const;
    void change(const std::function<void(Entity&)>& edit);
    // New entities in the block of this one, as objects.
    platform::AutoValue addedBeside(std::vector<Entity> entities);

    void addCommon();
    void addPolyline();
    void addGeometry();
    void addText();

    std::weak_ptr<AcadDocument> m_document;
    Handle m_handle;
    Handle m_owner;
    EntityKind m_kind;
};

} // namespace cadhost
