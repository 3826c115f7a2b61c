// Resolving a definition into the working row: inheritance along the selection path, then the
// cell macros.

#include "common/functioncall.h"
#include "common/numbers.h"
#include "common/ovgridmodel.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionstate.h"

#include <algorithm>

namespace {

// "$case(selector,keys=value,...,default)": the value of the first middle argument whose
// ":"-separated keys name the selector, else the default.
void expandCase(QString& cell)
{
    const qsizetype start = cell.indexOf(QLatin1String("$case("));
    if (start < 0)
        return;
    // The search starts three characters past the opening bracket, so a ")" nearer than that does
    // not end the call. The first one found does, and an unclosed call leaves the cell as it is.
    const qsizetype end = cell.indexOf(u')', start + 9);
    if (end < 0)
        return;
    const FunctionCall call = ParseFunctionCall(cell.mid(start, end - start + 1), 99);
    const QStringList& args = call.args;
    if (args.size() < 3 || args.front().isEmpty())
        return;
    // The colons on both sides make a key match as a whole: in "$case(2,12=A,1:2=B,C)" the
    // selector ":2:" is not in ":12:" but is in ":1:2:", so the result is B.
    const QString selector = u':' + args.front() + u':';
    QString result = args.back();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        const qsizetype eq = args[i].indexOf(u'=');
        if (eq >= 0 && (u':' + args[i].left(eq) + u':').contains(selector)) {
            result = args[i].mid(eq + 1);
            break;
        }
    }
    cell.replace(start, end - start + 1, result);
}

} // namespace

// The order of the steps matters: "$$(" and "$(" references are filled in before "$case(" is read,
// so a selector may come from another column.
QString DefinitionTable::expandCellMacros(const QString& input) const
{
    QString cell = input;
    const qsizetype ref = cell.indexOf(QLatin1String("$$("));
    if (ref >= 0) {
        const qsizetype close = cell.indexOf(u')', ref + 3);
        const QString name = close < 0 ? QString() : cell.mid(ref + 3, close - ref - 3);
        if (!name.isEmpty())
            cell.replace(QLatin1String("$$(") + name + u')', ActiveCell(name));
    }
    if (cell.contains(QLatin1String("$("))) {
        // Columns are replaced from left to right, so a reference that comes in with one cell's
        // text is still expanded when its column lies further right.
        for (int other = 0; other < m_grid.colCount(); ++other) {
            cell.replace(QLatin1String("$(") + ColumnTitle(other) + u')',
                         m_grid.cell(other, DefinitionRows::Active));
        }
    }
    if (cell.contains(QLatin1String("$symbscale"))) {
        const long double scale = static_cast<long double>(m_state.GlobalRescale) *
                                  m_state.SymbRescale * m_state.CellScale;
        cell.replace(QLatin1String("$symbscale"), FloatToStrDec(4, scale));
    }
    expandCase(cell);
    return cell;
}

void DefinitionTable::BuildActiveDefinition(int row)
{
    constexpr int active = DefinitionRows::Active;
    if (row < active || row >= m_grid.rowCount())
        return;
    const int cols = m_grid.colCount();
    QStringList cells = m_grid.rowCells(row);
    cells.resize(cols);
    // The working row gets an id of its own in place of the source row's; without an id column it
    // goes into column 0.
    cells[m_cache.id >= 0 ? m_cache.id : 0] = LastAttrId;

    const int depth = std::clamp(m_state.SelectionDepth, 0, SelectionPathCapacity);
    // The nearest ancestor comes first, and an "&" it brings in is filled by the next one up that
    // has text: "a&" under "b&" under "c" becomes "ab&", then "abc". An empty cell takes the
    // inherited text whole, including its "&".
    for (int level = depth - 1; level >= 0; --level) {
        const int ancestor = m_state.SelectionPath[level];
        if (ancestor < DefinitionRows::Root || ancestor >= m_grid.rowCount())
            continue;
        for (int col = 2; col < cols; ++col) {
            const QString inherited = m_grid.cell(col, ancestor);
            QString& cell = cells[col];
            if (cell.isEmpty())
                cell = inherited;
            else if (!inherited.isEmpty())
                cell.replace(u'&', inherited);
        }
    }

    // Macros read the working row, so it is written first; a cell is written back once
    // expanded, which the cells to its right then see.
    m_grid.setRowCells(active, cells);
    for (int col = 2; col < cols; ++col) {
        if (cells[col].contains(u'$'))
            m_grid.setCell(col, active, expandCellMacros(cells[col]));
    }
}
