#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Names of a DXF file's tables (layers, line types, blocks, multiline styles) in first-seen
// order, each with the handle it was given (empty where the table gives none); looked up
// without regard to case, so each name is kept in the form in which it was first met.
class DxfNameList
{
public:
    // False when the name is there already.
    bool add(const QString& name, const QString& handle = QString())
    {
        // A name met before as it stands needs no folding (most members repeat a layer).
        if (m_seen.contains(name))
            return false;
        m_seen.insert(name);
        const QString key = name.toCaseFolded();
        if (m_index.contains(key))
            return false;
        m_index.insert(key, int(m_names.size()));
        m_names << name;
        m_handles << handle;
        return true;
    }
    int indexOf(const QString& name) const { return m_index.value(name.toCaseFolded(), -1); }
    // The handle of the name, empty when it is not listed.
    QString handleOf(const QString& name) const
    {
        const int i = indexOf(name);
        return i < 0 ? QString() : m_handles[i];
    }

    int count() const { return int(m_names.size()); }
    const QString& name(int i) const { return m_names[i]; }
    const QString& handle(int i) const { return m_handles[i]; }

private:
    QStringList m_names;
    QStringList m_handles;
    QHash<QString, int> m_index;
    QSet<QString> m_seen; // every name added, as it was written
};
