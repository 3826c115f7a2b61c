/*
 * Turns a block name or file name into a block reference placed in the drawing. A name is resolved
 * to a definition, loading a drawing file as a block if needed, and the reference is then built
 * with attributes made from the block's definitions. The scales, rotation and position come from a
 * step-by-step dialogue that hands out one prompt at a time and moves on with each reply. The
 * dialogue itself does not touch the drawing; its result has to be passed on for insertion.
 */
#include "cadhost/acad/blockinsertion.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/dxf/dxffile.h"

#include <QFileInfo>

namespace cadhost {

namespace {

const Keyword xKeyword{QStringLiteral("X"), QStringLiteral("X")};
const Keyword yKeyword{QStringLiteral("Y"), QStringLiteral("Y")};
const Keyword zKeyword{QStringLiteral("Z"), QStringLiteral("Z")};
const Keyword rotateKeyword{QStringLiteral("ROtate"), QStringLiteral("Obrót")};
const Keyword baseKeyword{QStringLiteral("Basepoint"), QStringLiteral("Punkt bazowy")};
const Keyword multipleKeyword{QStringLiteral("Multiple"), QStringLiteral("Wiele")};

} // namespace

QString existingDrawingFile(const QString& given)
{
    QString name = given.trimmed();
    // One pair of enclosing quotes is dropped; the size test keeps a lone quote from counting as
    // both ends.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        name = name.mid(1, name.size() - 2);
    }
    if (name.isEmpty()) {
        return {};
    }
    QString local = name;
    // Repeated because one pass only halves a run of separators: four backslashes become two, then
    // one. What is left is turned into forward slashes.
    while (local.contains(QLatin1String("\\\\"))) {
        local.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    }
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The name as given is tried with all suffixes before the converted one, so for "plan" the
    // order is "plan", "plan.dxf", "plan.DXF".
    for (const QString& candidate : {name, local}) {
        for (const char* suffix : {"", ".dxf", ".DXF"}) {
            const QFileInfo file(candidate + QLatin1String(suffix));
            if (file.isFile()) {
                return file.absoluteFilePath();
            }
        }
    }
    return {};
}

QString resolveInsertBlock(Drawing& drawing, const QString& nameOrFile, QString* error)
{
    const QString name = nameOrFile.trimmed();
    // A definition in the drawing wins over a file of the same name, and its own spelling of the
    // name is returned.
    if (const Block* block = drawing.block(name)) {
        return block->name;
    }
    const QString file = existingDrawingFile(name);
    if (file.isEmpty()) {
        *error = QStringLiteral("Nie można znaleźć pliku ani bloku „%1”.").arg(name);
        return {};
    }
    // Only the last suffix goes: "door.v2.dxf" gives the block "door.v2".
    const QString blockName = QFileInfo(file).completeBaseName();
    // If the drawing already has a block named after the file, that one is used and the file is
    // not read again.
    if (const Block* block = drawing.block(blockName)) {
        return block->name;
    }
    const DxfResult loaded = loadDxfAsBlock(drawing, file, blockName);
    if (!loaded.ok) {
        *error = loaded.message;
        return {};
    }
    return blockName;
}

// The pointers lead into the drawing's block, so they are good only until that block changes. An
// unknown block gives an empty list.
std::vector<const Entity*> attributeDefinitions(const Drawing& drawing, const QString& block)
{
    std::vector<const Entity*> definitions;
    if (const Block* b = drawing.block(block)) {
        for (int i = 0; i < b->count(); ++i) {
            const Entity& e = b->at(i);
            if (e.kind() == EntityKind::AttributeDefinition &&
                !(e.data<AttributeData>().flags & 2)) {
                definitions.push_back(&e);
            }
        }
    }
    return definitions;
}

// Returns 0 for an unknown block. The reference is built completely, attributes included, before
// it is added, so the drawing stays unchanged while the definition and its attribute definitions
// are being read.
Handle insertBlockReference(Drawing& drawing, const QString& block, const BlockPlacement& placement,
                            const QStringList& values, const QString& intoBlock)
{
    const Block* definition = drawing.block(block);
    if (!definition) {
        return 0;
    }
    Entity reference =
        Entity::insert(definition->name, placement.position, 1.0, placement.rotation);
    drawing.applyCurrentProperties(reference);
    auto& insert = reference.data<InsertData>();
    insert.scaleX = placement.scale.x;
    insert.scaleY = placement.scale.y;
    insert.scaleZ = placement.scale.z;
    // Computed after the scales are set, because the same transform carries each attribute
    // definition from block coordinates to its place in the reference.
    const Transform place = insertTransform(insert, definition->base);
    int index = 0;
    for (const Entity* attdef : attributeDefinitions(drawing, block)) {
        Entity placed = *attdef;
        transformEntity(placed, place);
        Entity attribute(EntityKind::Attribute);
        attribute.layer = placed.layer;
        attribute.color = placed.color;
        attribute.linetype = placed.linetype;
        attribute.lineweight = placed.lineweight;
        attribute.geometry = placed.geometry;
        auto& data = attribute.data<AttributeData>();
        // The prompt belongs to the definition; the attribute keeps the text and drops the
        // question.
        data.prompt.clear();
        // A missing or empty value leaves the definition's default. With three definitions and the
        // values "A" and "", the first becomes "A" and the other two keep their defaults.
        if (index < values.size() && !values[index].isEmpty()) {
            data.text.text = values[index];
        }
        insert.attributes.push_back(std::move(attribute));
        ++index;
    }
    return drawing.add(std::move(reference), intoBlock);
}

// --- the placement dialogue

Prompt PlacementDialogue::prompt() const
{
    switch (m_step) {
    case Step::FixScale: return Prompt::number(QStringLiteral("Podaj współczynnik skali XYZ <1>:"));
    case Step::FixX: return Prompt::number(QStringLiteral("Podaj współczynnik skali X <1>:"));
    case Step::FixY: return Prompt::number(QStringLiteral("Podaj współczynnik skali Y <1>:"));
    case Step::FixZ: return Prompt::number(QStringLiteral("Podaj współczynnik skali Z <1>:"));
    case Step::FixRotation:
        return Prompt::angle(QStringLiteral("Określ kąt obrotu <0>:"), std::nullopt);
    case Step::BasePoint: return Prompt::point(QStringLiteral("Określ punkt bazowy:"));
    case Step::ScaleX:
        return Prompt::distance(
            QStringLiteral("Podaj współczynnik skali X, określ narożnik przeciwległy <1>:"),
            m_position);
    case Step::ScaleY:
        return Prompt::number(QStringLiteral("Podaj współczynnik skali Y <użyj współczynnika X>:"));
    case Step::Rotation: return Prompt::angle(QStringLiteral("Określ kąt obrotu <0>:"), m_position);
    default: break;
    }
    return Prompt::point(
        QStringLiteral("Określ punkt wstawienia lub [Punkt bazowy/Skala/X/Y/Z/Obrót/Wiele]:"),
        {baseKeyword, scaleKeyword, xKeyword, yKeyword, zKeyword, rotateKeyword, multipleKeyword});
}

// Goes to the first value still unset, in the order X, Y, rotation. Z is not asked for here:
// unless it was fixed, placement() takes it from X.
void PlacementDialogue::advance()
{
    m_step = !m_x ? Step::ScaleX : !m_y ? Step::ScaleY : !m_rotation ? Step::Rotation : Step::Done;
}

bool PlacementDialogue::take(const Reply& r)
{
    // Zero is not accepted as a scale; it is treated like no answer.
    const bool number = r.is(Reply::Type::Number) && r.number != 0.0;
    switch (m_step) {
    case Step::Point:
        if (r.is(Reply::Type::Point)) {
            m_position = r.point;
            advance();
        } else if (r.isKeyword(scaleKeyword.global)) {
            m_step = Step::FixScale;
        } else if (r.isKeyword(xKeyword.global)) {
            m_step = Step::FixX;
        } else if (r.isKeyword(yKeyword.global)) {
            m_step = Step::FixY;
        } else if (r.isKeyword(zKeyword.global)) {
            m_step = Step::FixZ;
        } else if (r.isKeyword(rotateKeyword.global)) {
            m_step = Step::FixRotation;
        } else if (r.isKeyword(baseKeyword.global)) {
            m_step = Step::BasePoint;
        } else if (r.isKeyword(multipleKeyword.global)) {
            // The step stays at Point, so the insertion point is asked for again.
            m_multiple = true;
        } else {
            m_step = Step::Abandoned;
        }
        break;
    case Step::FixScale:
        if (number) {
            // A fixed value is stored twice: in the current set, so advance() skips its prompt,
            // and in the fixed set, from which again() restores it.
            m_fixedX = m_fixedY = m_fixedZ = m_x = m_y = m_z = r.number;
        }
        m_step = Step::Point;
        break;
    case Step::FixX:
        if (number) {
            m_fixedX = m_x = r.number;
        }
        m_step = Step::Point;
        break;
    case Step::FixY:
        if (number) {
            m_fixedY = m_y = r.number;
        }
        m_step = Step::Point;
        break;
    case Step::FixZ:
        if (number) {
            m_fixedZ = m_z = r.number;
        }
        m_step = Step::Point;
        break;
    case Step::FixRotation:
        // Zero is a valid angle, so the reply type is tested here instead of the nonzero flag used
        // for scales.
        if (r.is(Reply::Type::Number)) {
            m_fixedRotation = m_rotation = r.number;
        }
        m_step = Step::Point;
        break;
    case Step::BasePoint: m_step = Step::Point; break;
    case Step::ScaleX:
        m_x = number ? r.number : 1.0;
        advance();
        break;
    case Step::ScaleY:
        // m_x is set by now, since advance() reaches ScaleY only after X is known.
        m_y = number ? r.number : *m_x;
        advance();
        break;
    case Step::Rotation:
        m_rotation = r.is(Reply::Type::Number) ? r.number : 0.0;
        advance();
        break;
    case Step::Done:
    case Step::Abandoned: break;
    }
    return m_step != Step::Done && m_step != Step::Abandoned;
}

BlockPlacement PlacementDialogue::placement() const
{
    BlockPlacement p;
    p.position = m_position;
    // With X fixed at 2 and Enter at the Y prompt, the result is 2, 2, 2; with Z also fixed at 5
    // it is 2, 2, 5.
    p.scale = {m_x.value_or(1.0), m_y.value_or(m_x.value_or(1.0)), m_z.value_or(m_x.value_or(1.0))};
    p.rotation = m_rotation.value_or(0.0);
    return p;
}

// Values answered for the last copy are forgotten and asked for again. The multiple flag stays
// set.
void PlacementDialogue::again()
{
    m_x = m_fixedX;
    m_y = m_fixedY;
    m_z = m_fixedZ;
    m_rotation = m_fixedRotation;
    m_step = Step::Point;
}

} // namespace cadhost
