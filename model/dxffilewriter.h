#pragma once

#include "model/dxfentityrecords.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CmEntities;
class CmEntity;

// A whole drawing model as a DXF file of version R2000 (AC1015) for the connected CAD to merge
// into its drawing: header, classes, tables, blocks, entities and objects. Most of it is fixed;
// from the model come the layers, line types, multiline styles and block names, and the
// entities (see DxfEntityRecords). Handles are taken from DxfHandleCounter.
//
// Writing changes the model: every top-level member's Handle becomes its handle in the file,
// graphic members without a line style get "0", names of layers, line types and blocks that
// the CAD would refuse become the names it makes of them (characters DXF forbids in them as
// "_", cut at 255 characters), and the entity records give attributes and leaders new handles
// and rewrite attribute strings.

// The connected CAD's kind and the name of its text style ("Standard" when it has none).
DxfWriteSettings CurrentDxfWriteSettings();

// The file's bytes (code page 1250, CR LF).
QByteArray DxfFileBytes(CmEntities& model, const DxfWriteSettings& settings);

struct DxfWriteResult
{
    bool ok = false;
    QString message; // Polish, when not ok
    // The entities of the model written as records of their own, in file order: a merge of
    // the file makes their elements in this order.
    std::vector<CmEntity*> elements;
    // Names the CAD would refuse, as "„old” → „new”", each once.
    QStringList renamed;
};

// Writes the file, replacing it atomically. Not ok, with a message, when it could not be
// written; the model is renumbered all the same.
DxfWriteResult WriteDxfFile(CmEntities& model, const QString& fileName,
                            const DxfWriteSettings& settings);
// The same for the connected CAD.
DxfWriteResult WriteDxfFile(CmEntities& model, const QString& fileName);
