/*
 * Draws a rectangle from two opposite corners by the route of the connected CAD. MicroStation gets
 * a single chain of key-ins, the AutoCAD family a closed polyline by automation or else the
 * rectangle command, and TurboCAD an automation call with no second route. Each route swaps X and
 * Y on the way out.
 */
#include "cadbridge/primitives/rectangles.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/primitives/primitiveroutes.h"
#include "cadbridge/primitives/primitivetexts.h"
#include "cadbridge/primitives/vertexlists.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/placement/entitysettings.h"

using platform::AutoValue;

namespace {

constexpr int kKeyinDecimals = 6;
constexpr int kCommandDecimals = 3;

int ustnRectangle(double x1, double y1, double x2, double y2)
{
    // The semicolons chain the key-ins: fill off, the block tool, its two corners, and null to
    // leave the tool.
    return vkSendCommandEx(QStringLiteral("active fill off;place block orthogonal;xy=") +
                               vkPointText(NumberText::Rounded, kKeyinDecimals, x1, y1) +
                               QStringLiteral(";xy=") +
                               vkPointText(NumberText::Rounded, kKeyinDecimals, x2, y2) +
                               QStringLiteral(";null"),
                           true);
}

// Programs whose automation draws a rectangle wrongly get the command.
bool acadRectangleByAutomation()
{
    return vkIsAcadAutomation() && !vkIcadSendCommand &&
           vkCadSubVersion != CadSubVersion::ProgeCad2017;
}

int acadRectangle(double x1, double y1, double x2, double y2)
{
    const CadOperation operation;
    if (acadRectangleByAutomation()) {
        // Corners in drawing order, changing one coordinate at a time: (0, 0) and (10, 5) give (0,
        // 0), (10, 0), (10, 5), (0, 5).
        const SurveyVertices corners{{x1, x2, x2, x1}, {y1, y1, y2, y2}};
        const int result = vkTryAutomation("vkDrawRectangle", [&] {
            const AutoValue pline = vkDocument.get(QStringLiteral("ModelSpace"))
                                        .call(QStringLiteral("AddPolyline"), {vkVertexList(corners)});
            vkApplyActiveLayerStyle(pline);
            // Closing supplies the fourth side; the first corner is not repeated.
            pline.put(QStringLiteral("Closed"), true);
            pline.call(QStringLiteral("Update"));
        });
        if (result == vkDone)
            return vkDone;
    }
    // For the same corners this sends "_Rectangle 0.000,0.000", return, "5.000,10.000", return.
    return vkSendCommand(QStringLiteral("_Rectangle ") +
                         vkPointText(NumberText::Fixed, kCommandDecimals, x1, y1) + u'\r' +
                         vkPointText(NumberText::Fixed, kCommandDecimals, x2, y2) + u'\r');
}

} // namespace

int vkDrawRectangle(double x1, double y1, double x2, double y2)
{
    vkEnsureInitialized();
    if (vkIsMicroStation())
        return ustnRectangle(x1, y1, x2, y2);
    if (vkIsAcadFamily())
        return acadRectangle(x1, y1, x2, y2);
    if (vkCadKind == CadKind::TurboCad) {
        const CadOperation operation;
        return vkTryAutomation("vkDrawRectangle", [&] {
            vkDocument.get(QStringLiteral("Graphics"))
                .call(QStringLiteral("AddLineRectangle"), {y1, x1, 0.0, y2, x2, 0.0});
        });
    }
    return vkNotSupported;
}
