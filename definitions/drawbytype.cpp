// Drawing by type: the CAD's own placement command for the definition's "typ", the closing of
// an outline the user left open and the solid fill of the AutoCAD family.

#include "definitions/drawingengine.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/placement/cellplacement.h"
#include "cadbridge/placement/startplacement.h"
#include "cadbridge/placement/textplacement.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/placementstate.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "model/elementclosure.h"
#include "platform/automationerror.h"

#include <numbers>

namespace {

int textModeOf(const QString& variant)
{
    if (variant == u"2")
        return TextMode::Rotate;
    if (variant == u"3")
        return TextMode::Below;
    if (variant == u"4")
        return TextMode::Above;
    if (variant == u"5")
        return TextMode::On;
    return TextMode::Plain;
}

} // namespace

// A multi-line of the active line style when the user command asks for one on the AutoCAD
// family ("$CADMLINET" the top line, "$CADMLINE" the middle line); false when it does not.
bool DrawingEngine::startMultiline(const QString& command)
{
    if (!vkIsAcadFamily())
        return false;
    if (command.contains(QLatin1String("$CADMLINET")))
        vkStartPlaceMLine(0, m_state.ActiveLineStyle, 1.0);
    else if (command.contains(QLatin1String("$CADMLINE")))
        vkStartPlaceMLine(1, m_state.ActiveLineStyle, 1.0);
    else
        return false;
    return true;
}

void DrawingEngine::DrawByType(const QString& text, bool multi)
{
    QString type = cell(QStringLiteral("typ")).toUpper();
    const QString variant = cell(QStringLiteral("inne atrybuty")).section(u'|', 0, 0);
    const QString command = cell(QStringLiteral("komenda użytkownika"));
    const bool atPoint = m_state.ActivationMode == 6;
    const DefinitionState::Point& p = m_state.PlacementPoint;

    if (IsTextType(type)) {
        if (!atPoint)
            vkPlaceTextInteractive(text, textModeOf(variant), multi);
        else if (!text.isEmpty() && !text.contains(QLatin1String("$?")))
            vkDrawText(text, p.X, p.Y + 1.0, p.Z);
        else
            vkPlacedHandle.clear();
    } else if (IsSymbolType(type)) {
        const double scale = m_state.GlobalRescale * m_state.SymbRescale * m_state.CellScale;
        if (atPoint)
            vkInsertBlock(m_state.ActiveSymbolName, p.X, p.Y, p.Z, scale);
        else
            vkPlaceCellInteractive(m_state.ActiveSymbolName, variant == u"1", multi, scale,
                                   m_options.acBlockRotationBase * std::numbers::pi / 180.0);
    } else if (type == u"LINE") {
        if (!startMultiline(command))
            vkStartPlaceSmartLine();
    } else if (type == u"SHAPE") {
        if (!placeShape(command))
            type.clear(); // an outline left open gets no fill
    } else if (type == u"SPLINE") {
        vkStartPlaceCurve();
    } else if (type == u"CIRCLE") {
        vkStartPlaceCircle();
    } else if (type == u"POINT") {
        vkStartPlacePoint();
    } else if (type == u"ARC") {
        vkStartPlaceArc();
    } else if (type == u"RECTANGLE") {
        vkStartPlaceBlock(1);
    } else if (type == u"RECTANGLEP") {
        vkStartPlaceBlock(2);
    }
    fillPlaced(type);
}

// The outline the user places; one left open is offered to the close-polyline window. False
// when the outline stays open.
bool DrawingEngine::placeShape(const QString& command)
{
    const bool savedLock = vkLockWhileDrawing;
    if (vkUseOle) {
        vkLockWhileDrawing = true;
        m_host.BeginCadInteraction(true);
    }
    if (!vkIsAcadFamily())
        vkStartPlaceSmartLine();
    else if (!startMultiline(command))
        vkStartPlaceShape();
    bool closed = true;
    if (vkUseOle && !vkPlacedHandle.isEmpty()) {
        try {
            const platform::AutoValue element = vkElementFromHandle(vkPlacedHandle);
            if (GetElementClosure(element) <= 0)
                closed = m_host.CloseOutline(element);
        } catch (const platform::AutomationError&) {
        }
    }
    if (vkUseOle)
        m_host.EndCadInteraction(false);
    vkLockWhileDrawing = savedLock;
    return closed;
}

// A solid hatch of the placed outline on the AutoCAD family, at the outline's mean height.
void DrawingEngine::fillPlaced(const QString& type)
{
    const QString fill = cell(QStringLiteral("wypełnienie"));
    if (vkPlacedHandle.isEmpty() || fill.isEmpty() || fill == u"OFF" ||
        (type != u"SHAPE" && type != u"RECTANGLE" && type != u"CIRCLE") ||
        (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad))
        return;
    ApplyColor(fill);
    vkSendCommand(QStringLiteral("_-hatch _p SOLID _s _l   \r") + vkCancelPrefix + u'\r');
    if (!vkUseOle)
        return;
    try {
        const QString hatch = vkGetNewestElementHandle();
        if (hatch == vkPlacedHandle)
            return;
        std::vector<double> x(401), y(401), z(401);
        int typeCode = 0;
        int count = 0;
        vkGetEntityVertices(vkElementFromHandle(vkPlacedHandle), x, y, z, typeCode, count);
        double sum = 0.0;
        for (int i = 0; i < count; ++i)
            sum += z[i];
        platform::AutoValue entity = vkElementFromHandle(hatch);
        entity.put(QStringLiteral("Elevation"), count > 0 ? sum / count : 0.0);
        entity.call(QStringLiteral("Update"), {});
    } catch (const platform::AutomationError&) {
    }
}
