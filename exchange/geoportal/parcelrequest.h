#pragma once

#include "coordsys/coordinatetransform.h"

#include <QString>

struct PickedRectangle;

// The area asked of the parcel service, in the system "1992" (EPSG:2180): X the northing, Y
// the easting, whole metres.
struct ParcelBox
{
    qint64 minN = 0, minE = 0;
    qint64 maxN = 0, maxE = 0;
};

// The box in "1992" that holds the whole rectangle picked in the drawing's system. A rectangle
// of another system is turned and bent in "1992", so its four edges are followed point by
// point and the extremes taken, rounded outwards. Without a transformation the rectangle is
// taken as it is. Done unless a point cannot be transformed.
TransformStatus ParcelRequestBox(const PickedRectangle& rectangle, const CoordinateTransform* toRequestSystem,
                                 ParcelBox& box);

// The service's WFS 1.0.0 GetFeature of the parcels in the box, easting first, at the endpoint
// (scheme and host).
QString ParcelRequestUrl(const QString& endpoint, const ParcelBox& box);

// The service as the settings file names it (section "Geoportal"): "Endpoint", the national
// Geoportal's map server by default, and "TimeoutSeconds", how long the service may stay
// silent before the download is given up.
QString GeoportalEndpoint();
int GeoportalTimeoutSeconds();
