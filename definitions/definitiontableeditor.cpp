/*
 * Carries out edits at the grid's current cell and reports each as a Result: done, refused with a
 * message, or refused silently when the message is empty. Inserting, copying and deleting a row
 * first pass checkMovableRow, then change the grid and end in rowsChanged, because the category
 * list refers to rows by number. A title given for a new or renamed column is checked against the
 * existing ones before it is written. fillFromElement writes cells by column title through the
 * table.
 */
#include "definitions/definitiontableeditor.h"

#include "cadbridge/state/cadkinds.h"
#include "common/numbers.h"
#include "common/ovgridmodel.h"
#include "definitions/catalogue.h"
#include "definitions/definitiontable.h"
#include "model/pickproperties.h"

namespace {

// Exactly five characters: ColumnTitle cuts that many off the header cell, so a longer or shorter
// code would spoil the titles.
const QString kColumnCode = QStringLiteral("t   l");

} // namespace

void SetDefaultDefinitionGrid(TOvGridModel& grid)
{
    // "id" and "obiekt nadrzędny" stay first and second, the positions DefinitionTable falls back
    // to when these titles are missing. Some titles hold Polish letters, hence fromUtf8 below.
    const struct
    {
        const char* title;
        int width;
    } columns[] = {
        {"id", 34},           {"obiekt nadrzędny", 43},  {"typ", 44},
        {"kod", 24},          {"opis", 89},              {"warstwa", 29},
        {"kolor", 27},        {"nr grubości linii", 38}, {"styl linii", 29},
        {"nazwa symbolu", 40}, {"domyślny tekst", 46},   {"wys. tekstu", 51},
        {"wys./szer. tekstu", 48}, {"atrybuty tekstu", 42}, {"wyrównanie tekstu", 89},
        {"inne atrybuty", 64}, {"komenda użytkownika", 64}, {"plik", 56},
        {"notatka", 64},
    };
    grid.setColCount(int(std::size(columns)));
    grid.setRowCount(20);
    for (int col = 0; col < int(std::size(columns)); ++col) {
        grid.setCell(col, 0, kColumnCode + QString::fromUtf8(columns[col].title));
        grid.setColWidth(col, columns[col].width);
    }
}

DefinitionTableEditor::DefinitionTableEditor(Catalogue& catalogue)
    : m_catalogue(catalogue)
    , m_table(catalogue.table())
{
}

DefinitionTableEditor::Result DefinitionTableEditor::checkMovableRow(const QString& refusal) const
{
    // Row 3 is the first that passes; a negative current row would be refused as well.
    if (m_table.grid().row() < DefinitionRows::First)
        return {false, refusal};
    return {true, {}};
}

// Rows moved: the catalogue's entries and the selection path name rows, so the category list
// is built again.
void DefinitionTableEditor::rowsChanged()
{
    m_catalogue.FillCategoryList();
}

DefinitionTableEditor::Result DefinitionTableEditor::insertRow()
{
    Result result = checkMovableRow(
        QStringLiteral("Nad wierszem domyślnym definicji nie można wstawić wiersza."));
    if (!result)
        return result;
    m_table.grid().InsRow();
    rowsChanged();
    return result;
}

DefinitionTableEditor::Result DefinitionTableEditor::duplicateRow()
{
    Result result = checkMovableRow(
        QStringLiteral("Nagłówka, wiersza roboczego ani wiersza domyślnego nie można powielić."));
    if (!result)
        return result;
    // The copy goes below: the rows the history and the selection name keep their place, and
    // the original stays current where the copy would have been.
    TOvGridModel& grid = m_table.grid();
    const int row = grid.row();
    const QStringList cells = grid.rowCells(row);
    // InsRow inserts at the current row, so the row below is made current first; the last row has
    // none below it, and the grid grows instead. With 20 rows, copying row 7 fills a new row 8,
    // and copying row 19 fills row 20. The copy carries the same id, and FindDefinitionRow returns
    // the upper of the two, the original.
    if (row + 1 < grid.rowCount()) {
        grid.setRow(row + 1);
        grid.InsRow();
    } else {
        grid.setRowCount(grid.rowCount() + 1);
    }
    grid.setRowCells(row + 1, cells);
    grid.setRow(row);
    rowsChanged();
    return result;
}

DefinitionTableEditor::Result DefinitionTableEditor::deleteRow()
{
    Result result = checkMovableRow(
        QStringLiteral("Nagłówka, wiersza roboczego ani wiersza domyślnego nie można usunąć."));
    if (!result)
        return result;
    // The rebuild has to follow the deletion: once row 5 is gone, the former row 6 is row 5.
    m_table.grid().DelRow();
    rowsChanged();
    return result;
}

DefinitionTableEditor::Result DefinitionTableEditor::rowMoved()
{
    rowsChanged();
    return {true, {}};
}

// ColumnIndex is asked besides the grid because it follows the column overrides: a name redirected
// to an existing column counts as taken. An empty name is refused without a message.
DefinitionTableEditor::Result DefinitionTableEditor::checkNewTitle(const QString& name) const
{
    if (name.isEmpty())
        return {};
    // ColumnIndex finds the first column of a title: a second one would never be read.
    if (m_table.grid().ColIndexByTitle(name) >= 0 || m_table.ColumnIndex(name) >= 0)
        return {false, QStringLiteral("Kolumna \"%1\" już istnieje.").arg(name)};
    return {true, {}};
}

DefinitionTableEditor::Result DefinitionTableEditor::insertColumn(const QString& name)
{
    Result result = checkNewTitle(name);
    if (result)
        m_table.grid().InsCol(kColumnCode + name);
    return result;
}

DefinitionTableEditor::Result DefinitionTableEditor::duplicateColumn()
{
    // No title check here: both columns carry one title, and ColumnIndex returns the left one
    // until one of them is renamed.
    m_table.grid().DupeCol();
    return {true, {}};
}

DefinitionTableEditor::Result DefinitionTableEditor::renameColumn(const QString& name)
{
    TOvGridModel& grid = m_table.grid();
    const int col = grid.col();
    if (name.isEmpty() || name == m_table.ColumnTitle(col))
        return {};
    // Another case of the same title is this column's own.
    if (name.compare(m_table.ColumnTitle(col), Qt::CaseInsensitive) != 0) {
        Result result = checkNewTitle(name);
        if (!result)
            return result;
    }
    // The header cell is written whole, so whatever format code the column had becomes
    // kColumnCode.
    grid.setCell(col, DefinitionRows::Header, kColumnCode + name);
    return {true, {}};
}

DefinitionTableEditor::Result DefinitionTableEditor::deleteColumn()
{
    m_table.grid().DelCol();
    return {true, {}};
}

int DefinitionTableEditor::find(const QString& text, bool down)
{
    TOvGridModel& grid = m_table.grid();
    if (text.isEmpty())
        return -1;
    const QString wanted = text.toUpper();
    const int col = grid.col();
    // The search starts one row beyond the current one, so repeating it moves on, and it does not
    // wrap around. Upwards from row 3 it looks at nothing and gives -1; downwards from row 0 it
    // also passes rows 1 and 2.
    const int step = down ? 1 : -1;
    // Upwards the search ends at the first definition row: the rows above it are no definitions.
    for (int row = grid.row() + step; down ? row < grid.rowCount() : row >= DefinitionRows::First; row += step) {
        if (grid.cell(col, row).toUpper().contains(wanted)) {
            grid.setRow(row);
            return row;
        }
    }
    return -1;
}

DefinitionTableEditor::Result DefinitionTableEditor::fillFromElement(const ElementProperties& element,
                                                                     int cadKind, double mapScale)
{
    // Both text checks come before the first write, so a refusal leaves the row untouched. The
    // negated comparisons also refuse NaN, and both tested numbers are divisors further down.
    const bool text = element.kindWord == u"Text" || element.kindWord == u"Text1";
    if (text && !(mapScale > 0.0))
        return {false, QStringLiteral("Skala mapy nie jest większa od zera: nie można przeliczyć wysokości tekstu.")};
    if (text && !(element.height > 0.0))
        return {false, QStringLiteral("Wskazany tekst ma zerową wysokość: nie można przeliczyć jego wysokości i proporcji.")};

    const int row = m_table.grid().row();
    // The result of SetCell is ignored, so a property whose column the table lacks is skipped. The
    // raw cell is replaced whole, along with any variants it held for other scales.
    const auto set = [&](const QString& column, const QString& value) { m_table.SetCell(column, row, value); };
    set(QStringLiteral("typ"), element.kindWord);
    const bool layerName = cadKind != CadKind::Ustn7 && m_table.ColumnIndex(QStringLiteral("nazwa warstwy")) >= 0;
    set(layerName ? QStringLiteral("nazwa warstwy") : QStringLiteral("warstwa"), element.layer);
    set(QStringLiteral("kolor"), QString::number(element.color));
    set(QStringLiteral("nr grubości linii"), FloatToStrComma(-1, element.weight));
    set(QStringLiteral("styl linii"), element.lineStyle);
    // The height is reduced to the map scale and multiplied by 1000: 1.0 at scale 500 gives 1.0 *
    // 1000 / 500 = 2. A width of 0.8 at that height gives the ratio 0.8.
    if (text) {
        set(QStringLiteral("wys. tekstu"), RoundFloatToStr(3, element.height * 1000.0 / mapScale));
        set(QStringLiteral("wys./szer. tekstu"), RoundFloatToStr(3, element.width / element.height));
        set(QStringLiteral("domyślny tekst"), element.text);
    } else if (element.kindWord == u"Symbol") {
        set(QStringLiteral("nazwa symbolu"), element.blockName);
    }
    return {true, {}};
}
