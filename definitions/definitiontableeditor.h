#pragma once

#include <QString>

class Catalogue;
class DefinitionTable;
class TOvGridModel;
struct ElementProperties;

// The definition grid as the main window shows it before a configuration is loaded: 19 columns
// and 20 rows under the default titles (text columns, left-aligned), each at its width.
void SetDefaultDefinitionGrid(TOvGridModel& grid);

// The edits of the tab "Definicje" on the definition table, at the grid's current cell: rows
// and columns inserted, copied, deleted and renamed, a column searched, a row filled from a
// picked element. The titles, the working row and the root row (rows 0 to 2) stay where they
// are. After a row edit the category list is rebuilt (which sets the selection path afresh) and
// the element history follows its rows to where they stand now.
class DefinitionTableEditor
{
public:
    explicit DefinitionTableEditor(Catalogue& catalogue);

    // What an edit came to: done, or refused with a message for the user.
    struct Result
    {
        bool done = false;
        QString message;
        explicit operator bool() const { return done; }
    };

    // An empty row at the current one, the rows from there down by one.
    Result insertRow();
    // A copy of the current row next to it; the current row stays the original.
    Result duplicateRow();
    Result deleteRow();
    // A row the person dragged elsewhere (the grid keeps rows 0 to 2 in place).
    Result rowMoved();

    // A column "t   l" + name before the current one.
    Result insertColumn(const QString& name);
    // A copy of the current column before it (the same title until it is renamed).
    Result duplicateColumn();
    // The current column's title; empty, unchanged or another column's title is refused.
    Result renameColumn(const QString& name);
    Result deleteColumn();
    // Whether `name` could be a new column's title: not empty and no column found by it.
    Result checkNewTitle(const QString& name) const;

    // The next row (downwards) or the previous one (upwards, not above the first definition
    // row) whose cell in the current column holds the text, compared in upper case; it becomes
    // current. -1, nothing changed, when there is none.
    int find(const QString& text, bool down);

    // The current row's symbology from a picked element: kind, layer, colour, weight and line
    // style; for a text its height at the map scale, its width ratio and its text; for a
    // symbol its block name. A map scale or, for a text, a height of 0 has no such values:
    // the row is left as it is.
    Result fillFromElement(const ElementProperties& element, int cadKind, double mapScale);

private:
    // Rows 0 to 2 are not moved: a refusal for them, nothing otherwise.
    Result checkMovableRow(const QString& refusal) const;
    void rowsChanged();

    Catalogue& m_catalogue;
    DefinitionTable& m_table;
};
