/*
 * Keeps the attached coordinate tables and answers look-ups over the ticked ones. AppendTable
 * opens a table and AddPointToLastTable fills it. Edits that take effect end in changed(), which
 * drops the shared index, and FindNearestTablePoint builds it again when next asked. A loop of
 * added points therefore costs no rebuilding between them.
 */
#include "mainwindow/coordinatetables.h"

#include "mainwindow/tablepointindex.h"

#include <algorithm>

CoordinateTables::CoordinateTables() = default;
CoordinateTables::~CoordinateTables() = default;

void CoordinateTables::changed()
{
    // The index is built from pointers to the tables' point lists, so it must go before a removed
    // table or a regrown list could be read through it.
    m_index.reset();
}

void CoordinateTables::AppendTable(const QString& fileName)
{
    auto table = std::make_unique<CoordinateTable>();
    table->FileName = fileName;
    m_tables.push_back(std::move(table));
    changed();
}

void CoordinateTables::AddPointToLastTable(const QString& number, const QString& code, double x,
                                           double y, double h)
{
    if (m_tables.empty())
        return;
    TGeoPnt p;
    p.Number = number;
    p.Code = CutPointCode(code);
    p.X = x;
    p.Y = y;
    p.H = h;
    m_tables.back()->Points.push_back(std::move(p));
    changed();
}

void CoordinateTables::RemoveTable(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_tables.erase(m_tables.begin() + index);
    changed();
}

void CoordinateTables::SetTicked(int index, bool ticked)
{
    // An unchanged tick returns early and keeps the index.
    if (index < 0 || index >= Count() || m_tables[std::size_t(index)]->Ticked == ticked)
        return;
    m_tables[std::size_t(index)]->Ticked = ticked;
    changed();
}

bool CoordinateTables::AnyTableTicked() const
{
    return std::any_of(m_tables.begin(), m_tables.end(),
                       [](const auto& table) { return table->Ticked; });
}

std::vector<const TGeoPntList*> CoordinateTables::TickedPointLists() const
{
    std::vector<const TGeoPntList*> lists;
    for (const auto& table : m_tables)
        if (table->Ticked)
            lists.push_back(&table->Points);
    return lists;
}

void CoordinateTables::ForEachTickedPoint(int stopEvery, const std::function<bool()>& stopRequested,
                                          const std::function<void(const TGeoPnt&)>& visit) const
{
    for (const TGeoPntList* points : TickedPointLists()) {
        if (stopRequested())
            return;
        for (std::size_t i = 0; i < points->size(); ++i) {
            // stopEvery is a divisor and must be at least 1. Point 0 is skipped because the
            // question was just asked before the table: with stopEvery 100 and 250 points it is
            // asked before the table and at points 100 and 200.
            if (i % std::size_t(stopEvery) == 0 && i > 0 && stopRequested())
                return;
            visit((*points)[i]);
        }
    }
}

bool CoordinateTables::FindNearestTablePoint(bool requireHeight, QString& number, double x,
                                             double y, double radius, double& px, double& py,
                                             double& ph) const
{
    if (m_tables.empty())
        return false;
    if (!m_index)
        m_index = std::make_unique<TablePointIndex>(TickedPointLists());
    // `number` goes into the search as given and is overwritten only after a hit.
    const TGeoPnt* found = m_index->nearest(requireHeight, number, x, y, radius);
    if (!found)
        return false;
    number = found->Number;
    px = found->X;
    py = found->Y;
    ph = found->H;
    return true;
}
