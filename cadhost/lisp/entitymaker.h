#pragma once

#include "cadhost/drawing/entity.h"
#include "cadhost/drawing/groupvalue.h"

#include <QString>

#include <optional>
#include <vector>

namespace cadhost {
class Drawing;
}

namespace cadhost::lisp {

// entmake's state between calls: a block definition begun with BLOCK and ended with ENDBLK,
// and a complex entity (POLYLINE with its VERTEXes, INSERT with its ATTRIBs) ended with
// SEQEND. Entities made while a block is open go into the block.
class EntityMaker
{
public:
    struct Made
    {
        bool ok = false;
        Handle handle = 0; // the entity that reached the drawing
        QString blockName; // ENDBLK: the block defined
        QString error;     // why not (Polish)
    };

    Made make(Drawing& drawing, GroupList groups, const std::vector<XData>& xdata);
    bool isBlockOpen() const { return m_block.has_value(); }
    // Drops the block definition or complex entity under way; nothing of it reaches the drawing.
    void cancel()
    {
        m_block.reset();
        m_complex.reset();
    }

private:
    struct PendingBlock
    {
        QString name;
        Point3 base;
        int flags = 0;
        std::vector<Entity> entities;
    };

    Made finishEntity(Drawing& drawing, Entity entity);
    Made endBlock(Drawing& drawing);

    std::optional<PendingBlock> m_block;
    std::optional<Entity> m_complex;
    int m_anonymous = 0;
};

// The names an entity made or changed by LISP refers to must exist (linetype, text style,
// block, not the block being defined); a missing layer is made, as the CAD does. The reason
// in Polish, empty when the entity may go in.
QString checkEntityReferences(Drawing& drawing, const Entity& entity, const QString& openBlock);

} // namespace cadhost::lisp
