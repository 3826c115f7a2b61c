/*
 * Builds the tables and selections that the definition tests start from. A grid is filled either
 * from literal rows or from the CSV fixture, then a path of row numbers is written into the shared
 * state, which the table reads when it resolves a definition.
 */
#include "definitionfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "definitions/definitionscsv.h"

ScopedCadKind::ScopedCadKind(int kind)
    : m_saved(vkCadKind)
{
    vkCadKind = kind;
}

// Runs also when a failed assertion leaves the test early, so the global kind does not leak into
// the next test.
ScopedCadKind::~ScopedCadKind()
{
    vkCadKind = m_saved;
}

QString fixturePath(const QString& name)
{
    return QStringLiteral(VELMAR_FIXTURES_DIR "/definitions/") + name;
}

void FillDefinitionGrid(TOvGridModel& grid, const QStringList& titles,
                        const QList<QStringList>& rows)
{
    TOvGridModel::UpdateScope scope(&grid);
    grid.setColCount(int(titles.size()));
    // Two rows precede the given ones, the header and the working row, so rows[0] lands in grid
    // row 2.
    grid.setRowCount(int(rows.size()) + 2);
    for (qsizetype col = 0; col < titles.size(); ++col)
        grid.setCell(int(col), 0, QStringLiteral("t    ") + titles[col]);
    grid.setRowCells(1, {LastAttrId});
    for (qsizetype i = 0; i < rows.size(); ++i)
        grid.setRowCells(int(i) + 2, rows[i]);
}

void DefinitionTest::setTable(const QStringList& titles, const QList<QStringList>& rows)
{
    FillDefinitionGrid(grid, titles, rows);
}

void DefinitionTest::loadFixture()
{
    const GridFileStatus status = LoadDefinitionsCsv(table, fixturePath("mapa500.csv"));
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(status.ok) << status.message.toStdString();
}

int DefinitionTest::rowOf(const QString& opis) const
{
    for (int row = DefinitionRows::Root; row < table.rowCount(); ++row) {
        if (table.RawCell(QStringLiteral("opis"), row) == opis)
            return row;
    }
    ADD_FAILURE() << "no row " << opis.toStdString();
    // Row 0 is the header, a valid index that lets the test continue after the recorded failure.
    return 0;
}

void DefinitionTest::selectPath(const QList<int>& rows)
{
    state.SelectionPath[0] = DefinitionRows::Root;
    for (qsizetype i = 0; i < rows.size(); ++i)
        state.SelectionPath[i + 1] = rows[i];
    // The root is not counted: rows {3, 4} fill three entries but give depth 2.
    state.SelectionDepth = int(rows.size());
}
