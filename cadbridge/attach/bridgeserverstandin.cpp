/*
 * Plays the bridge server inside this process. The constructor publishes an application object as
 * the running server and registers a connector class that a CAD can create. A registration travels
 * from the connector through the active-object table to the application's AddCadApp, which appends
 * to the list that the indexed properties and entries() read.
 */
#include "cadbridge/attach/bridgeserverstandin.h"

#include "cadbridge/attach/bridgeserver.h"
#include "platform/activeobjects.h"
#include "platform/automationerror.h"
#include "platform/autoobject.h"

using platform::AutoArgs;
using platform::AutomationError;
using platform::AutoValue;

class BridgeServerStandIn::Application final : public platform::AutoObject
{
public:
    Application()
        : AutoObject(QStringLiteral("VkApplication"))
    {
        // Read from the vector at the time of the call, so a registration shows in the count at
        // once.
        addProperty(QStringLiteral("CadAppCount"),
                    [this] { return AutoValue(int(entries.size())); });
        addIndexedProperty(QStringLiteral("CadAppItemType"),
                           [this](const AutoArgs& a) { return AutoValue(entry(a).kind); });
        addIndexedProperty(QStringLiteral("CadAppItemVer"),
                           [this](const AutoArgs& a) { return AutoValue(entry(a).subVersion); });
        addIndexedProperty(QStringLiteral("CadAppItemIUnk"),
                           [this](const AutoArgs& a) { return entry(a).application; });
        addMethod(QStringLiteral("AddCadApp"), [this](AutoArgs& a) {
            // Arguments come as application, sub-version, kind, the same order as the fields of
            // Entry. A value that is no object is refused before the list changes; a CAD that
            // registers twice gets two entries.
            const AutoValue& application = platform::argument(a, 0);
            if (!application.isObject())
                throw AutomationError(AutomationError::Kind::BadArgument,
                                      QStringLiteral("AddCadApp: no application object"));
            entries.push_back({application, platform::argument(a, 1).toDouble(),
                               platform::argument(a, 2).toInt()});
            return AutoValue();
        });
    }

    // Kept in order of registration; the position is the 0-based index of the CadAppItem
    // properties.
    std::vector<Entry> entries;

private:
    // The shared bounds check of the three indexed properties. With two entries, indexes 0 and 1
    // pass while -1 and 2 raise BadArgument, which vkTakeCadFromBridgeServer turns into false.
    const Entry& entry(const AutoArgs& args) const
    {
        const int index = platform::argument(args, 0).toInt();
        if (index < 0 || index >= int(entries.size()))
            throw AutomationError(AutomationError::Kind::BadArgument,
                                  QStringLiteral("no CAD entry %1").arg(index));
        return entries[std::size_t(index)];
    }
};

namespace {

// Made inside the CAD; hands the CAD's registration on to the running server.
class Connector final : public platform::AutoObject
{
public:
    Connector()
        : AutoObject(QStringLiteral("VkConApplication"))
    {
        addMethod(QStringLiteral("AddCadApp"), [](AutoArgs& a) {
            // The server is looked up at the call and not when the connector is made, so a
            // connector may exist before the server; without a running server the AutomationError
            // goes back to the CAD.
            return vkGetBridgeServer().call(
                QStringLiteral("AddCadApp"),
                {platform::argument(a, 0), platform::argument(a, 1), platform::argument(a, 2)});
        });
    }
};

} // namespace

// Members are initialised in their order of declaration: the application must exist before it is
// registered as running. Destruction goes the other way, connector first, then the running entry,
// then this object's hold on the application.
BridgeServerStandIn::BridgeServerStandIn()
    : m_application(std::make_shared<Application>())
    , m_running(platform::ActiveObjects::instance().registerActiveObject(kBridgeServerProgId,
                                                                         m_application))
    , m_connector(platform::ActiveObjects::instance().registerClass(
          kBridgeConnectorProgId, [] { return std::make_shared<Connector>(); }))
{
}

BridgeServerStandIn::~BridgeServerStandIn() = default;

// This is the live list, not a copy: a later AddCadApp shows in it and may move the elements, so
// keep no reference to a single Entry across a registration.
const std::vector<BridgeServerStandIn::Entry>& BridgeServerStandIn::entries() const
{
    return m_application->entries;
}
