#pragma once

#include "cadhost/ustn/ustnhost.h"

#include "platform/autoobject.h"

#include <QPointer>

namespace cadhost::ustn {

// "CadInputQueue": SendKeyin, SendCommand, SendDataPoint, SendReset, SendLastInput,
// GetInput(types...), Flush.
class CadInputQueueObject : public platform::AutoObject
{
public:
    explicit CadInputQueueObject(UstnHost& host);

private:
    QPointer<UstnHost> m_host;
};

// "CadInputMessage": InputType, Point, View, Keyin of one input.
class CadInputMessageObject : public platform::AutoObject
{
public:
    explicit CadInputMessageObject(const CadInput& input);
};

// "CommandState": StartDefaultCommand, CommandName.
class CommandStateObject : public platform::AutoObject
{
public:
    explicit CommandStateObject(UstnHost& host);

private:
    QPointer<UstnHost> m_host;
};

} // namespace cadhost::ustn
