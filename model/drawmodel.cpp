/*
 * Draws model entities through the bridge's active settings and drawing calls. DrawModel walks the
 * top members and DrawEntity handles each: drawOwn compares the newest element handle before and
 * after drawing to learn whether an element appeared, and recordNewest then stores that handle and
 * passes on the attribute string through the shared vkLastElementXData. A symbol's attributes and
 * a text's leader come after that, because both steps rely on the entity's own element being
 * recorded first. The numbers of undrawn entities are added up on the way back.
 */
#include "model/drawmodel.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/vertexedits.h"
#include "cadbridge/placement/lastelement.h"
#include "cadbridge/primitives/ellipses.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/symbology/weightsetter.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/debuglog.h"
#include "common/paramstring.h"
#include "model/attributelinks.h"
#include "model/cadmodel.h"
#include "model/textblockattribute.h"
#include "model/transferstate.h"
#include "platform/automationerror.h"

#include <cmath>
#include <numbers>
#include <vector>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
// The arrays of a text's leader.
constexpr int kLeaderPoints = 100;

// The settings stay active after the drawing, so each kind of entity sets its own before it draws.
// The weight loses its fraction: 2.9 becomes 2.
void setSymbology(const CmGraphicEntity& e)
{
    vkSetActiveLevel(e.Layer);
    vkSetActiveColor(e.Color);
    vkSetActiveLineStyle(e.LineStyle);
    vkSetActiveWeight(int(std::trunc(e.Weight)));
}

// The bridge takes survey order: X the northing (the model's y), Y the easting.
struct Columns
{
    std::vector<double> x, y, z;
};
Columns columnsOf(const TPointList& points, int size)
{
    Columns c{std::vector<double>(std::size_t(size)), std::vector<double>(std::size_t(size)),
              std::vector<double>(std::size_t(size))};
    PointListToSurvey(points, c.x, c.y, c.z);
    return c;
}

// The newest element gets the attribute string and becomes the entity's element.
void recordNewest(CmEntity& entity)
{
    // The string reaches the bridge through this shared variable, so it is set just before the
    // call and cleared just after; left in place, it could go to a later element.
    vkLastElementXData = entity.XDataString;
    vkGetLastElementHandle(QString());
    vkLastElementXData.clear();
    entity.Handle = vkLastElementHandle;
}

void drawPolyline(CmPolylineEntity& e)
{
    setSymbology(e);
    const int count = e.Vertices.Count();
    // The arrays have one entry more than there are vertices; the draw calls are given the true
    // count.
    const Columns c = columnsOf(e.Vertices, count + 1);
    if (const CmPolyarcEntity* arcs = ExactlyAs<CmPolyarcEntity>(&e)) {
        std::vector<double> bulges(std::size_t(count + 1));
        for (int i = 0; i < count; ++i)
            bulges[std::size_t(i)] = arcs->BulgeAt(i);
        vkDrawBulgePolyline(c.x, c.y, c.z, bulges, count, e.Closed);
    } else {
        vkDrawPolyline(c.x, c.y, count);
    }
    if (!e.Closed)
        return;
    // Closing needs the element, and the element is found by the handle recorded here. DrawEntity
    // records the newest element again afterwards, so the handle kept is the one valid after
    // closing.
    recordNewest(e);
    // A refusal here leaves the line drawn but open, and it is not counted as missing.
    try {
        AutoValue element = vkElementFromHandle(vkLastElementHandle);
        vkSetElementClosed(element);
    } catch (const AutomationError&) {
    }
}

void drawSymbol(const CmSymbolEntity& e)
{
    setSymbology(e);
    vkSetActiveAngle(e.rotation * kDegrees);
    if (e.SymbolName.isEmpty())
        vkDrawPoint(e.y, e.x, e.z);
    else
        vkInsertBlock(e.SymbolName, e.y, e.x, e.z, SymbolScale);
}

void drawText(const CmTextEntity& e)
{
    vkSetActiveLevel(e.Layer);
    vkSetActiveColor(e.Color);
    // A text entity has no line style of its own; without this line the previous entity's style
    // would stay active.
    vkSetActiveLineStyle(QStringLiteral("0"));
    vkSetActiveWeight(int(std::trunc(e.Weight)));
    vkSetTextSize(e.FontHeight, e.FontWidith, 0.0);
    vkSetActiveAngle(e.rotation * kDegrees);
    vkSetTextJustification(e.alignment);
    // A shared flag, raised for this one text and lowered after it so that the next text does not
    // inherit the mask.
    vkTextMask = e.mask;
    vkDrawText(e.Text, e.y, e.x, e.z);
    vkTextMask = false;
}

// The bridge counts arc angles clockwise from the northing as the map does; the model
// counter-clockwise from the easting. The same arc therefore starts where the model's ends.
void drawArc(const CmArcEntity& e)
{
    setSymbology(e);
    const double start = e.startAngle * kDegrees;
    const double sweep = e.sweepAngle * kDegrees;
    // An arc from 30 degrees with a sweep of 60 starts at 90 - 30 - 60 = 0, the northing, and runs
    // 60 clockwise, to the direction the model calls 30.
    vkDrawEllipse(e.y, e.x, e.z, e.radius, e.radius, 0.0, 90.0 - start - sweep, sweep);
}

void drawLeader(const CmPolylineEntity& leader)
{
    // Line style and weight are not set here: the leader follows its text and takes what is active
    // then.
    vkSetActiveLevel(leader.Layer);
    vkSetActiveColor(leader.Color);
    const Columns c = columnsOf(leader.Vertices, kLeaderPoints);
    // The count never exceeds the length of the arrays: a leader of 130 vertices is asked for with
    // 100.
    vkDrawPolyline(c.x, c.y, std::min(leader.Vertices.Count(), kLeaderPoints));
}

// Draws the entity's own element; false when the CAD made none.
bool drawOwn(CmEntity& entity, int& missing)
{
    // Must be read before anything is drawn, since a changed handle is the only sign of a new
    // element.
    const QString before = vkGetNewestElementHandle();
    switch (entity.Kind()) {
    case CmKind::Polyline:
    case CmKind::Polyarc: drawPolyline(static_cast<CmPolylineEntity&>(entity)); break;
    case CmKind::Symbol: drawSymbol(static_cast<CmSymbolEntity&>(entity)); break;
    case CmKind::Text: drawText(static_cast<CmTextEntity&>(entity)); break;
    case CmKind::Circle: {
        const auto& c = static_cast<const CmCircleEntity&>(entity);
        setSymbology(c);
        vkDrawCircle(c.y, c.x, c.z, c.radius);
        break;
    }
    case CmKind::Arc: drawArc(static_cast<CmArcEntity&>(entity)); break;
    case CmKind::Group:
        for (const auto& member : static_cast<CmEntities&>(entity).EntList())
            missing += DrawEntity(*member);
        break;
    }
    const QString after = vkGetNewestElementHandle();
    // Routes that cannot name the newest element cannot tell either: they are trusted.
    return after.isEmpty() || after != before;
}

int drawAttributes(CmSymbolEntity& symbol)
{
    int missing = 0;
    if (symbol.SymbolName.isEmpty() || symbol.Attributes.Count() == 0)
        return 0;
    // Stays empty when the symbol's handle leads to no element. The attribute texts are still
    // drawn then, but neither attached nor linked.
    AutoValue block;
    try {
        block = vkElementFromHandle(symbol.Handle.toString());
    } catch (const AutomationError&) {
    }
    for (const auto& member : symbol.Attributes.EntList()) {
        CmTextEntity* attribute = ExactlyAs<CmTextEntity>(member.get());
        if (!attribute || attribute->Text.isEmpty())
            continue;
        const QString tag = AttributeTag(*attribute);
        const int missed = DrawEntity(*attribute);
        missing += missed;
        if (missed > 0 || block.isEmpty())
            continue;
        // Each attribute has its own try, so an error with one text does not stop the ones after
        // it. The symbol's string is written to the block only when a link was made, and each
        // write carries the links made before it.
        try {
            AutoValue text = vkElementFromHandle(attribute->Handle.toString());
            AttachTextToBlockAttribute(tag, block, text);
            // A refusal has been told to the person by the bridge; the log names the symbol.
            if (LinkAttributeText(symbol.XDataString, *attribute, vkHandleFromElement(text)) &&
                vkSetXData(block, vkXDataAppName, symbol.XDataString) != 1)
                DebugLog(QStringLiteral("Symbol %1 nie zapamiętał tekstu atrybutu %2.")
                             .arg(symbol.Handle, tag));
        } catch (const AutomationError&) {
        }
    }
    return missing;
}

} // namespace

int DrawEntity(CmEntity& entity)
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    int missing = 0;
    if (drawOwn(entity, missing)) {
        recordNewest(entity);
    } else {
        // Nothing new in the drawing: no element of an earlier entity gets this one's string.
        entity.Handle.clear();
        // A group has no element of its own; what its members missed is already in the sum.
        if (entity.Kind() != CmKind::Group)
            ++missing;
    }
    // At this point a symbol has missing above 0 only if its own element failed, and then there is
    // no block for the attributes to join.
    if (CmSymbolEntity* symbol = ExactlyAs<CmSymbolEntity>(&entity); symbol && missing == 0)
        missing += drawAttributes(*symbol);
    // Drawn only after recordNewest: earlier, the leader would be the newest element and the text
    // would get the leader's handle.
    if (const CmTextEntity* text = ExactlyAs<CmTextEntity>(&entity); text && text->Leader)
        drawLeader(*text->Leader);
    return missing;
}

int DrawModel(CmEntities& model)
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    if (!vkConnected)
        return 0;
    vkSetBatchMode(true);
    int missing = 0;
    for (const auto& member : model.EntList())
        missing += DrawEntity(*member);
    vkSetBatchMode(false);
    if (missing > 0)
        DebugLog(QStringLiteral("Nie narysowano %1 obiektów modelu.").arg(missing));
    return missing;
}
