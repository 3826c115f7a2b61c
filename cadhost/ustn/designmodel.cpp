/*
 * Maps points between a reference and its master model, tests them against the clip polygon, and
 * builds models that borrow or own their drawing.
 */
#include "cadhost/ustn/designmodel.h"

namespace cadhost::ustn {

Point3 ReferencePlacement::toMaster(Point3 reference) const
{
    return reference * scale + offset;
}

Point3 ReferencePlacement::fromMaster(Point3 master) const
{
    return (master - offset) * (1.0 / scale);
}

Transform ReferencePlacement::transform() const
{
    return Transform::translation(offset) * Transform::scaling(scale);
}

bool ReferencePlacement::shows(Point3 master) const
{
    if (clip.size() < 3) {
        return true;
    }
    // Even-odd crossings of a ray to the right.
    bool inside = false;
    for (size_t i = 0, j = clip.size() - 1; i < clip.size(); j = i++) {
        const Point3 a = clip[i], b = clip[j];
        // An edge counts only when its ends lie on different sides of the ray, so a shared vertex
        // is not counted twice and the division never meets a horizontal edge.
        if ((a.y > master.y) != (b.y > master.y) &&
            master.x < (b.x - a.x) * (master.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

DesignModel::DesignModel(Role role, Drawing* drawing, quint64 refValue)
    : m_role(role)
    , m_drawing(drawing)
    , m_refValue(refValue)
{
}

// m_owned is declared before m_drawing and so is already filled when get() is called.
DesignModel::DesignModel(Role role, std::unique_ptr<Drawing> owned, quint64 refValue)
    : m_role(role)
    , m_owned(std::move(owned))
    , m_drawing(m_owned.get())
    , m_refValue(refValue)
{
}

} // namespace cadhost::ustn
