#pragma once

#include "cadhost/drawing/entity.h"

#include "platform/autoobject.h"

#include <QPointer>

namespace cadhost::ustn {

class UstnHost;

// "Application", registered as "MicroStationDGN.Application": the way into the object
// model (see the guide for its members), the element factory and the CAD's texts.
class ApplicationObject : public platform::AutoObject
{
public:
    explicit ApplicationObject(UstnHost& host);

private:
    void addStateMembers();
    void addFileMembers();
    void addValueMembers();
    void addCreationMembers(); // elementcreation.cpp
    UstnHost& host() const;

    QPointer<UstnHost> m_host;
};

// The objects "MicroStationDGN.ElementScanCriteria" and "MicroStationDGN.CopyContext" name;
// nothing for another ProgID.
std::shared_ptr<platform::AutoObject> createHelperObject(const QString& progId);

} // namespace cadhost::ustn
