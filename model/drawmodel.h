#pragma once

class CmEntities;
class CmEntity;

// A drawing model put into the connected CAD's drawing element by element, through the bridge's
// symbology setters and drawing primitives, in batch mode. Every drawn entity learns the handle
// of its element and gives it its attribute string; a symbol's attribute texts become the
// block's attributes and the values they show are linked to them. An entity the CAD made no
// element for keeps no handle and gives its attribute string to no element.

// The whole model, in model order. The number of entities (nested groups counted by their
// members, leaders not counted) for which the CAD made no element; nothing is drawn, and 0
// answered, when no CAD is connected.
int DrawModel(CmEntities& model);

// One entity and its dependants; the number of them the CAD made no element for.
int DrawEntity(CmEntity& entity);
