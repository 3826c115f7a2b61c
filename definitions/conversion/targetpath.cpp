/*
 * Finds the table rows a schema's target path names, walking its tokens from the root down. A
 * token is either an id looked up directly or a description searched among the children of the row
 * found before it. Since a description may depend on the path above it, rows are built through the
 * shared selection path, which is put back afterwards. Built descriptions are cached, so the cache
 * has to be cleared when the table changes.
 */
#include "definitions/conversion/targetpath.h"

#include "common/tokenizer.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"

#include <QStringList>

#include <algorithm>

namespace {

// The selection path and depth as they were, however a build in between ends.
class SelectionPathGuard
{
public:
    explicit SelectionPathGuard(DefinitionState& state)
        : m_state(state)
        , m_path(state.SelectionPath)
        , m_depth(state.SelectionDepth)
    {
    }
    ~SelectionPathGuard()
    {
        m_state.SelectionPath = m_path;
        m_state.SelectionDepth = m_depth;
    }
    SelectionPathGuard(const SelectionPathGuard&) = delete;
    SelectionPathGuard& operator=(const SelectionPathGuard&) = delete;

private:
    DefinitionState& m_state;
    const std::array<int, SelectionPathCapacity> m_path;
    const int m_depth;
};

// The kind a "typ" cell gives a row, in the words of the source description.
QString rowKind(const QString& type)
{
    // Gives only three words, and wantedKind folds the source kinds to the same three so that the
    // two can be compared.
    if (type == u"Symbol" || type == u"Symbol1")
        return QStringLiteral("Symbol");
    if (type == u"Text" || type == u"Text1")
        return QStringLiteral("Text");
    return QStringLiteral("Line");
}

// Anything but "Symbol" and "Text" counts as a line, including "TextL" and an empty kind.
QString wantedKind(const QString& kind)
{
    return kind == u"Symbol" || kind == u"Text" ? kind : QStringLiteral("Line");
}

} // namespace

TargetResolver::TargetResolver(DefinitionTable& table)
    : m_table(table)
{
}

std::optional<std::vector<int>> TargetResolver::Resolve(const QString& path, const QString& kind)
{
    QString tabbed = path;
    tabbed.replace(u';', u'\t');
    const int count = TokenCount(tabbed, TokBlankIsText);
    // Entry 0 is the root row; the path's rows go to entries 1 to count.
    if (count < 1 || count >= SelectionPathCapacity)
        return std::nullopt;
    // Starting from the root gives the first token a parent to search under, and ancestors.back()
    // always has an entry.
    std::vector<int> rows{DefinitionRows::Root};
    for (int i = 1; i <= count; ++i) {
        const int row = rowOfToken(GetToken(tabbed, TokBlankIsText, i), rows, kind);
        // One unresolved token drops the whole path; no partial result is returned.
        if (row <= 0)
            return std::nullopt;
        rows.push_back(row);
    }
    // Callers get the path from the category down, without the root.
    rows.erase(rows.begin());
    return rows;
}

int TargetResolver::rowOfToken(const QString& token, const std::vector<int>& ancestors,
                               const QString& kind)
{
    if (token.isEmpty())
        return 0;
    // An id is looked up without regard to the ancestors; only a "*" token depends on its parent.
    if (!token.startsWith(u'*'))
        return m_table.FindDefinitionRow(token);
    const QString name = token.mid(1);
    // Only rows listing the parent can qualify: they are its children.
    const QVector<int> children = m_table.ChildRows(m_table.rowId(ancestors.back()));
    // A description held by one child is taken whatever its kind. If rows 12 (Text) and 15
    // (Symbol) share it and the source is "Text", 15 is met first but passed over for its kind,
    // and 12 is returned. When no sharer has the right kind the result is 0.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const int row = *it;
        if (!qualifies(row, name, ancestors))
            continue;
        const bool shared = std::any_of(children.cbegin(), children.cend(), [&](int other) {
            return other != row && qualifies(other, name, ancestors);
        });
        if (!shared || rowKind(m_table.rowType(row)) == wantedKind(kind))
            return row;
    }
    return 0;
}

bool TargetResolver::qualifies(int row, const QString& name, const std::vector<int>& ancestors)
{
    if (m_table.IsUndefinedForScale(row))
        return false;
    // The stored cell is compared first, so a row is built only when that text differs.
    return m_table.RawCell(QStringLiteral("opis"), row) == name ||
           builtOpis(row, ancestors) == name;
}

QString TargetResolver::builtOpis(int row, const std::vector<int>& ancestors)
{
    // The same row can read differently under other ancestors, so they are part of the key. The
    // commas keep rows 1,23 apart from 12,3.
    QString key = QString::number(row);
    for (const int ancestor : ancestors)
        key += u',' + QString::number(ancestor);
    const auto cached = m_builtOpis.constFind(key);
    if (cached != m_builtOpis.cend())
        return *cached;
    // The row is built along the path resolved so far, as the catalogue would build it there.
    DefinitionState& state = m_table.state();
    // Must be taken before the path is overwritten. The row goes right after its ancestors, and
    // the depth is its index.
    const SelectionPathGuard guard(state);
    std::copy(ancestors.cbegin(), ancestors.cend(), state.SelectionPath.begin());
    state.SelectionDepth = int(ancestors.size());
    state.SelectionPath[ancestors.size()] = row;
    m_table.BuildActiveDefinition(row);
    // Read straight after the build, because the next build overwrites the active row.
    const QString opis = m_table.RawCell(QStringLiteral("opis"), DefinitionRows::Active);
    m_builtOpis.insert(key, opis);
    return opis;
}
