#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class DefinitionTable;

// The target path of an import schema: the catalogue path of the target definition as tokens
// separated by ";", each a definition's id or "*" and its description ("opis"). A description
// shared by several definitions of one parent is taken by the row whose kind agrees with the
// source kind (ET), searched from the bottom of the table.
class TargetResolver
{
public:
    explicit TargetResolver(DefinitionTable& table);

    // The rows of the tokens from the category down, or nothing when a token names no row, is
    // empty, or the path is deeper than the selection path holds. The state's selection path
    // is left as it was found (the working row holds what the last build left).
    std::optional<std::vector<int>> Resolve(const QString& path, const QString& kind);

    // The descriptions built for rows are kept while the table stands; a new table, or a run
    // over another configuration, forgets them.
    void ClearCache() { m_builtOpis.clear(); }

private:
    int rowOfToken(const QString& token, const std::vector<int>& ancestors, const QString& kind);
    bool qualifies(int row, const QString& name, const std::vector<int>& ancestors);
    QString builtOpis(int row, const std::vector<int>& ancestors);

    DefinitionTable& m_table;
    QHash<QString, QString> m_builtOpis; // row and its ancestors -> the built "opis"
};
