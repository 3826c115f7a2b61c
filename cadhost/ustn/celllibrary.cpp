/*
 * Keeps a DXF drawing as a cell library and copies block definitions between drawings. copyBlock
 * and copyResources call each other: a block's entities bring their layers, linetypes and text
 * styles, and an insert brings the block it names, before the entity itself is added. Whatever the
 * target already has under a name is kept, not replaced. CellLibrary::provide uses this to bring a
 * cell into a drawing on demand.
 */
#include "cadhost/ustn/celllibrary.h"

#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/elementtypes.h"

#include <QFileInfo>

namespace cadhost::ustn {

namespace {

bool copyBlock(const Drawing& source, Drawing& target, const QString& name, int depth);

void copyResources(const Drawing& source, Drawing& target, const Entity& entity, int depth)
{
    if (!target.layers().contains(entity.layer)) {
        if (const Layer* layer = source.layers().find(entity.layer)) {
            target.addLayer(*layer);
        } else {
            // A layer the source does not define is still created, with default properties; text
            // styles are treated the same way below. A linetype unknown to the source is not
            // created.
            target.addLayer(namedLayer(entity.layer));
        }
    }
    if (!target.linetypes().contains(entity.linetype)) {
        if (const Linetype* linetype = source.linetypes().find(entity.linetype)) {
            target.addLinetype(*linetype);
        }
    }
    auto style = [&](const QString& name) {
        if (!target.textStyles().contains(name)) {
            if (const TextStyle* s = source.textStyles().find(name)) {
                target.addTextStyle(*s);
            } else {
                target.addTextStyle(namedTextStyle(name));
            }
        }
    };
    if (const TextData* text = entity.textData()) {
        style(text->style);
    } else if (entity.kind() == EntityKind::MText) {
        style(entity.data<MTextData>().style);
    } else if (entity.kind() == EntityKind::Insert) {
        const auto& insert = entity.data<InsertData>();
        copyBlock(source, target, insert.block, depth + 1);
        // Attributes are entities of their own with their own layer and text style, so they go
        // through the same steps.
        for (const Entity& attribute : insert.attributes) {
            copyResources(source, target, attribute, depth + 1);
        }
    }
}

bool copyBlock(const Drawing& source, Drawing& target, const QString& name, int depth)
{
    // A block already in the target counts as success and its definition stays, even if the source
    // has a different one.
    if (target.block(name)) {
        return true;
    }
    const Block* block = source.block(name);
    // Layout blocks are not copied as cells. Nesting is followed down to depth 16, counted from 0
    // for the block first asked for.
    if (!block || block->isLayout() || depth > 16) {
        return false;
    }
    // The block is added before its entities are copied, so one that inserts itself, directly or
    // through others, is found in the target by the check above and the recursion ends. The mask
    // clears one flag bit and keeps the rest: 6 becomes 2.
    target.addBlock(block->name, block->base, block->flags & ~4);
    target.modifyBlock(block->name, [&](Block& b) {
        b.description = block->description;
        b.xdata = block->xdata;
    });
    for (const XData& x : block->xdata) {
        target.registerApplication(x.application);
    }
    for (int i = 0; i < block->count(); ++i) {
        Entity copy = block->at(i);
        copyResources(source, target, copy, depth);
        // The handle belongs to the source drawing, so it is not carried over.
        copy.handle = 0;
        target.add(copy, block->name);
    }
    return true;
}

} // namespace

Layer namedLayer(const QString& name)
{
    Layer layer;
    layer.name = name;
    return layer;
}

TextStyle namedTextStyle(const QString& name)
{
    TextStyle style;
    style.name = name;
    return style;
}

CellLibrary::CellLibrary() = default;
CellLibrary::~CellLibrary() = default;

bool CellLibrary::attach(const QString& fileName, QString* message)
{
    DxfResult result;
    std::unique_ptr<Drawing> library =
        QFileInfo(fileName).isFile() ? openDxf(fileName, &result) : nullptr;
    // Nothing is assigned until the file has been read, so a failed attach leaves the earlier
    // library in place. For a path that is no file, openDxf is not called and the message made
    // here is used.
    if (!library) {
        if (message) {
            *message = result.message.isEmpty()
                           ? QStringLiteral("Nie znaleziono biblioteki komórek %1").arg(fileName)
                           : result.message;
        }
        return false;
    }
    m_library = std::move(library);
    // Stored as an absolute path, so that save writes to the same file even if the working
    // directory changes.
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    return true;
}

QStringList CellLibrary::cellNames() const
{
    QStringList names;
    if (m_library) {
        for (int i = 0; i < m_library->blockCount(); ++i) {
            const Block& b = m_library->blockAt(i);
            // Layouts and blocks with the lowest flag bit set are left out: flags 3 is skipped,
            // flags 2 is listed.
            if (!b.isLayout() && !(b.flags & 1)) {
                names << b.name;
            }
        }
    }
    return names;
}

bool CellLibrary::save(QString* message) const
{
    // With no library attached, the answer is false and message stays as it was.
    if (!m_library) {
        return false;
    }
    const DxfResult result = saveDxf(*m_library, m_fileName);
    if (!result.ok && message) {
        *message = result.message;
    }
    return result.ok;
}

bool CellLibrary::provide(Drawing& drawing, const QString& name, bool asCell) const
{
    if (name.trimmed().isEmpty()) {
        return false;
    }
    // The drawing's own block comes first, so this can succeed with no library attached; the
    // library is searched only for a missing name.
    if (!drawing.block(name) && !(m_library && copyBlock(*m_library, drawing, name, 0))) {
        return false;
    }
    if (asCell) {
        // Uses the name stored in the drawing's block, not the one the caller passed.
        markCellDefinition(drawing, drawing.block(name)->name);
    }
    return true;
}

bool copyBlockDefinition(const Drawing& source, Drawing& target, const QString& name)
{
    return copyBlock(source, target, name, 0);
}

void copyEntityResources(const Drawing& source, Drawing& target, const Entity& entity)
{
    copyResources(source, target, entity, 0);
}

} // namespace cadhost::ustn
