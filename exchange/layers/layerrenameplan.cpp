/*
 * Turns the table rows into rename steps that can't collide with each other or with layers that
 * stay. Rows are first read in order into moves, then moves onto an occupied name are dropped
 * until nothing changes, and the rest are split into a step to a temporary name and a step to the
 * final one. Names are compared by their keys throughout, while the steps carry the drawing's own
 * spelling.
 */
#include "exchange/layers/layerrenameplan.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Folds a name to the form used in hashes and sets, so that "Wall" and "WALL" are one layer when
// case is ignored and two when it counts.
class NameKeys
{
public:
    explicit NameKeys(Qt::CaseSensitivity cs)
        : m_cs(cs)
    {
    }
    QString operator()(const QString& name) const
    {
        return m_cs == Qt::CaseInsensitive ? name.toUpper() : name;
    }

private:
    Qt::CaseSensitivity m_cs;
};

} // namespace

LayerRenamePlan PlanLayerRenames(const QStringList& drawingLayers,
                                 const std::vector<LayerRenameRow>& rows,
                                 const LayerRenameRules& rules)
{
    const NameKeys key(rules.names);
    QHash<QString, QString> existing; // key -> the drawing's spelling
    for (const QString& layer : drawingLayers)
        existing.insert(key(layer), layer);

    LayerRenamePlan plan;
    const auto skip = [&](int row, const LayerRenameRow& r, const QString& reason) {
        plan.skipped.push_back({row, r.oldName, r.newName, reason});
    };
    QHash<QString, QString> firstNewName; // old key -> new name of its first row
    std::vector<std::pair<QString, QString>> moves;   // (drawing name, new name)
    QHash<QString, int> movesFrom;                    // old key -> index in moves
    QHash<QString, QString> targets;                  // new key -> old name that takes it
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LayerRenameRow& r = rows[i];
        // Blank rows count too, so the number matches the table on screen.
        const int rowNumber = int(i) + 1;
        const QString oldName = r.oldName.trimmed();
        const QString newName = r.newName.trimmed();
        if (oldName.isEmpty() && newName.isEmpty())
            continue;
        const QString oldKey = key(oldName);
        if (const auto first = firstNewName.constFind(oldKey); first != firstNewName.constEnd()) {
            if (key(*first) != key(newName))
                skip(rowNumber, r, QStringLiteral("warstwa ma już nową nazwę we wcześniejszym wierszu"));
            continue;
        }
        // Remembered before the checks below, so the first row decides even when it is skipped
        // itself: after A with an empty new name, a later A to B is reported and not carried out.
        firstNewName.insert(oldKey, newName);
        if (!existing.contains(oldKey))
            continue;
        if (newName.isEmpty()) {
            skip(rowNumber, r, QStringLiteral("pusta nowa nazwa"));
            continue;
        }
        if (!rules.fixedLayer.isEmpty() && oldKey == key(rules.fixedLayer)) {
            skip(rowNumber, r, QStringLiteral("tej warstwy nie można przemianować"));
            continue;
        }
        // Compared exactly even when case is ignored, so "Wall" to "WALL" is still a rename.
        if (oldName.compare(newName, Qt::CaseSensitive) == 0)
            continue;
        const QString newKey = key(newName);
        if (targets.contains(newKey)) {
            skip(rowNumber, r, QStringLiteral("tę nazwę otrzymuje już warstwa ") + targets.value(newKey));
            continue;
        }
        targets.insert(newKey, existing.value(oldKey));
        movesFrom.insert(oldKey, int(moves.size()));
        moves.emplace_back(existing.value(oldKey), newName);
    }

    // A new name that a layer keeps (one that does not move away) would be taken twice. Dropping
    // a move may leave its own layer in place and so block another one: repeat until settled.
    std::vector<bool> dropped(moves.size(), false);
    // Layers A, B, C with A to B and B to C: the first pass keeps A to B, since B is to move, but
    // drops B to C, since C stays. The second pass drops A to B, and the third finds nothing. Each
    // repeated pass has dropped at least one move, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t m = 0; m < moves.size(); ++m) {
            if (dropped[m])
                continue;
            const QString newKey = key(moves[m].second);
            if (newKey == key(moves[m].first) || !existing.contains(newKey))
                continue; // a change of case only, or a free name
            const auto mover = movesFrom.constFind(newKey);
            if (mover != movesFrom.constEnd() && !dropped[std::size_t(*mover)])
                continue; // that layer moves away
            dropped[m] = true;
            changed = true;
        }
    }
    for (std::size_t m = 0; m < moves.size(); ++m) {
        if (!dropped[m])
            continue;
        const QString oldKey = key(moves[m].first);
        int rowNumber = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The first row of the name is the one that made the move.
            if (key(rows[i].oldName.trimmed()) == oldKey) {
                rowNumber = int(i) + 1;
                break;
            }
        }
        plan.skipped.push_back({rowNumber, moves[m].first, moves[m].second,
                                QStringLiteral("warstwa o tej nazwie już istnieje")});
    }
    std::sort(plan.skipped.begin(), plan.skipped.end(),
              [](const SkippedLayerRename& a, const SkippedLayerRename& b) { return a.row < b.row; });

    // Temporary names that no layer has and no layer is to get.
    QSet<QString> taken;
    // Layers that move away are included, since they still hold their old names while the first
    // steps run.
    for (const auto& k : existing.keys())
        taken.insert(k);
    for (const auto& k : targets.keys())
        taken.insert(k);
    int counter = 0;
    std::vector<std::pair<QString, QString>> second;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        if (dropped[m])
            continue;
        QString temporary;
        // If number 1 is taken, the first move gets number 2; the counter runs on, so no temporary
        // name is given twice.
        do {
            temporary = QStringLiteral("VelmarTmp%1").arg(++counter);
        } while (taken.contains(key(temporary)));
        taken.insert(key(temporary));
        plan.steps.emplace_back(moves[m].first, temporary);
        second.emplace_back(temporary, moves[m].second);
        ++plan.renamed;
    }
    // Both halves are in the same order: step i and step i + half belong to one layer, and the
    // caller relies on this pairing.
    plan.steps.insert(plan.steps.end(), second.begin(), second.end());
    return plan;
}
