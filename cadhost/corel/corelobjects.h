#pragma once

#include "cadhost/corel/corelhost.h"

#include "platform/autoobject.h"

namespace cadhost::corel {

// The object model of the Corel personality: what the program calls and nothing more. Points
// are in the document's units from the page's lower left corner.

// Application: ActiveDocument and, in the older programs, CorelScript.
class ApplicationObject : public platform::AutoObject
{
public:
    explicit ApplicationObject(CorelLink link);

private:
    CorelLink m_link;
};

// Document: ActiveLayer, ActiveShape (Nothing while no shape is selected), ActivePage and, in
// the newer programs, GetUserClick(x, y, shift, timeout, snap, cursor) and GetUserArea(x1, y1,
// x2, y2, shift, timeout, snap, cursor), which answer 0 for a click and 1 when the person
// cancels.
class DocumentObject : public platform::AutoObject
{
public:
    explicit DocumentObject(CorelLink link);

private:
    CorelLink m_link;
};

// Layer: Name, CreateLineSegment(x1, y1, x2, y2), CreateArtisticText(x, y, text); each answers
// the new Shape.
class LayerObject : public platform::AutoObject
{
public:
    explicit LayerObject(CorelLink link);
};

// Shape: Selected.
class ShapeObject : public platform::AutoObject
{
public:
    ShapeObject(CorelLink link, Handle shape);
};

} // namespace cadhost::corel
