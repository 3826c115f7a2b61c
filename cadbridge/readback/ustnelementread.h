#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <optional>
#include <vector>

// What the program reads back of a MicroStation element through the object model: its type,
// symbology, text, cell and vertices, in the CAD's coordinates. Stands where the drawing model
// reads one element for the bridge.
struct UstnElementReading
{
    int type = 0;            // MicroStation element type
    QString layer;           // level name
    int color = 0;
    int weight = 0;          // of the first component for a complex element
    QString lineStyle;       // "-1" by level
    bool isText = false;
    QString text;
    double height = 0.0;
    double width = 0.0;
    int justification = 25;  // TextJustification code
    double rotation = 0.0;   // radians
    bool hasOrigin = false;
    platform::Point3 origin{}; // the text's or cell's origin, a circle's centre
    bool isCell = false;
    QString cellName;
    std::vector<platform::Point3> vertices; // a closed element's first vertex again at the end
    bool hasRange = false;
    platform::Point3 low{};
    platform::Point3 high{};
};

// Nothing when the element cannot be read (the not-found marker, an element erased). Never
// raises.
std::optional<UstnElementReading> vkReadUstnElement(const platform::AutoValue& element);
