#pragma once

#include "platform/autovalue.h"
#include "platform/registration.h"

#include <memory>
#include <vector>

// Our own in-process stand-in for the maker's bridge server and its connector, reached like the
// real ones through the active-object table: while it lives, "VektoSvr.VkApplication" runs
// (CadAppCount, CadAppItemType, CadAppItemVer, CadAppItemIUnk, AddCadApp) and a CAD can create
// "VektoSvrConnector.VkConApplication" to register itself (its AddCadApp adds to the running
// server; it fails when none runs).
class BridgeServerStandIn
{
public:
    struct Entry
    {
        platform::AutoValue application;
        double subVersion = 0.0;
        int kind = 0;
    };

    BridgeServerStandIn();
    ~BridgeServerStandIn();
    BridgeServerStandIn(const BridgeServerStandIn&) = delete;
    BridgeServerStandIn& operator=(const BridgeServerStandIn&) = delete;

    const std::vector<Entry>& entries() const;

private:
    class Application;
    std::shared_ptr<Application> m_application;
    platform::Registration m_running;
    platform::Registration m_connector;
};
