#pragma once

// The start and end of the CAD bridge's unit, after the common units: the kinds this program
// accepts, the hidden bridge window, the per-drawing LISP flags and the message filter. The end
// releases the link, revokes the filter and empties every bridge global. One object lives for
// the whole run, created after the application object.
class BridgeUnits
{
public:
    BridgeUnits();
    ~BridgeUnits();
    BridgeUnits(const BridgeUnits&) = delete;
    BridgeUnits& operator=(const BridgeUnits&) = delete;
};
