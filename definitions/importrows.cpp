/*
 * Hands out consecutive row numbers, growing the grid about a hundred rows at a time.
 */
#include "definitions/importrows.h"

#include "common/ovgridmodel.h"

int ImportRows::next()
{
    TOvGridModel& grid = m_table.grid();
    if (m_row >= grid.rowCount())
        grid.setRowCount(m_row + 100);
    grid.setRowCells(m_row, {});
    return m_row++;
}
