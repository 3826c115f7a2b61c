#include "cadhost/ustn/inputqueueobject.h"

#include "cadhost/ustn/designfileobject.h"
#include "cadhost/ustn/elementobject.h"
#include "cadhost/ustn/objectvalues.h"

namespace cadhost::ustn {

using platform::AutoArgs;
using platform::AutoValue;

CadInputQueueObject::CadInputQueueObject(UstnHost& host)
    : AutoObject(QStringLiteral("CadInputQueue"))
    , m_host(&host)
{
    // Key-ins and commands run at once, so the two ways of sending are alike here.
    auto send = [this](AutoArgs& a) {
        liveHost(m_host).keyin(argument(a, 0).toText());
        return AutoValue();
    };
    addMethod(QStringLiteral("SendKeyin"), send);
    addMethod(QStringLiteral("SendCommand"), send);
    addMethod(QStringLiteral("SendDataPoint"), [this](AutoArgs& a) {
        const Point3 point = pointFromValue(argument(a, 0));
        const int view = viewArgument(optionalArgument(a, 1, 1));
        liveHost(m_host).dataPoint(point, view);
        return AutoValue();
    });
    // A data point that locates the element given for the running command, as a person's
    // click on it would; the command takes it as located and waits for its next point.
    addMethod(QStringLiteral("SendDataPointForLocate"), [this](AutoArgs& a) {
        UstnHost& host = liveHost(m_host);
        const std::shared_ptr<ElementObject> element = elementArgument(argument(a, 0));
        const Point3 point = pointFromValue(argument(a, 1));
        if (!element->isInModel() || element->model() != host.activeModel()) {
            raiseBadArgument(QStringLiteral("Elementu spoza aktywnego modelu nie można wskazać"));
        }
        element->entity(); // an element deleted meanwhile cannot be located
        if (Drawing* d = host.activeDrawing()) {
            d->setLastPoint(point);
        }
        host.identify(UstnHost::ElementRef{element->model(), element->handle()});
        return AutoValue();
    });
    addMethod(QStringLiteral("SendReset"), [this](AutoArgs&) {
        liveHost(m_host).resetInput();
        return AutoValue();
    });
    addMethod(QStringLiteral("SendLastInput"), [this](AutoArgs&) {
        liveHost(m_host).sendLastInput();
        return AutoValue();
    });
    addMethod(QStringLiteral("GetInput"), [this](AutoArgs& a) {
        std::vector<InputType> accepted;
        for (const AutoValue& type : a) {
            const int t = type.toInt();
            if (t < 1 || t > 5) {
                raiseBadArgument(QStringLiteral("Nieznany rodzaj wejścia %1").arg(t));
            }
            accepted.push_back(static_cast<InputType>(t));
        }
        if (accepted.empty()) {
            accepted.push_back(InputType::Any);
        }
        return AutoValue(
            std::make_shared<CadInputMessageObject>(liveHost(m_host).getInput(accepted)));
    });
    // Nothing waits in the queue between calls: every input is handled when it is sent.
    addMethod(QStringLiteral("Flush"), [this](AutoArgs&) {
        liveHost(m_host);
        return AutoValue();
    });
}

CadInputMessageObject::CadInputMessageObject(const CadInput& input)
    : AutoObject(QStringLiteral("CadInputMessage"))
{
    addProperty(QStringLiteral("InputType"),
                [input] { return AutoValue(static_cast<int>(input.type)); });
    addProperty(QStringLiteral("Point"), [input] {
        if (input.type != InputType::DataPoint) {
            raiseFailed(QStringLiteral("Wejście nie jest punktem danych"));
        }
        return pointValue(input.point);
    });
    addProperty(QStringLiteral("View"), [input] { return AutoValue(input.view); });
    addProperty(QStringLiteral("Keyin"), [input] { return AutoValue(input.keyin); });
}

CommandStateObject::CommandStateObject(UstnHost& host)
    : AutoObject(QStringLiteral("CommandState"))
    , m_host(&host)
{
    addMethod(QStringLiteral("StartDefaultCommand"), [this](AutoArgs&) {
        liveHost(m_host).startDefaultCommand();
        return AutoValue();
    });
    addProperty(QStringLiteral("CommandName"),
                [this] { return AutoValue(liveHost(m_host).activeTool().name()); });
    // The one view this CAD opens is the view of the last data point.
    addProperty(QStringLiteral("LastView"),
                [this] { return AutoValue(std::make_shared<ViewObject>(liveHost(m_host), 1)); });
}

} // namespace cadhost::ustn
