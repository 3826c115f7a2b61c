#pragma once

#include "definitions/definitiontable.h"

#include <QString>

// The rows an import writes, from the first definition row on: each one emptied before it is
// filled, the table grown as needed, cells set by column title (a column the table lacks is
// skipped).
class ImportRows
{
public:
    explicit ImportRows(DefinitionTable& table)
        : m_table(table)
    {
    }

    int next();
    int written() const { return m_row; } // the row count that holds them all
    void set(int row, const char* column, const QString& value)
    {
        m_table.SetCell(QString::fromUtf8(column), row, value);
    }

private:
    DefinitionTable& m_table;
    int m_row = DefinitionRows::First;
};
