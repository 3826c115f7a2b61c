/*
 * Implements the owning tree of drawing entities and the small geometry asked of it. Groups hold
 * their members by unique_ptr, so taking or replacing one moves its ownership to the caller. The
 * geometry functions compute from the stored fields and change nothing.
 */
#include "model/cadmodel.h"

#include "common/angles.h"

#include <QStringList>

#include <cmath>

CmEntities::~CmEntities()
{
    // Frees the members from the last to the first; the vector's own destructor would leave that
    // order to the library.
    while (!m_entList.empty())
        m_entList.pop_back();
}

CmEntity* CmEntities::GetEntity(int id) const
{
    return id >= 0 && id < Count() ? m_entList[std::size_t(id)].get() : nullptr;
}

void CmEntities::AddEntity(std::unique_ptr<CmEntity> entity)
{
    if (entity)
        m_entList.push_back(std::move(entity));
}

std::unique_ptr<CmEntity> CmEntities::TakeEntity(int id)
{
    if (id < 0 || id >= Count())
        return nullptr;
    std::unique_ptr<CmEntity> taken = std::move(m_entList[std::size_t(id)]);
    // Later members move down by one, so a loop that takes members by index must not advance after
    // a take.
    m_entList.erase(m_entList.begin() + id);
    return taken;
}

std::unique_ptr<CmEntity> CmEntities::ReplaceEntity(int id, std::unique_ptr<CmEntity> entity)
{
    if (id < 0 || id >= Count() || !entity)
        return nullptr;
    std::swap(m_entList[std::size_t(id)], entity);
    return entity;
}

void CmEntities::DeselectAll()
{
    for (const auto& e : m_entList)
        e->Selected = false;
}

void CmPolylineEntity::AddVertex(double x, double y, double z)
{
    Vertices.AddPoint(x, y, z);
}

double CmPolylineEntity::GetArea() const
{
    const int n = Vertices.Count();
    const TPointRec& first = Vertices.at(0);
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const TPointRec& a = Vertices.at(i);
        const TPointRec& b = i + 1 < n ? Vertices.at(i + 1) : first;
        // The square (0,0), (0,1), (1,1), (1,0) gives 0 + 1 + 1 + 0 = 2, so an area of +1.
        twice += b.x * a.y - a.x * b.y;
    }
    return twice / 2;
}

void CmPolyarcEntity::AddVertex(double x, double y, double z)
{
    Bulges.push_back(0.0);
    CmPolylineEntity::AddVertex(x, y, z);
}

void CmPolyarcEntity::AddVertexB(double x, double y, double z, double bulge)
{
    AddVertex(x, y, z);
    // AddVertex has just appended a 0, so the last bulge is this vertex's own.
    Bulges.back() = bulge;
}

double CmPolyarcEntity::BulgeAt(int i) const
{
    // Vertices can also be filled directly, without Bulges; such segments read as straight.
    return i >= 0 && std::size_t(i) < Bulges.size() ? Bulges[std::size_t(i)] : 0.0;
}

const CmPolylineEntity* PolylineOrPolyarc(const CmEntity* e)
{
    if (const auto* p = ExactlyAs<CmPolylineEntity>(e))
        return p;
    return ExactlyAs<CmPolyarcEntity>(e);
}

CmPolylineEntity* PolylineOrPolyarc(CmEntity* e)
{
    if (auto* p = ExactlyAs<CmPolylineEntity>(e))
        return p;
    return ExactlyAs<CmPolyarcEntity>(e);
}

QString CmSymbolEntity::GetAttrString(bool skipEmptyAttr) const
{
    QStringList pairs;
    for (const auto& member : Attributes.EntList())
        if (const auto* attribute = ExactlyAs<CmTextEntity>(member.get()))
            if (!skipEmptyAttr || !attribute->Text.isEmpty())
                pairs << attribute->XDataString + u'=' + attribute->Text;
    return pairs.join(u';');
}

PointXYZ CmArcEntity::StartPoint() const
{
    const PointXY d = PolarToXY(radius, startAngle);
    return {x + d.x, y + d.y, z};
}

PointXYZ CmArcEntity::EndPoint() const
{
    const PointXY d = PolarToXY(radius, startAngle + sweepAngle);
    return {x + d.x, y + d.y, z};
}

PointXY CmTextEntity::GetDestinationPoint() const
{
    if (!Leader || Leader->Vertices.Count() < 2)
        return {x, y};
    const TPointRec& first = Leader->Vertices.at(0);
    // Vertices (0,0), (5,0), (9,4) give (9,4); (0,0), (5,3), (9,3) give (0,0).
    if (std::abs(first.y - Leader->Vertices.at(1).y) <= 0.01)
        return Leader->Vertices.last().xy();
    return first.xy();
}
