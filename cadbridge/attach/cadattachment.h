#pragma once

#include "common/scopedservice.h"

// Choosing and attaching the CAD: detection or choice of the kind, the attach orders per kind,
// and the fetching of the CAD's automation objects at every connection. The operation frame
// calls it through vkInitialize and vkConnectCadAutomation; tests put a fake in place with
// ScopedCadAttachment.
class CadAttachment
{
public:
    virtual ~CadAttachment() = default;

    // Chooses and attaches the CAD; true when it left the link open (the caller closes it).
    virtual bool initialize() = 0;
    // Fills vkApp and the kind's automation objects: above 0 when attached, 0 when no running
    // application was found, below 0 when the objects were not readable or COM is off.
    virtual int connectCadAutomation() = 0;

    // The attachment in use: the program's own unless a ScopedCadAttachment has put another
    // in place.
    static CadAttachment& current();
};

using ScopedCadAttachment = ScopedService<CadAttachment>;

bool vkInitialize();
int vkConnectCadAutomation();
