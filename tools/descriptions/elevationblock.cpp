/*
 * Builds the elevation texts inside a temporary block and lets the user place them as one insert,
 * which is then exploded into separate texts. The block's base point lies between the upper text
 * and the lower lines, so one click positions them all. Text settings come from whichever
 * definition is active, so definitions are activated between the texts. New elements are
 * recognised by model counts and by their order at the end of the model, and are handed back
 * through the run. The result is -1 when the block cannot be made, 0 when nothing is inserted or
 * an automation call fails, and 1 otherwise.
 */
#include "tools/descriptions/elevationrun.h"

#include "tools/descriptions/modelreadback.h"

#include "cadbridge/attach/anglebase.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/entities/explodelast.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/state/automationsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/symbologycache.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "definitions/activationhost.h"
#include "platform/automationerror.h"

#include <algorithm>

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kBlock = QStringLiteral("temptxt");
const QString CR = QStringLiteral("\r");
constexpr double kDefaultHeight = 1.8;
constexpr int kIcadPauseMs = 600;

// A text of the block in the active layer, style, slant and width, its alignment point at
// (0, y). The text starts at the origin: a text aligned otherwise than left sits on its
// alignment point, which AutoCAD leaves at the origin when the alignment changes.
AutoValue addBlockText(const AutoValue& block, const QString& text, double height, double y,
                       int alignment, int vertical)
{
    const AutoValue origin = vkMakePoint(0, 0, 0);
    const AutoValue entity = block.call(QStringLiteral("AddText"), {text, origin, height});
    vkApplyActiveLayerStyle(entity);
    vkIgnoringAutomationErrors([&] {
        entity.put(QStringLiteral("ObliqueAngle"),
                   vkDocument.get(QStringLiteral("ActiveTextStyle")).get(QStringLiteral("ObliqueAngle")));
    });
    const double width = vkSymbologyCache.TextWidth;
    // ScaleFactor is a ratio, so the cached width is divided by the height: width 1.6 at height
    // 2.0 gives 0.8. When either is zero the text keeps the factor it already has.
    if (width > 0 && height > 0)
        vkIgnoringAutomationErrors([&] { entity.put(QStringLiteral("ScaleFactor"), width / height); });
    // Where the CAD rejects the single Alignment property, the same placement is asked for through
    // the separate vertical and horizontal properties; the caller passes both forms for that
    // reason.
    try {
        entity.put(QStringLiteral("Alignment"), alignment);
    } catch (const AutomationError&) {
        vkIgnoringAutomationErrors([&] {
            entity.put(QStringLiteral("VerticalAlignment"), vertical);
            entity.put(QStringLiteral("HorizontalAlignment"), 1);
        });
    }
    vkIgnoringAutomationErrors([&] { entity.call(QStringLiteral("Update")); });
    vkIgnoringAutomationErrors(
        [&] { entity.call(QStringLiteral("Move"), {origin, vkMakePoint(0, y, 0)}); });
    vkIgnoringAutomationErrors([&] { entity.call(QStringLiteral("Update")); });
    return entity;
}

// The width a text takes: its extent when the CAD gives it, else estimated.
bool measuredWidth(const AutoValue& text, double& width)
{
    ElementRange range;
    if (vkGetElementRange(text, range) != vkDone)
        return false;
    width = range.MaxX - range.MinX;
    return true;
}

double estimatedWidth(const AutoValue& text, const QString& characters, const AutoValue& styleOf)
{
    // The factor comes from the entity, else from its text style, else stays 1. Three quarters of
    // the height is taken per character: height 2.0, factor 1 and 6 characters give 9.0. An
    // unreadable height gives a width of 0.
    double factor = 1.0;
    try {
        factor = styleOf.get(QStringLiteral("ScaleFactor")).toDouble();
    } catch (const AutomationError&) {
        vkIgnoringAutomationErrors([&] {
            factor = vkDocument.get(QStringLiteral("TextStyles"))
                         .call(QStringLiteral("Item"), {styleOf.get(QStringLiteral("StyleName"))})
                         .get(QStringLiteral("Width"))
                         .toDouble();
        });
    }
    double height = 0.0;
    vkIgnoringAutomationErrors([&] { height = text.get(QStringLiteral("Height")).toDouble(); });
    return height * factor * double(characters.size()) * 0.75;
}

// Three attempts, each used only when the one before throws: the object at hand, the block looked
// up again by name, and finally a purge command sent to the CAD.
void deleteBlock(const AutoValue& block)
{
    try {
        block.call(QStringLiteral("Delete"));
        return;
    } catch (const AutomationError&) {
    }
    try {
        vkDocument.get(QStringLiteral("Blocks")).call(QStringLiteral("Item"), {kBlock}).call(QStringLiteral("Delete"));
        return;
    } catch (const AutomationError&) {
    }
    vkSendCommandEx(QStringLiteral("_-purge") + CR + QStringLiteral("_B") + CR + kBlock + CR +
                        QStringLiteral("_N") + CR,
                    false);
}

QString insertCommand(bool rotate)
{
    const QString scales = CR + QStringLiteral("_X") + CR + QStringLiteral("1") + CR +
                           QStringLiteral("_Y") + CR + QStringLiteral("1") + CR;
    // The Lisp form is used only when the user turns the block in an IntelliCAD-type program other
    // than Ares. Its scales start with a carriage return, which ends the Lisp expression before
    // the scale options follow.
    const bool lisp = rotate && vkCadKind == CadKind::Icad && vkCadName != u"Ares";
    QString command = lisp ? QStringLiteral("(command \"_INSERT\" \"") + kBlock + QStringLiteral("\")") + scales
                           : QStringLiteral("_-INSERT") + CR + kBlock + scales;
    // The block goes in unrotated unless the user turns it.
    if (!rotate)
        command += QStringLiteral("_ROTATE") + CR + vkAngleBaseText + CR;
    return command;
}

} // namespace

int DescribeByTemporaryBlock(ElevationRun& run)
{
    const AutoValue blocks = vkDocument.get(QStringLiteral("Blocks"));
    // A block left by an earlier run would still hold its old texts, so it is removed first.
    // Having none is the normal case, and the error from that is ignored.
    vkIgnoringAutomationErrors(
        [&] { blocks.call(QStringLiteral("Item"), {kBlock}).call(QStringLiteral("Delete")); });

    // The bottom lines are built first, so their definition is activated first when there is
    // bottom text. Otherwise the top definition supplies the height, and with neither the default
    // is used.
    if (!run.bottomDef.isEmpty() && !run.bottom.isEmpty())
        run.activate(run.bottomDef);
    else if (!run.topDef.isEmpty() && !run.top.isEmpty())
        run.activate(run.topDef);
    else
        vkSymbologyCache.TextHeight = kDefaultHeight;
    const double h = vkSymbologyCache.TextHeight;

    AutoValue block;
    try {
        block = blocks.call(QStringLiteral("Add"), {vkMakePoint(0, 0, 0), kBlock});
    } catch (const AutomationError&) {
        return -1;
    }

    const QStringList lines = BottomLines(run.bottom);
    AutoValue lastBottom;
    // Lines go down from the base point. With h = 2.0 the first lies at -0.4 and the next at -2.8,
    // while the top text lies at +0.4.
    double y = -0.2 * h;
    try {
        for (const QString& line : lines) {
            lastBottom = addBlockText(block, line, h, y, 7, 3);
            y -= 1.2 * h;
        }
        // The top text takes its own height and style from this activation; its distance from the
        // base point still uses h, read before it.
        run.activate(run.topDef);
        const AutoValue top =
            addBlockText(block, run.top, vkSymbologyCache.TextHeight, 0.2 * h, 1, 0);

        double half = 0.0;
        if (run.drawsLine()) {
            double topWidth = 0.0, bottomWidth = 0.0;
            const AutoValue& bottomText = lines.isEmpty() ? top : lastBottom;
            // Both widths are measured or both are estimated, so the comparison below never mixes
            // the two methods. Without bottom lines the top text stands in for them.
            if (!measuredWidth(top, topWidth) || !measuredWidth(bottomText, bottomWidth)) {
                topWidth = estimatedWidth(top, run.top, top);
                bottomWidth = lines.isEmpty() ? topWidth : estimatedWidth(lastBottom, lines.first(), top);
            }
            // Half the wider text plus a tenth: widths of 10 and 8 give 5.5, so the line reaches
            // slightly past the text on both sides.
            half = 1.1 * std::max(topWidth, bottomWidth) / 2;
        }

        vkReadAngleBase();
        if (vkCadKind == CadKind::Icad)
            SleepMs(kIcadPauseMs);
        const int before = ModelElementCount();
        vkActivateCadWindow();
        const bool rotate = run.line == DescriptionLine::Rotate;
        const bool lisp = rotate && vkCadKind == CadKind::Icad && vkCadName != u"Ares";
        vkSendCommandEx(insertCommand(rotate), lisp || vkUseOle);

        const int after = ModelElementCount();
        double px = 0.0, py = 0.0, pz = 0.0;
        if (after > before) {
            // The insertion point must be read now, because exploding replaces the insert with its
            // texts. It is the middle of the line drawn later.
            if (run.drawsLine())
                vkIgnoringAutomationErrors([&] {
                    const AutoValue insert = ModelElementAt(after - 1);
                    try {
                        vkPointFromVariant(insert.get(QStringLiteral("InsertionPoint")), px, py, pz);
                    } catch (const AutomationError&) {
                        const AutoValue point = insert.get(QStringLiteral("InsertionPoint"));
                        px = point.get(QStringLiteral("x")).toDouble();
                        py = point.get(QStringLiteral("y")).toDouble();
                    }
                });
            vkExplodeLastEntity();
        }
        // The definition can go only after the explode, since a block that is still referenced
        // cannot be deleted.
        deleteBlock(block);
        // Nothing was inserted: no texts to link, nothing drawn.
        if (after <= before)
            return 0;

        const int count = ModelElementCount();
        vkIgnoringAutomationErrors([&] {
            // The exploded texts are the last elements, in the order they were added to the block,
            // with the top text at the end. With 12 elements and two bottom lines, the lines are
            // at 9 and 10 and the top text at 11.
            for (qsizetype k = 0; k < lines.size(); ++k)
                run.bottomTexts.push_back(ModelElementAt(count - 1 - int(lines.size()) + int(k)));
            run.topText = ModelElementAt(count - 1);
        });
        if (run.drawsLine()) {
            run.activate(run.lineDef);
            const QString yText = FloatToStrDec(4, py);
            const QString left = FloatToStrDec(4, px - half) + u',' + yText + CR;
            const QString right = FloatToStrDec(4, px + half) + u',' + yText + CR;
            QString command = QStringLiteral("_PLINE") + CR;
            // The second point sent is the end from which the polyline can go on, so a line
            // leading left is drawn from right to left. Only the underline gets the closing
            // carriage return; otherwise the command stays open for the user's further points.
            if (run.line == DescriptionLine::Left)
                command += right + left;
            else
                command += left + right;
            if (run.line == DescriptionLine::Underline)
                command += CR;
            vkSendCommandEx(command, true);
            run.host->EndCadInteraction(false);
        }
    } catch (const AutomationError&) {
        deleteBlock(block);
        return 0;
    }
    return 1;
}
