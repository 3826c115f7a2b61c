#pragma once

#include "cadhost/drawing/drawing.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace cadhost::ustn {

// The attached cell library: a drawing file whose block definitions are the cells.
class CellLibrary
{
public:
    CellLibrary();
    ~CellLibrary();

    // Reads the library; the one attached before stays when it cannot be read.
    bool attach(const QString& fileName, QString* message);
    bool isAttached() const { return m_library != nullptr; }
    QString fileName() const { return m_fileName; }
    QStringList cellNames() const;
    // The library's own drawing, whose cells a model of the library edits; null when none is
    // attached.
    Drawing* drawing() const { return m_library.get(); }
    // Writes the library back to its file, replaced whole; false with a message otherwise.
    bool save(QString* message) const;
    // Makes the cell's definition available in the drawing, copied from the library the first
    // time; a cell (not a shared cell) definition is marked as such. False when neither the
    // library nor the drawing has it.
    bool provide(Drawing& drawing, const QString& name, bool asCell = true) const;

private:
    QString m_fileName;
    std::unique_ptr<Drawing> m_library;
};

// Table records of a name with everything else at its default.
Layer namedLayer(const QString& name);
TextStyle namedTextStyle(const QString& name);

// Copies a block definition, with the blocks it uses and the layers, linetypes and text
// styles of its entities, into a drawing that lacks it. What the target has already stays.
bool copyBlockDefinition(const Drawing& source, Drawing& target, const QString& name);
// Makes sure the target has the layer, linetype, text style and block an entity refers to.
void copyEntityResources(const Drawing& source, Drawing& target, const Entity& entity);

} // namespace cadhost::ustn
