#pragma once

#include <QHash>
#include <QString>
#include <QVector>

class DefinitionOptions;
class DefinitionTable;

// Whether a text definition's layer holds only texts of its object: no other definition of the
// same parent object that is defined at the scale and lies on that layer draws lines ("Line",
// "Spline", "Rectangle", "Circle", "Shape" in its "typ"). The sister definitions of an object
// are built once, when the first text of that object asks, so a walk over D definitions builds
// each of them once rather than all of them for every text.
class TextLayerRule
{
public:
    TextLayerRule(DefinitionTable& table, const DefinitionOptions& options);

    // During a walk: the working row holds `row`, reached along the state's selection path, and
    // `layer` is its layer name. The working row holds `row` again afterwards.
    bool TextOnlyLayer(int row, const QString& layer);

    // Definitions built so far (each sister once, and the asking text again after them).
    int builds() const { return m_builds; }

private:
    struct Sister
    {
        int row = 0;
        QString type;
        QString layer;
    };
    const QVector<Sister>& sistersUnder(int parentRow);

    DefinitionTable& m_table;
    const DefinitionOptions& m_options;
    // Keyed by the parent row and the rows of the path above it: a sister's layer is built
    // along that path.
    QHash<QString, QVector<Sister>> m_sisters;
    int m_builds = 0;
};
