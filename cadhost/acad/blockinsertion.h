#pragma once

#include "cadhost/acad/prompt.h"
#include "cadhost/drawing/entity.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cadhost {

class Drawing;

// An existing drawing file for a name as a program gives it: as it stands, with doubled or
// Windows separators, or with ".dxf" added. Empty when there is none.
QString existingDrawingFile(const QString& given);

// The block a name stands for when inserting: a definition of the drawing, else a drawing
// file loaded as a block named after the file. Empty with the reason when neither.
QString resolveInsertBlock(Drawing& drawing, const QString& nameOrFile, QString* error);

// The attribute definitions of a block that ask for a value (constant ones do not).
std::vector<const Entity*> attributeDefinitions(const Drawing& drawing, const QString& block);

struct BlockPlacement
{
    Point3 position;
    Point3 scale{1.0, 1.0, 1.0};
    double rotation = 0.0; // radians
};

// A block reference with its attributes (values in the order of attributeDefinitions, the
// definition's default where none is given), with the current properties; its handle.
Handle insertBlockReference(Drawing& drawing, const QString& block, const BlockPlacement& placement,
                            const QStringList& values = {}, const QString& intoBlock = {});

// The placement dialogue of INSERT and XREF: the insertion point with the options that fix
// scale and rotation beforehand (Scale, X, Y, Z, Rotate, Multiple), then the scales and the
// rotation not fixed. Used inside a command as
//     PlacementDialogue placement;
//     while (placement.take(co_await ask(placement.prompt()))) {}
class PlacementDialogue
{
public:
    Prompt prompt() const;
    // Takes one answer; false when the placement is complete or abandoned (Enter).
    bool take(const Reply& reply);
    bool isComplete() const { return m_step == Step::Done; }
    BlockPlacement placement() const;
    bool isMultiple() const { return m_multiple; }
    // For the next copy of a multiple insert: the fixed values stay.
    void again();

private:
    enum class Step {
        Point,
        FixScale,
        FixX,
        FixY,
        FixZ,
        FixRotation,
        BasePoint,
        ScaleX,
        ScaleY,
        Rotation,
        Done,
        Abandoned
    };
    void advance();

    Step m_step = Step::Point;
    Point3 m_position;
    std::optional<double> m_x, m_y, m_z, m_rotation;
    std::optional<double> m_fixedX, m_fixedY, m_fixedZ, m_fixedRotation;
    bool m_multiple = false;
};

} // namespace cadhost
