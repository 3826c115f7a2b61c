#pragma once

#include <QString>
#include <QStringList>

class CmEntities;

// A whole model moved into the connected CAD's drawing in one step: written as a DXF file and
// merged, then every entity the file holds learns the handle of the element the merge made for
// it; on MicroStation V8 the attribute strings are rewritten to name the new elements. The
// AutoCAD family gives its multilines the line type CONTINUOUS afterwards.
struct ModelTransferResult
{
    bool ok = false;
    QString message; // Polish: why, when not ok; else names the CAD got in another form
};
// Not ok when the file could not be written or merged, or when the merge made another number
// of elements than the file holds: the model then keeps no handles of the drawing, so that no
// attribute goes to a wrong element.
ModelTransferResult DrawModelViaDxf(CmEntities& model);

// Every handle item of the model's attribute strings equal to an entry of oldHandles becomes
// the entry of newHandles at the same index: the direct members, a symbol's attributes with a
// value and their leaders, a text's leader. With `write` each changed string is written to its
// element. True when any string changed.
bool RemapEntityLinks(CmEntities& model, const QStringList& oldHandles,
                      const QStringList& newHandles, bool write);
