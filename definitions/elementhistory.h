#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DefinitionTable;

// One entry of the element history: the selection key (rows of the selection path joined by
// ";") and the text of its menu item.
struct THistElm
{
    QString Key;
    QString Caption;
};

// The last picks of the catalogue, newest first, at most 20. A key names table rows, which
// move when rows are inserted, deleted or moved, or the table is read again: the history
// follows each of its rows to where the same row stands afterwards and drops an entry whose
// row is gone.
class ElementHistory
{
public:
    static constexpr int MaxEntries = 20;

    explicit ElementHistory(DefinitionTable& table);
    ~ElementHistory();
    ElementHistory(const ElementHistory&) = delete;
    ElementHistory& operator=(const ElementHistory&) = delete;

    const QList<THistElm>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // An entry of that key moves to the front; otherwise a new one is put there, its caption
    // asked of `caption` only then, and the oldest goes when there are more than 20.
    void add(const QString& key, const std::function<QString()>& caption);
    // Moves the entry at `position` to the front.
    void moveToFront(int position);
    void ClearHistory();

    // The menu "Historia" is rebuilt whenever the entries change.
    std::function<void()> onChanged;

    // The shortcut of a menu item: "F8" for the first, "F7" for the second, none after.
    static QString shortcutOf(int position);

private:
    void remember();
    void follow();
    // What tells a row apart: its id, parent, type, code and description.
    QStringList identityOf(int row) const;
    int findRow(const QStringList& identity, int near) const;
    void changed();

    DefinitionTable& m_table;
    QList<THistElm> m_entries;
    // The identity of every row the keys name, taken before the table changes shape.
    QVector<QVector<QStringList>> m_remembered;
    QList<QMetaObject::Connection> m_connections;
};
