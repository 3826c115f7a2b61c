/*
 * Keeps a list of recently used elements, newest first, whose keys are grid row numbers, and keeps
 * those numbers right when the grid changes shape. Before a reshape remember() notes what stands
 * in each row of each entry; after it follow() looks the same contents up again and rewrites the
 * keys. The two signals therefore have to come as a pair, with the entries unchanged in between.
 * Changes to the list are reported through onChanged.
 */
#include "definitions/elementhistory.h"

#include "common/ovgridmodel.h"
#include "definitions/definitiontable.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

// Splits a key into its row numbers, skipping empty parts: "12;15;" gives "12" and "15".
QStringList keyRows(const QString& key)
{
    static const QRegularExpression separators(QStringLiteral("[;\\r\\n]"));
    return key.split(separators, Qt::SkipEmptyParts);
}

} // namespace

ElementHistory::ElementHistory(DefinitionTable& table)
    : m_table(table)
{
    TOvGridModel* grid = &table.grid();
    m_connections.append(QObject::connect(grid, &TOvGridModel::aboutToReshape, grid,
                                          [this] { remember(); }));
    m_connections.append(
        QObject::connect(grid, &TOvGridModel::reshaped, grid, [this] { follow(); }));
}

// The lambdas capture this while the grid is their context, so they must be cut here or a grid
// that lives longer would call into a destroyed history.
ElementHistory::~ElementHistory()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

void ElementHistory::add(const QString& key, const std::function<QString()>& caption)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // A known key only moves to the front and keeps its stored caption; the caption function
        // is called for new keys alone.
        if (m_entries[i].Key == key) {
            m_entries.move(i, 0);
            changed();
            return;
        }
    }
    m_entries.prepend({key, caption ? caption() : QString()});
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
    changed();
}

void ElementHistory::moveToFront(int position)
{
    // Position 0 is already in front, so neither it nor a position outside the list triggers a
    // notification.
    if (position <= 0 || position >= m_entries.size())
        return;
    m_entries.move(position, 0);
    changed();
}

void ElementHistory::ClearHistory()
{
    m_entries.clear();
    m_remembered.clear();
    changed();
}

QString ElementHistory::shortcutOf(int position)
{
    switch (position) {
    case 0: return QStringLiteral("F8");
    case 1: return QStringLiteral("F7");
    default: return QString();
    }
}

void ElementHistory::changed()
{
    if (onChanged)
        onChanged();
}

// Joins the row's own cells into a fingerprint. A row with all five cells blank gives an empty
// list, which findRow() cannot match.
QStringList ElementHistory::identityOf(int row) const
{
    static const QStringList columns = {QStringLiteral("id"), QStringLiteral("obiekt nadrzędny"),
                                        QStringLiteral("typ"), QStringLiteral("kod"),
                                        QStringLiteral("opis")};
    QStringList identity;
    bool any = false;
    for (const QString& column : columns) {
        identity.append(m_table.RawCell(column, row));
        any = any || !identity.last().isEmpty();
    }
    return any ? identity : QStringList();
}

void ElementHistory::remember()
{
    m_remembered.clear();
    for (const THistElm& entry : m_entries) {
        QVector<QStringList> rows;
        for (const QString& row : keyRows(entry.Key))
            rows.append(identityOf(row.toInt()));
        m_remembered.append(rows);
    }
}

int ElementHistory::findRow(const QStringList& identity, int near) const
{
    // The titles, the working row and the defaults never move.
    if (near >= 0 && near < DefinitionRows::First)
        return near;
    if (identity.isEmpty())
        return -1;
    if (near < m_table.rowCount() && identityOf(near) == identity)
        return near;
    // Of several rows with the same identity the nearest to the old position wins: from row 20,
    // matches at 17 and 22 give 22. On a tie the upper row stays, as the comparison is strict.
    int best = -1;
    for (int row = DefinitionRows::First; row < m_table.rowCount(); ++row) {
        if (identityOf(row) == identity && (best < 0 || std::abs(row - near) < std::abs(best - near)))
            best = row;
    }
    return best;
}

// A row whose identity stands nowhere any more takes its entry with it; two entries that now
// name the same rows become one.
void ElementHistory::follow()
{
    // The two lists are matched by index, so a different count makes the notes useless and the
    // keys stay as they are.
    if (m_remembered.size() != m_entries.size()) {
        m_remembered.clear();
        return;
    }
    QList<THistElm> followed;
    bool moved = false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QStringList rows = keyRows(m_entries[i].Key);
        QStringList now;
        for (qsizetype r = 0; r < rows.size() && r < m_remembered[i].size(); ++r) {
            const int row = findRow(m_remembered[i][r], rows[r].toInt());
            if (row < 0)
                break;
            now.append(QString::number(row));
        }
        // One lost row stops the inner loop and leaves the new list shorter, which drops the whole
        // entry.
        if (now.size() != rows.size()) {
            moved = true;
            continue;
        }
        // With one row inserted above both, "12;15" becomes "13;16".
        const QString key = now.join(u';');
        moved = moved || key != m_entries[i].Key;
        const bool duplicate = std::any_of(followed.cbegin(), followed.cend(),
                                           [&](const THistElm& e) { return e.Key == key; });
        // The list runs from newest to oldest, so the more recent of two equal entries survives
        // with its caption.
        if (!duplicate)
            followed.append({key, m_entries[i].Caption});
    }
    m_remembered.clear();
    if (moved) {
        m_entries = followed;
        changed();
    }
}
