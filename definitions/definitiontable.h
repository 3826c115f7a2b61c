#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class TOvGridModel;
struct DefinitionState;

// Rows of the element-definition table.
namespace DefinitionRows {
inline constexpr int Header = 0; // 5-character format code + column title per cell
inline constexpr int Active = 1; // the working row: the definition being activated, resolved
inline constexpr int Root = 2;   // defaults, the last ancestor of every definition
inline constexpr int First = 3;  // categories, objects and elements from here on
} // namespace DefinitionRows

inline const QString LastAttrId = QStringLiteral("_last_attr");       // id of the working row
inline const QString DefaultAttrId = QStringLiteral("_default_attr"); // id of the root row

// Column indexes the catalogue reads on every row, refreshed whenever a table is loaded.
struct ColumnCache
{
    int id = -1;
    int parent = -1; // "obiekt nadrzędny"
    int opis = -1;
    int typ = -1;
    int kod = -1;
    int menuKolor = -1;   // "menu kolor"
    int userCommand = -1; // "komenda użytkownika"
};

// The element-definition table of the loaded configuration: a view of the rules over the
// grid model that holds the cells (the main window's grid shows the same model). Columns are
// found by title, never by position; cells are read with the per-scale variants of the current
// scale and "#" read as empty.
class DefinitionTable
{
public:
    DefinitionTable(TOvGridModel& grid, DefinitionState& state);
    ~DefinitionTable();
    DefinitionTable(const DefinitionTable&) = delete;
    DefinitionTable& operator=(const DefinitionTable&) = delete;

    TOvGridModel& grid() { return m_grid; }
    const TOvGridModel& grid() const { return m_grid; }
    DefinitionState& state() { return m_state; }
    const DefinitionState& state() const { return m_state; }

    // The configuration's section "ColumnOverrides": a name sought that is one of its keys
    // (any case) is looked up under the key's value instead.
    void setColumnOverrides(const QList<QPair<QString, QString>>& overrides);

    // Index of the column titled `name` (upper-cased comparison, first match), or -1.
    int ColumnIndex(const QString& name) const;
    // The column's title: its header cell without the 5-character code.
    QString ColumnTitle(int col) const;
    int columnCount() const;
    int rowCount() const;

    // The cell of column `name` in `row` as the rules read it: the per-scale variant for
    // "nr grubości linii", "styl linii", "nazwa symbolu", "wys. tekstu", "szer. tekstu" and
    // "wys./szer. tekstu", then "#" as empty. Empty when the column is missing.
    QString DefinitionCell(const QString& name, int row) const;
    // DefinitionCell of the working row: how every property of the active definition is read.
    QString ActiveCell(const QString& name) const;
    // The cell as it stands; empty when the column is missing.
    QString RawCell(const QString& name, int row) const;
    // Writes the cell of column `name`; false (nothing written) when the column is missing.
    bool SetCell(const QString& name, int row, const QString& value);

    // The first row from the root row on whose id equals `id` exactly; 0 when none.
    int FindDefinitionRow(const QString& id) const;
    // True when "inne atrybuty" marks the row as undefined at the current scale or for the
    // connected CAD (vkCadKind) and "platforma" does not name the connected kind.
    bool IsUndefinedForScale(int row) const;

    void RefreshColumnIndexes();
    const ColumnCache& columnCache() const { return m_cache; }
    QString rowId(int row) const;
    QString rowParent(int row) const;
    QString rowType(int row) const;
    // The rows from the first definition row on whose parent cell lists `parentId`
    // (ListHasItem with ";"), in table order.
    QVector<int> ChildRows(const QString& parentId) const;

    // Resolves `row` into the working row along the selection path of the state (nearest
    // ancestor first): empty cells inherited, "&" replaced by the ancestor's value, the cell
    // macros expanded. The first two columns are never inherited.
    void BuildActiveDefinition(int row);

private:
    void invalidateTitles();
    const QStringList& upperTitles() const;
    QString expandCellMacros(const QString& cell) const;

    TOvGridModel& m_grid;
    DefinitionState& m_state;
    QList<QPair<QString, QString>> m_overrides;
    ColumnCache m_cache;
    QList<QMetaObject::Connection> m_connections;
    mutable QStringList m_upperTitles;
    mutable bool m_titlesValid = false;
    mutable QHash<QString, int> m_indexCache;
    // Parent id -> child rows; built on first use, dropped when any row but the working row
    // changes.
    mutable QHash<QString, QVector<int>> m_children;
    mutable bool m_childrenValid = false;
};
