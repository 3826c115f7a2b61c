#pragma once

#include "common/planepoint.h"
#include "platform/autovalue.h"

#include <QStringList>

#include <optional>

// Where the band lies against the drawn line, looking along it.
enum class BandSide { Left, Centre, Right };

// The drawn line turned into a closed band of the width: on its left, centred on it or on its
// right. MicroStation copies (and for the centred band also moves) the line parallel and joins
// line and copy into a shape; the AutoCAD family offsets by the signed width (the side of a
// positive offset is the CAD's) and joins the copy to the line. True when a new closed element
// stands for the band: `element` then names it and the bridge's last element is that one.
// False, with the drawing as it was, when the width is not above 0, the line has fewer than two
// vertices, the CAD kind has no band, or any step failed. Opens the link when needed.
bool MakeElongatedBand(platform::AutoValue& element, double width, BandSide side);

// The BASIC program by which MicroStation before CONNECT makes the band of the element at the
// file position: a copy through `through`, and with `moveThrough` the element itself moved
// there, then both joined into a shape. Points are the CAD's x, y, z.
QStringList BandMacroLines(qint64 filePosition, const PointXYZ& through,
                           const std::optional<PointXYZ>& moveThrough);
