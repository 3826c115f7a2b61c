#pragma once

#include "cadhost/drawing/groupvalue.h"

#include "platform/autoobject.h"

namespace cadhost::ustn {

// "XDatum": one item of extended data (Type: the group code, Value).
class XDatumObject : public platform::AutoObject
{
public:
    XDatumObject(int type, platform::AutoValue value);
    int type() const { return m_type; }
    const platform::AutoValue& value() const { return m_value; }

private:
    int m_type;
    platform::AutoValue m_value;
};

// Extended data of one application as the object model hands it out: an array of XDatum.
platform::AutoValue xdataValue(const GroupList& items);
GroupList xdataFromValue(const platform::AutoValue& value);

} // namespace cadhost::ustn
