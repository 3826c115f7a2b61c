/*
 * Answers queries on the definition grid by column title, id and parent id, and keeps indexes so
 * that repeated queries need no new scan. Reads by column name go through ColumnIndex, which
 * applies the configured overrides; DefinitionCell then adds the scale variant. The grid's signals
 * keep the indexes current: a header change or a reshape renews titles and column indexes at once
 * and drops the child lists, while a change in another row, the working row excepted, drops just
 * the child lists, which ChildRows builds again when next needed.
 */
#include "definitions/definitiontable.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/ovgridmodel.h"
#include "common/tokenizer.h"
#include "definitions/cellrules.h"
#include "definitions/definitionstate.h"

#include <algorithm>
#include <array>

namespace {

// Columns whose cells hold one value per scale index.
bool isPerScaleColumn(const QString& name)
{
    // Compared in exact case with the name the caller asks for, so callers have to spell these
    // names as they stand here to get the scale variant.
    static const std::array<QString, 6> names = {
        QStringLiteral("nr grubości linii"), QStringLiteral("styl linii"),
        QStringLiteral("nazwa symbolu"),     QStringLiteral("wys. tekstu"),
        QStringLiteral("szer. tekstu"),      QStringLiteral("wys./szer. tekstu"),
    };
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isUstnKind(int kind)
{
    return kind == CadKind::Ustn7 || kind == CadKind::Ustn;
}

bool isAcadFamily(int kind)
{
    return kind == CadKind::AcadR14 || kind == CadKind::Acad || kind == CadKind::Icad;
}

} // namespace

DefinitionTable::DefinitionTable(TOvGridModel& grid, DefinitionState& state)
    : m_grid(grid)
    , m_state(state)
{
    // The working row is left out because ChildRows starts at row 3 and does not list it, so
    // rewriting it keeps the child lists valid.
    m_connections.append(
        QObject::connect(&m_grid, &TOvGridModel::cellChanged, &m_grid, [this](int, int row) {
            if (row == DefinitionRows::Header)
                invalidateTitles();
            else if (row != DefinitionRows::Active)
                m_childrenValid = false;
        }));
    m_connections.append(QObject::connect(&m_grid, &TOvGridModel::reshaped, &m_grid,
                                          [this] { invalidateTitles(); }));
}

DefinitionTable::~DefinitionTable()
{
    // The grid is the context object of both connections, so they would outlive this table and run
    // the lambdas with a dangling this.
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

void DefinitionTable::setColumnOverrides(const QList<QPair<QString, QString>>& overrides)
{
    m_overrides = overrides;
    invalidateTitles();
}

void DefinitionTable::invalidateTitles()
{
    // The flags and the index cache are reset before the refresh: RefreshColumnIndexes calls
    // ColumnIndex, which would otherwise answer from the old entries and fill m_cache with
    // outdated columns.
    m_titlesValid = false;
    m_childrenValid = false;
    m_indexCache.clear();
    RefreshColumnIndexes();
}

const QStringList& DefinitionTable::upperTitles() const
{
    if (!m_titlesValid) {
        m_upperTitles.clear();
        for (int col = 0; col < m_grid.colCount(); ++col)
            m_upperTitles.append(ColumnTitle(col).toUpper());
        m_titlesValid = true;
    }
    return m_upperTitles;
}

int DefinitionTable::ColumnIndex(const QString& name) const
{
    // Misses are remembered as -1 too, so the cache has to be emptied before a column added later
    // can be found.
    const auto cached = m_indexCache.constFind(name);
    if (cached != m_indexCache.constEnd())
        return cached.value();
    QString sought = name;
    // An override is followed once and replaces the name entirely: with the pair kolor, barwa a
    // query for KOLOR seeks BARWA, and a column titled kolor is not considered.
    for (const auto& [key, value] : m_overrides) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            sought = value;
            break;
        }
    }
    const int index = int(upperTitles().indexOf(sought.toUpper()));
    m_indexCache.insert(name, index);
    return index;
}

QString DefinitionTable::ColumnTitle(int col) const
{
    return m_grid.cell(col, DefinitionRows::Header).mid(5);
}

int DefinitionTable::columnCount() const
{
    return m_grid.colCount();
}

int DefinitionTable::rowCount() const
{
    return m_grid.rowCount();
}

QString DefinitionTable::RawCell(const QString& name, int row) const
{
    const int col = ColumnIndex(name);
    return col < 0 ? QString() : m_grid.cell(col, row);
}

bool DefinitionTable::SetCell(const QString& name, int row, const QString& value)
{
    const int col = ColumnIndex(name);
    if (col < 0)
        return false;
    m_grid.setCell(col, row, value);
    return true;
}

QString DefinitionTable::DefinitionCell(const QString& name, int row) const
{
    QString value = RawCell(name, row);
    // The variant is picked before the "#" test, so a "#" given for one scale reads as empty at
    // that scale.
    if (isPerScaleColumn(name))
        value = PickScaleVariant(value, m_state.ScaleIndex);
    if (value == QLatin1String("#"))
        value.clear();
    return value;
}

QString DefinitionTable::ActiveCell(const QString& name) const
{
    return DefinitionCell(name, DefinitionRows::Active);
}

void DefinitionTable::RefreshColumnIndexes()
{
    m_cache.id = ColumnIndex(QStringLiteral("id"));
    m_cache.parent = ColumnIndex(QStringLiteral("obiekt nadrzędny"));
    m_cache.opis = ColumnIndex(QStringLiteral("opis"));
    m_cache.typ = ColumnIndex(QStringLiteral("typ"));
    m_cache.kod = ColumnIndex(QStringLiteral("kod"));
    m_cache.menuKolor = ColumnIndex(QStringLiteral("menu kolor"));
    m_cache.userCommand = ColumnIndex(QStringLiteral("komenda użytkownika"));
}

// The first two columns are the id and the parent ids when no column carries those titles.
QString DefinitionTable::rowId(int row) const
{
    return m_grid.cell(m_cache.id >= 0 ? m_cache.id : 0, row);
}

QString DefinitionTable::rowParent(int row) const
{
    return m_grid.cell(m_cache.parent >= 0 ? m_cache.parent : 1, row);
}

QString DefinitionTable::rowType(int row) const
{
    return m_cache.typ >= 0 ? m_grid.cell(m_cache.typ, row) : QString();
}

QVector<int> DefinitionTable::ChildRows(const QString& parentId) const
{
    const QString separator = QStringLiteral(";");
    if (parentId.contains(separator)) {
        // The index is keyed by single ids, so a parentId holding several is not found in it; such
        // a query scans the rows each time.
        QVector<int> rows;
        for (int row = DefinitionRows::First; row < m_grid.rowCount(); ++row) {
            if (ListHasItem(parentId, rowParent(row), separator))
                rows.append(row);
        }
        return rows;
    }
    // Splitting a parent cell at ";" lists the same ids as ListHasItem finds in it.
    if (!m_childrenValid) {
        m_children.clear();
        for (int row = DefinitionRows::First; row < m_grid.rowCount(); ++row) {
            const QStringList parents = rowParent(row).split(u';');
            for (qsizetype i = 0; i < parents.size(); ++i) {
                // A parent named twice in one cell gets the row once: in "a;b;a" the third part is
                // first found at 0, not 2, and is passed over. An empty cell splits into one empty
                // id, so its row is listed under the empty id.
                if (parents.indexOf(parents[i]) == i)
                    m_children[parents[i]].append(row);
            }
        }
        m_childrenValid = true;
    }
    return m_children.value(parentId);
}

int DefinitionTable::FindDefinitionRow(const QString& id) const
{
    // The search skips the working row, and 0 can mean not found because row 0 is the header.
    for (int row = DefinitionRows::Root; row < m_grid.rowCount(); ++row) {
        if (rowId(row) == id)
            return row;
    }
    return 0;
}

bool DefinitionTable::IsUndefinedForScale(int row) const
{
    // Fields are separated by "|"; a table read from the CSV form has them as ";", so both
    // split.
    QString flags = DefinitionCell(QStringLiteral("inne atrybuty"), row);
    flags.replace(u';', u'|');
    const int count = TokenCount(flags, TokBlankIsText);
    bool undefined = false;
    // With three or more fields the third names CAD families and the second is not read: "USTN"
    // there sets undefined for a kind that isAcadFamily accepts. A kind in neither family leaves
    // it false.
    if (count >= 3) {
        const QString family = GetToken(flags, TokBlankIsText, 3);
        if (isUstnKind(vkCadKind))
            undefined = !family.contains(QLatin1String("USTN"));
        else if (isAcadFamily(vkCadKind))
            undefined = !family.contains(QLatin1String("CAD"));
    } else if (count == 2) {
        const QString scales = GetToken(flags, TokBlankIsText, 2);
        // One character per scale index: "1011" gives 0 at index 2 and sets undefined, but gives 1
        // at index 3 and does not. A text shorter than the index leaves it false.
        const int index = m_state.ScaleIndex;
        undefined = index >= 1 && scales.size() >= index && scales[index - 1] == u'0';
    }
    if (undefined) {
        const QString platforms = DefinitionCell(QStringLiteral("platforma"), row);
        if (!platforms.isEmpty())
            undefined = platforms.contains(u',' + vkCadKindShortName(vkCadKind) + u',');
    }
    return undefined;
}
