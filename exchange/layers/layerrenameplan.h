#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// One row of the layer conversion table: a layer's name and the name it is to get.
struct LayerRenameRow
{
    QString oldName;
    QString newName;
};

// A row that is not carried out, with the reason shown to the person.
struct SkippedLayerRename
{
    int row = 0; // 1-based table row
    QString oldName;
    QString newName;
    QString reason;
};

// The renames of the drawing's layers that a table asks for, checked against each other and the
// drawing before the first rename, so that swaps and chains come out the same in any row order:
// every layer that moves is first given a temporary name, then its new one.
struct LayerRenamePlan
{
    std::vector<std::pair<QString, QString>> steps; // (current name, new name), in this order
    std::vector<SkippedLayerRename> skipped;
    int renamed = 0; // layers that get a new name
};

struct LayerRenameRules
{
    // The AutoCAD family compares layer names without regard to case; MicroStation levels
    // are compared exactly.
    Qt::CaseSensitivity names = Qt::CaseInsensitive;
    // A layer that is never renamed ("0" of the AutoCAD family).
    QString fixedLayer;
};

// The first row of an old name counts (a later row of that name with another new name is
// reported); rows naming a layer the drawing lacks, and rows keeping the name, do nothing.
// Reported: an empty new name, the fixed layer, a new name that another layer keeps, and a new
// name that an earlier row already gives to another layer.
LayerRenamePlan PlanLayerRenames(const QStringList& drawingLayers,
                                 const std::vector<LayerRenameRow>& rows,
                                 const LayerRenameRules& rules);
