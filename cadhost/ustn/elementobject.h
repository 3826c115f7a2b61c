#pragma once

#include "cadhost/ustn/objectvalues.h"

#include "platform/autoobject.h"

#include <memory>
#include <optional>

namespace cadhost::ustn {

class UstnHost;

// One element of the object model ("Element"). An element of a model is named by its ID
// (the entity's handle) and read from the drawing each time; changes made through its
// properties stay in a working copy until Rewrite writes them into the model, as in a
// design file. A new element (from the Create... members) lives only in its copy until
// AddElement puts it into a model.
class ElementObject : public platform::AutoObject
{
public:
    static std::shared_ptr<ElementObject>
    inModel(UstnHost& host, std::shared_ptr<DesignModel> model, Handle handle);
    // Not in a model; the context model gives it levels and styles to resolve against.
    static std::shared_ptr<ElementObject>
    detached(UstnHost& host, std::shared_ptr<DesignModel> context, Entity entity);

    ElementObject(UstnHost& host, std::shared_ptr<DesignModel> model, Handle handle,
                  std::optional<Entity> copy);

    // Raise AutomationError (Failed) when the element is gone or its file is closed.
    const Entity& entity() const;
    Entity& edit();
    const Drawing& drawing() const { return m_binding.drawing(); }
    // The element's model, or the one a new element was made in; null once that is closed.
    std::shared_ptr<DesignModel> model() const { return m_binding.modelOrNull(); }
    bool isInModel() const { return m_handle != 0; }
    Handle handle() const { return m_handle; }
    void putIntoModel(std::shared_ptr<DesignModel> model, Handle handle);
    void rewrite();
    bool isTag() const;

private:
    void addMembers();
    void addSymbologyMembers();
    void addGeometryMembers();
    void addTextMembers();
    void addXDataMembers();
    const Entity* liveEntity() const;

    ModelBinding m_binding;
    Handle m_handle = 0;
    std::optional<Entity> m_copy;
    bool m_runsClockwise = false; // an arc component its complex chain runs along clockwise
};

// The element an argument names; raises BadArgument for anything else.
std::shared_ptr<ElementObject> elementArgument(const platform::AutoValue& value);

} // namespace cadhost::ustn
