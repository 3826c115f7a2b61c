#pragma once

#include "cadhost/acad/acadhost.h"
#include "cadhost/drawing/handle.h"

#include "platform/autoobject.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace cadhost {

class AcadEntity;
class Drawing;

// Document: one open drawing (ModelSpace, Utility, the tables, HandleToObject,
// GetVariable/SetVariable, SendCommand, Import, Regen, undo marks, the active layer,
// linetype and text style, EvaluateLispExpression, the drawing's own extended data).
class AcadDocument : public platform::AutoObject
{
public:
    AcadDocument(AcadLink link, Drawing* drawing);

    // Raise AutomationError when the drawing was closed or the CAD has gone.
    Drawing& drawing() const;
    AcadHost& host() const { return hostOf(m_link); }
    const AcadLink& link() const { return m_link; }
    int indexBase() const { return host().identity().indexBase; }

    // The object of an entity, attribute included; the same object while a program holds
    // it. Raises for a handle that names no entity.
    platform::AutoValue entityObject(Handle handle);
    std::shared_ptr<AcadDocument> shared();

    // The next reads of CMDACTIVE answer "busy" (a test's CAD that stays busy).
    void keepCommandActiveFor(int reads) { m_busyReads = reads; }

private:
    platform::AutoValue getVariable(const QString& name);

    AcadLink m_link;
    QPointer<Drawing> m_drawing;
    QHash<Handle, std::weak_ptr<AcadEntity>> m_entities;
    // The size at which the objects nobody holds are forgotten; twice what is left after each
    // sweep, so that holding many objects (a large selection) costs no sweep per object.
    qsizetype m_sweepAt = 4096;
    std::shared_ptr<platform::AutoObject> m_modelSpace;
    std::shared_ptr<platform::AutoObject> m_utility;
    int m_busyReads = 0;
};

// The document an object of it holds weakly; raises when it has gone.
std::shared_ptr<AcadDocument> lockDocument(const std::weak_ptr<AcadDocument>& document);

} // namespace cadhost
