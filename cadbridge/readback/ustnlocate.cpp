/*
 * Lets the user point at one MicroStation element and returns it with its handle and model
 * reference. vkUstnLocate prepares the screen, empties the selection and shows the texts, then
 * runs vkUstnLocateOnce, which waits for the click and reads back what the selection command
 * picked. The selection has to be empty beforehand, since the first selected element is taken as
 * the answer.
 */
#include "cadbridge/readback/ustnlocate.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgestate.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

void clearTexts()
{
    vkAppIntf.call(QStringLiteral("ShowCommand"), {QString()});
    vkAppIntf.call(QStringLiteral("ShowPrompt"), {QString()});
    vkAppIntf.call(QStringLiteral("ShowStatus"), {QString()});
}

void startDefaultCommand()
{
    vkAppIntf.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
}

} // namespace

UstnLocateInput vkUstnLocateOnce()
{
    UstnLocateInput result;
    const AutoValue model = vkAppIntf.get(QStringLiteral("ActiveModelReference"));
    const AutoValue queue = vkAppIntf.get(QStringLiteral("CadInputQueue"));
    const AutoValue input = queue.call(QStringLiteral("GetInput"), {kDataPointInput, kResetInput});
    // A reset leaves the result at its defaults: dataPoint false and nothing located.
    if (input.get(QStringLiteral("InputType")).toInt() != kDataPointInput)
        return result;
    result.dataPoint = true;
    const AutoValue point = input.get(QStringLiteral("Point"));
    const platform::Point3 p = point.toPoint();
    // The interface counts X as northing, so the CAD point (500, 200, 0) is kept as {200, 500, 0}.
    vkLastPickPoint = {p[1], p[0], p[2]};
    // The default command has to run before the point is sent, as it is what turns the point into
    // a selection.
    startDefaultCommand();
    queue.call(QStringLiteral("SendDataPoint"), {point, input.get(QStringLiteral("View"))});
    const AutoValue selected = model.call(QStringLiteral("GetSelectedElements"));
    if (selected.call(QStringLiteral("MoveNext")).toBool()) {
        UstnLocated found;
        found.element = selected.get(QStringLiteral("Current"));
        model.call(QStringLiteral("UnselectElement"), {found.element});
        found.handle = vkHandleFromElement(found.element);
        const AutoValue reference = found.element.get(QStringLiteral("ModelReference"));
        // Only an attachment gets a model value; for the active model the string stays empty.
        if (reference.get(QStringLiteral("IsAttachment")).toBool())
            found.model = QString::number(reference.get(QStringLiteral("MdlModelRefP")).toInt64());
        result.located = found;
    }
    return result;
}

std::optional<UstnLocated> vkUstnLocate(const QString& prompt)
{
    std::optional<UstnLocated> located;
    try {
        startDefaultCommand();
        vkAppIntf.get(QStringLiteral("ActiveModelReference"))
            .call(QStringLiteral("UnselectAllElements"));
        vkAppIntf.call(QStringLiteral("ShowCommand"), {QString()});
        vkAppIntf.call(QStringLiteral("ShowStatus"), {QString()});
        vkAppIntf.call(QStringLiteral("ShowPrompt"), {prompt});
        // Assigned before the texts are cleared, so an error in the clean-up still returns the
        // element found.
        located = vkUstnLocateOnce().located;
        clearTexts();
        startDefaultCommand();
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Wskazanie elementu przerwane: ") + error.message());
    }
    return located;
}

QString vkUstnModelOfFileNumber(const QString& line)
{
    const QString model = line.trimmed();
    return model == QLatin1String("0") ? QString() : model;
}
