#pragma once

#include "common/scopedservice.h"
#include "platform/autovalue.h"

#include <QString>

// Entities drawn between vkBeginEntityGroup and vkEndEntityGroup become one object in the
// drawing: an AutoCAD group, an anonymous block (vkGroupAsBlock) or a MicroStation cell. The
// line and block primitives add what they create while vkCollecting is on. State in
// bridgestate.h: vkCollecting, vkEntityGroup, vkGroupRange, vkGroupAsBlock.

// Opens a new empty group on MicroStation V8 and the AutoCAD family with automation (a second
// begin starts the list anew); nothing for other kinds. Always 1.
int vkBeginEntityGroup();

// The drafting tools collect the fills they draw into one such group; the main window keeps it
// equal to its option "Grupuj wypełnienia". False.
extern bool vkGroupFills;

// Adds an entity with two corners of its extents (interface coordinates). False when no group
// is open.
bool vkAddToEntityGroup(const platform::AutoValue& entity, double x1, double y1, double z1,
                        double x2, double y2, double z2);

// Closes the group and turns it into one object. An empty name on the AutoCAD family makes an
// anonymous group; the block of vkGroupAsBlock is named "<description>_<number>", a number no
// block has yet, and the entities are deleted only once all were copied into it. 1 done (or
// nothing to do for this kind), 0 no group open or the CAD refused; the list is freed always.
int vkEndEntityGroup(const QString& name, const QString& description);

// Where the numbers of the group blocks' names come from: a random source of 0 to 9999999,
// unless a ScopedGroupBlockNumbers has put another in place.
class GroupBlockNumbers
{
public:
    virtual ~GroupBlockNumbers() = default;
    virtual int next() = 0;

    static GroupBlockNumbers& current();
};
using ScopedGroupBlockNumbers = ScopedService<GroupBlockNumbers>;
