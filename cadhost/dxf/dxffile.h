#pragma once

#include "cadhost/drawing/handle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace cadhost {

class Drawing;

struct DxfResult
{
    bool ok = false;
    QString message;             // Polish, for the person, when not ok
    std::vector<Handle> created; // import: the new model-space entities in creation order
    QStringList skippedTypes;    // entity types of the file the drawing cannot hold
};

// Writes the drawing as an ASCII DXF of version R2000 (AC1015), code page 1250: header
// variables, tables, blocks, entities with their extended data, groups and multiline styles.
// The file is replaced atomically.
DxfResult saveDxf(const Drawing& drawing, const QString& fileName);
QByteArray dxfBytes(const Drawing& drawing);

// Reads a DXF file into a new drawing, keeping the file's handles where they are unique.
std::unique_ptr<Drawing> openDxf(const QString& fileName, DxfResult* result);
std::unique_ptr<Drawing> readDxf(const QByteArray& bytes, DxfResult* result);

// Merges a DXF file into the drawing as one undo step: its model-space entities are added
// at the end with new handles (references between them in extended data follow), and the
// layers, linetypes, styles, blocks and groups the drawing lacks come along; what the drawing
// has already stays as it is.
DxfResult importDxf(Drawing& drawing, const QString& fileName);
// The same from a drawing in memory.
DxfResult mergeDrawing(Drawing& drawing, const Drawing& source);

// Makes a block of the file's model space (as inserting a drawing file does), bringing the
// file's tables and blocks the drawing lacks. An existing block of that name is kept. As an
// external reference the block records the file's path.
DxfResult loadDxfAsBlock(Drawing& drawing, const QString& fileName, const QString& blockName,
                         bool asXref = false);

} // namespace cadhost
