/*
 * Gives one interface to a list of points held either in a grid, found by its column titles, or in
 * memory; GeoTableType chooses which. Rows count from 1 in both, and a table must be active before
 * points can be read or added. For the grid, rowOfNumber keeps an index from number to row, which
 * the grid's change signals void and addToGrid keeps up by itself under m_writing.
 * LoadFromPointBase feeds a point file through AddPoint and then reports what was skipped or cut.
 */
#include "tools/pointtable/geotable.h"

#include "common/dialogservice.h"
#include "common/geopnt.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/ovgrid.h"
#include "tools/pointtable/pointbase.h"

#include <QScopedValueRollback>

#include <initializer_list>
#include <optional>

namespace {

// The titles are tried in the order given, so with both "Nr" and "Numer" in the grid "Nr" is
// taken; -1 when none is there.
int firstColumn(const TOvGridModel& grid, std::initializer_list<const char*> titles)
{
    for (const char* title : titles) {
        const int col = grid.ColIndexByTitle(QString::fromLatin1(title));
        if (col >= 0)
            return col;
    }
    return -1;
}

// An empty cell is a missing value, not a zero.
double cellValue(const TOvGridModel& grid, int col, int row)
{
    if (col < 0)
        return MissingValue;
    const QString text = grid.cell(col, row).trimmed();
    return text.isEmpty() ? MissingValue : StrToFloatTolerant(text);
}

} // namespace

TGeoTable::TGeoTable(QObject* owner)
    : QObject(owner)
{
}

TGeoTable::~TGeoTable()
{
    SetActive(false);
}

void TGeoTable::setOvGrid(TOvGrid* grid)
{
    // The old grid is let go first, or its later changes would still void the index of the new
    // one.
    if (m_grid)
        disconnect(&m_grid->gridModel(), nullptr, this, nullptr);
    m_grid = grid;
    m_rowsKnown = false;
    if (!grid)
        return;
    const auto changed = [this] {
        // The table's own writes keep the index right and so must not void it; after other changes
        // the next rowOfNumber builds it anew.
        if (!m_writing)
            m_rowsKnown = false;
    };
    connect(&grid->gridModel(), &TOvGridModel::cellChanged, this, changed);
    connect(&grid->gridModel(), &TOvGridModel::reshaped, this, changed);
}

int TGeoTable::rowOfNumber(int numberColumn, const QString& number)
{
    const TOvGridModel& grid = m_grid->gridModel();
    if (!m_rowsKnown) {
        m_rowOfNumber.clear();
        // Going upwards, a later insert replaces an earlier one: a number in rows 5 and 2 ends at
        // 2. Row 0 is no point row, as in Count().
        for (int r = grid.rowCount() - 1; r >= 1; --r) // the first row of a number wins
            m_rowOfNumber.insert(grid.cell(numberColumn, r), r);
        m_rowsKnown = true;
    }
    return m_rowOfNumber.value(number, -1);
}

int TGeoTable::Count() const
{
    if (!m_active)
        return -1;
    switch (GeoTableType) {
    case TGeoTableType::gttOvGrid: return m_grid ? m_grid->gridModel().rowCount() - 1 : -1;
    case TGeoTableType::gttMemory: return int(m_points.size());
    default: return -1;
    }
}

void TGeoTable::SetActive(bool value)
{
    if (GeoTableType == TGeoTableType::gttDB || GeoTableType == TGeoTableType::gttBinFile)
        return;
    m_active = value;
}

TGeoTable::GridColumns TGeoTable::gridColumns() const
{
    const TOvGridModel& grid = m_grid->gridModel();
    GridColumns c;
    c.number = firstColumn(grid, {"Nr", "Numer", "Number", "No"});
    c.x = firstColumn(grid, {"X"});
    c.y = firstColumn(grid, {"Y"});
    c.h = firstColumn(grid, {"H", "Z"});
    c.code = firstColumn(grid, {"Code", "Kod"});
    return c;
}

// The values come out as h, y, x, while AddPoint takes x, y, h; the compiler would not notice a
// mix-up. They are emptied first, so a return of 0 leaves no old point in them.
int TGeoTable::GetPoint(int row, QString& number, double& h, double& y, double& x,
                        QString& code) const
{
    number.clear();
    code.clear();
    x = y = h = MissingValue;
    if (row < 1 || row > Count())
        return 0;
    switch (GeoTableType) {
    case TGeoTableType::gttOvGrid: {
        const TOvGridModel& grid = m_grid->gridModel();
        const GridColumns c = gridColumns();
        if (c.number >= 0)
            number = grid.cell(c.number, row);
        if (c.code >= 0)
            code = grid.cell(c.code, row);
        x = cellValue(grid, c.x, row);
        y = cellValue(grid, c.y, row);
        h = cellValue(grid, c.h, row);
        return 1;
    }
    case TGeoTableType::gttMemory: {
        const TGeoPointGNSS& p = m_points[std::size_t(row - 1)];
        number = p.Number;
        code = p.Code;
        x = p.X;
        y = p.Y;
        h = p.H;
        return 1;
    }
    default: return 0;
    }
}

bool TGeoTable::addToGrid(const QString& number, const QString& code, double x, double y, double h)
{
    if (!m_grid)
        return false;
    TOvGridModel& grid = m_grid->gridModel();
    const GridColumns c = gridColumns();
    // A number already in the grid has its row overwritten; a new one goes to the first empty row.
    int row = c.number >= 0 ? rowOfNumber(c.number, number) : -1;
    const QScopedValueRollback writing(m_writing, true);
    if (row < 0) {
        grid.GoTo1stEmptyRow(true);
        row = grid.row();
        // The grid's signals are ignored during the write, so the new row is entered in the index
        // by hand.
        if (c.number >= 0 && m_rowsKnown)
            m_rowOfNumber.insert(number, row);
    }
    grid.setCell(c.number, row, number);
    grid.setCell(c.code, row, code);
    grid.setCell(c.x, row, FloatToStrDec(3, x));
    grid.setCell(c.y, row, FloatToStrDec(3, y));
    grid.setCell(c.h, row, FloatToStrDec(3, h));
    m_lastRow = row;
    return true;
}

bool TGeoTable::AddPoint(const QString& number, const QString& code, double x, double y, double h,
                         bool* numberCut)
{
    if (numberCut)
        *numberCut = false;
    if (!m_active || number.isEmpty())
        return false;
    switch (GeoTableType) {
    case TGeoTableType::gttOvGrid: return addToGrid(number, code, x, y, h);
    case TGeoTableType::gttMemory: {
        TGeoPointGNSS p;
        // Counted before the push, so the first point gets 1, the row GetPoint finds it under.
        // Unlike the grid, memory keeps a second point of the same number beside the first.
        p.Index = Count() + 1;
        p.Number = number.left(NumberLength);
        p.Code = CutPointCode(code);
        p.X = x;
        p.Y = y;
        p.H = h;
        m_points.push_back(p);
        if (numberCut)
            *numberCut = number.size() > NumberLength;
        return true;
    }
    default: return false;
    }
}

bool TGeoTable::Next()
{
    if (m_current >= Count())
        return false;
    ++m_current;
    return true;
}

int TGeoTable::LoadFromPointBase(const QString& fileName)
{
    if (!CheckPointBaseProgram())
        return 0;
    int cut = 0;
    QString error;
    // The grid's views hear of the new rows once.
    std::optional<TOvGridModel::UpdateScope> scope;
    if (GeoTableType == TGeoTableType::gttOvGrid && m_grid)
        scope.emplace(&m_grid->gridModel());
    const PointListSkipped skipped = LoadPointBase(
        [&](const QString& number, const QString& code, double x, double y, double h) {
            bool numberCut = false;
            AddPoint(number, code, x, y, h, &numberCut);
            cut += numberCut ? 1 : 0;
        },
        fileName, error);
    // Ended before the messages, so that the grid's views know the new rows while a dialog waits.
    scope.reset();
    if (skipped.lines > 0)
        DialogService::current().showMessage(
            MessageRequest(SkippedLinesMessage(fileName, skipped), MsgDlgType::Warning, mbOK));
    // Cuts come from the memory table alone; addToGrid passes numbers on whole.
    if (cut > 0)
        DialogService::current().showMessage(MessageRequest(
            LangMsg(QStringLiteral("GeoTableMsgNumbersCut"),
                    QStringLiteral("Numery %1 punktów były dłuższe niż %2 znaków i zostały skrócone; "
                                   "punkty o takim samym początku numeru mają teraz ten sam numer."))
                .arg(cut)
                .arg(NumberLength),
            MsgDlgType::Warning, mbOK));
    return 1;
}
