#pragma once

#include "cadhost/drawing/drawing.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace cadhost::ustn {

// Where a reference's elements stand in the active model: scaled about the reference's own
// origin, then moved; shown only inside the clip boundary when it has one (in master
// coordinates, as the fence gave it).
struct ReferencePlacement
{
    double scale = 1.0;
    Point3 offset;
    std::vector<Point3> clip; // a closed boundary's vertices; empty: not clipped

    Point3 toMaster(Point3 reference) const;
    Point3 fromMaster(Point3 master) const;
    Transform transform() const;
    // Inside the clip boundary (or no boundary).
    bool shows(Point3 master) const;
    bool isIdentity() const { return scale == 1.0 && offset == Point3{} && clip.empty(); }
};

// A model the object model reaches: the active design file's, one of its references, or a
// file opened for the program. Element objects hold it weakly, so they fail once their file
// is closed. The model reference value is the number the object model gives the model
// (MdlModelRefP); references are found again by it.
class DesignModel
{
public:
    enum class Role { Active, Attachment, Program };

    DesignModel(Role role, Drawing* drawing, quint64 refValue);
    DesignModel(Role role, std::unique_ptr<Drawing> owned, quint64 refValue);
    DesignModel(const DesignModel&) = delete;
    DesignModel& operator=(const DesignModel&) = delete;

    Role role() const { return m_role; }
    bool isAttachment() const { return m_role == Role::Attachment; }
    // Null once the drawing has been closed.
    Drawing* drawing() const { return m_drawing.data(); }
    quint64 refValue() const { return m_refValue; }

    // References of the active model, in the order attached.
    std::vector<std::shared_ptr<DesignModel>> attachments;
    QString attachedFileName; // as attached (references)
    QString logicalName;
    QString description;
    ReferencePlacement placement; // references only
    // The cell of a cell library whose elements are this model's; empty for a file's own model.
    QString cell;
    // The object model gives the text sizes of this model's elements in its resolution: the
    // drawing's size times this factor.
    double resolutionFactor = 1.0;

private:
    Role m_role;
    std::unique_ptr<Drawing> m_owned;
    QPointer<Drawing> m_drawing;
    quint64 m_refValue;
};

} // namespace cadhost::ustn
