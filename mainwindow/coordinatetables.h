#pragma once

#include "common/geopnt.h"
#include "definitions/pointlabels.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TablePointIndex;

// One coordinate table attached on the tab "Współrzędne": the file it was read from, whether
// it takes part in look-ups (its tick in the list) and its points in file order.
struct CoordinateTable
{
    QString FileName;
    bool Ticked = true;
    TGeoPntList Points;
};

// The coordinate tables attached to the main window, in the order of its list, for the whole
// run. They exist only while at least one table is attached. Look-ups go over the ticked
// tables; the index that serves them is made again after any change.
class CoordinateTables : public PointTables
{
public:
    CoordinateTables();
    ~CoordinateTables() override;

    bool Exists() const { return !m_tables.empty(); }
    int Count() const { return int(m_tables.size()); }
    const CoordinateTable& Table(int index) const { return *m_tables[std::size_t(index)]; }

    // Appends an empty, ticked table of that file; AddPointToLastTable fills it.
    void AppendTable(const QString& fileName);
    // A point of the file being loaded into the last table: the code cut to 10 characters.
    // Nothing happens while there are no tables.
    void AddPointToLastTable(const QString& number, const QString& code, double x, double y,
                             double h);
    void RemoveTable(int index);
    void SetTicked(int index, bool ticked);

    // True when a table exists and one of them is ticked.
    bool AnyTableTicked() const;
    // The ticked tables' point lists in list order.
    std::vector<const TGeoPntList*> TickedPointLists() const;
    // Visits the points of the ticked tables in list order for a long run: `stopRequested` is
    // asked before each table and at every `stopEvery`-th point of a table, counting from its
    // first; a true answer ends the walk.
    void ForEachTickedPoint(int stopEvery, const std::function<bool()>& stopRequested,
                            const std::function<void(const TGeoPnt&)>& visit) const;

    // PointTables: the outputs are left as they are when nothing is found.
    bool FindNearestTablePoint(bool requireHeight, QString& number, double x, double y,
                               double radius, double& px, double& py, double& ph) const override;

private:
    void changed();

    std::vector<std::unique_ptr<CoordinateTable>> m_tables;
    mutable std::unique_ptr<TablePointIndex> m_index;
};
