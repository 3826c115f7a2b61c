/*
 * Manages the active settings that new elements take on. Level, colour, weight and line style are
 * kept in the drawing's variables CLAYER, CECOLOR, CELWEIGHT and CELTYPE, so the getters and
 * setters translate between these and the host's own values; text, scale and angle come from
 * m_settings. applyActiveSettings copies both groups onto an entity. addElement applies none of
 * them, so a caller that wants them calls applyActiveSettings first.
 */
#include "cadhost/ustn/ustnhost.h"

#include "cadhost/ustn/celllibrary.h"
#include "cadhost/ustn/keyintext.h"
#include "cadhost/ustn/symbology.h"

#include <cmath>
#include <numbers>

namespace cadhost::ustn {

namespace {

// MicroStation V7's fixed levels.
constexpr int v7LevelCount = 63;

} // namespace

QString UstnHost::activeLevel() const
{
    return groupText(*drawing().variable(QStringLiteral("CLAYER")));
}

// Resolves a name or number to a layer name, or to an empty string if nothing matches. The name is
// tried first, so a level called 5 wins over the fifth level.
QString UstnHost::levelNamed(const QString& nameOrNumber)
{
    Drawing& d = drawing();
    const QString wanted = unquoted(nameOrNumber);
    if (wanted.isEmpty() || d.layers().contains(wanted)) {
        return wanted;
    }
    bool isNumber = false;
    const int number = wanted.toInt(&isNumber);
    const int levels = m_identity.isV7() ? v7LevelCount : d.layers().count();
    if (!isNumber || number < 1 || number > levels) {
        return QString();
    }
    // V7 accepts numbers up to 63 whether or not the layers exist, so the gap is filled: 5 in a
    // drawing with 3 layers adds two more, named 4 and 5. Otherwise the limit is the layer count
    // and the loop does not run.
    while (d.layers().count() < number) {
        d.addLayer(namedLayer(QString::number(d.layers().count() + 1)));
    }
    return d.layers().at(number - 1).name;
}

bool UstnHost::setActiveLevel(const QString& nameOrNumber)
{
    const QString name = levelNamed(nameOrNumber);
    return !name.isEmpty() &&
           drawing().setVariable(QStringLiteral("CLAYER"), name) == SetVariableResult::Done;
}

bool UstnHost::createLevel(const QString& name)
{
    const QString wanted = unquoted(name);
    if (wanted.isEmpty()) {
        return false;
    }
    drawing().addLayer(namedLayer(wanted));
    return true;
}

int UstnHost::activeColor() const
{
    return ustnColorFromEntity(drawing().currentColor());
}

void UstnHost::setActiveColor(int color)
{
    drawing().setVariable(QStringLiteral("CECOLOR"), colorVariableFromUstn(color));
}

int UstnHost::activeWeight() const
{
    const int lineweight =
        static_cast<int>(groupInteger(*drawing().variable(QStringLiteral("CELWEIGHT"))));
    // A weight above 23 shares the database's heaviest line weight: it is this CAD's as long
    // as nothing else changed the weight meanwhile.
    if (m_heavyWeight && lineweight == lineweightFromUstnWeight(*m_heavyWeight)) {
        return *m_heavyWeight;
    }
    return ustnWeightFromLineweight(lineweight);
}

void UstnHost::setActiveWeight(int weight)
{
    drawing().setVariable(QStringLiteral("CELWEIGHT"), qint64(lineweightFromUstnWeight(weight)));
    // A weight of 28 is remembered beside the shared line weight so that activeWeight can return
    // 28; setting 23 or less clears it.
    m_heavyWeight = weight > 23 ? std::optional(weight) : std::nullopt;
}

QString UstnHost::activeLineStyle() const
{
    return groupText(*drawing().variable(QStringLiteral("CELTYPE")));
}

bool UstnHost::setActiveLineStyle(const QString& nameOrNumber)
{
    const QString linetype = linetypeFromUstnStyle(unquoted(nameOrNumber));
    return !linetype.isEmpty() &&
           drawing().setVariable(QStringLiteral("CELTYPE"), linetype) == SetVariableResult::Done;
}

bool UstnHost::setActiveFont(int font)
{
    if (font < 0 || font > 255) {
        return false;
    }
    Drawing& d = drawing();
    const QString style = fontStyleName(font);
    // The font's style is created on first use, so the style name that applyActiveSettings writes
    // into text exists in the drawing.
    if (!d.textStyles().contains(style)) {
        d.addTextStyle(namedTextStyle(style));
    }
    m_settings.text.font = font;
    return true;
}

void UstnHost::applyActiveSettings(Entity& entity) const
{
    const Drawing& d = drawing();
    entity.layer = activeLevel();
    entity.color = d.currentColor();
    entity.lineweight = static_cast<int>(groupInteger(*d.variable(QStringLiteral("CELWEIGHT"))));
    entity.linetype = activeLineStyle();
    entity.linetypeScale = m_settings.lineStyleScale;
    const TextSettings& text = m_settings.text;
    const Alignment alignment =
        alignmentFromJustification(text.justification).value_or(Alignment{});
    if (TextData* t = entity.textData()) {
        t->style = fontStyleName(text.font);
        t->height = text.height;
        t->widthFactor = text.width / text.height;
        t->oblique = text.slant * std::numbers::pi / 180.0;
        t->horizontal = alignment.horizontal;
        t->vertical = alignment.vertical;
        t->rotation = m_settings.angle;
    } else if (entity.kind() == EntityKind::MText) {
        auto& m = entity.data<MTextData>();
        m.style = fontStyleName(text.font);
        m.height = text.height;
        m.rotation = m_settings.angle;
        // Attachments are numbered row by row from the top left: vertical 3 with horizontal 0
        // gives 1, vertical 2 with horizontal 1 gives 5, and the other vertical values fall into
        // the bottom row.
        const int row = alignment.vertical == 3 ? 0 : alignment.vertical == 2 ? 1 : 2;
        m.attachment = row * 3 + alignment.horizontal + 1;
        // The setting is a distance and the entity wants a factor: height 2 with spacing 1 gives
        // 1.5.
        m.lineSpacing = text.height > 0 ? 1.0 + text.lineSpacing / text.height : 1.0;
        if (text.background) {
            m.backgroundFlags = 1;
            m.backgroundColor = entityColorFromUstn(text.backgroundFillColor);
            // The margin counts on both sides: height 2 with margin 0.25 gives 1.25.
            m.backgroundScale =
                text.height > 0 ? 1.0 + 2.0 * text.backgroundMarginY / text.height : 1.5;
        }
    } else if (entity.kind() == EntityKind::Insert) {
        auto& i = entity.data<InsertData>();
        i.rotation = m_settings.angle;
        i.scaleX = m_settings.scale.x;
        i.scaleY = m_settings.scale.y;
        i.scaleZ = m_settings.scale.z;
    }
}

Handle UstnHost::addElement(Entity entity)
{
    // The entity is this method's own copy; clearing its handle keeps it from being added under
    // the one it came with.
    entity.handle = 0;
    return drawing().add(std::move(entity));
}

} // namespace cadhost::ustn
