#pragma once

#include "cadhost/drawing/entity.h"
#include "cadhost/drawing/groupvalue.h"

#include <optional>

namespace cadhost {

class Drawing;

// Entities as group-code lists, the form of DXF files and of LISP entity lists. A point is
// one group (10 holds x, y, z). The lists hold the entity's own groups from 0 (type) and 5
// (handle) on, with the 100 subclass markers; not the owner (330), not -1 and not extended
// data (see xdataToGroups). Angles are in degrees where DXF has degrees (TEXT, ARC, INSERT,
// and MTEXT as AutoCAD writes it) and in radians where it has radians (ELLIPSE parameters).
// The drawing, when given,
// resolves references by name into handles (the multiline style, 340).
GroupList entityToGroups(const Entity& entity, const Drawing* drawing = nullptr);

// The groups every entity's list opens with: type (0), handle (5), layer (8), and the linetype
// (6), colour (62), lineweight (370), linetype scale (48) and visibility (60) it does not leave
// by layer or at their defaults. No later group of entityToGroups has one of these codes.
bool isHeadGroupCode(int code);
// Of those groups the ones whose code is in `codes`, in the list's order, into `out` (emptied
// first, so that one list serves a walk over many entities).
void entityHeadGroups(const Entity& entity, const std::vector<int>& codes, GroupList& out);

// A VERTEX of a 2-D or 3-D polyline and the SEQEND that ends vertices or attributes.
GroupList vertexToGroups(const Entity& polyline, int index);
GroupList seqEndToGroups(const Entity& owner);

// An entity from its groups: the type from group 0, the handle from group 5 (0 when
// missing). Unknown groups are ignored; nothing when the type is not one of ours or a
// needed group is missing (error says which, in Polish). With a base entity the result keeps
// the base's handle, extended data, vertices of an old-style polyline and attributes of a
// block reference (as entmod does, whose list has only the main entity's groups).
std::optional<Entity> entityFromGroups(const GroupList& groups, QString* error = nullptr,
                                       const Entity* base = nullptr);
// Applies a VERTEX's groups (10, 40, 41, 42) to a vertex.
void applyVertexGroups(PolylineVertex& vertex, const GroupList& groups);

// Extended data in the flat DXF form: 1001 application, then its groups, per application.
GroupList xdataToGroups(const std::vector<XData>& xdata);
std::vector<XData> xdataFromGroups(const GroupList& groups); // from the first 1001 on

// An entity kind from a DXF type name ("LINE", ...); POLYLINE gives Polyline2d.
std::optional<EntityKind> entityKindFromDxfType(const QString& type);

} // namespace cadhost
