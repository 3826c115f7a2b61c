#include "cadhost/ustn/designmodel.h"

namespace cadhost::ustn {

DesignModel::DesignModel(Role role, Drawing* drawing, quint64 refValue)
    : m_role(role)
    , m_drawing(drawing)
    , m_refValue(refValue)
{
}

DesignModel::DesignModel(Role role, std::unique_ptr<Drawing> owned, quint64 refValue)
    : m_role(role)
    , m_owned(std::move(owned))
    , m_drawing(m_owned.get())
    , m_refValue(refValue)
{
}

} // namespace cadhost::ustn
