/*
 * Turns a picked rectangle into the address of a parcel query. ParcelRequestBox finds the
 * whole-metre extremes in the request system, and ParcelRequestUrl writes them into the query
 * behind an endpoint, which GeoportalEndpoint reads from the settings together with the time
 * limit. The rectangle and box hold the northing first, while the query wants the easting first,
 * so the order changes in ParcelRequestUrl alone.
 */
#include "exchange/geoportal/parcelrequest.h"

#include "cadbridge/selection/pickrectangle.h"
#include "common/appinifile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Points along each edge: the edges bend by millimetres over kilometres, so this is plenty.
constexpr int kStepsPerEdge = 32;

const QString kSection = QStringLiteral("Geoportal");

} // namespace

TransformStatus ParcelRequestBox(const PickedRectangle& rectangle, const CoordinateTransform* toRequestSystem,
                                 ParcelBox& box)
{
    // The limits start inverted, so the first point taken sets all four, and opposite corners may
    // come in either order.
    double minN = std::numeric_limits<double>::max(), minE = minN;
    double maxN = std::numeric_limits<double>::lowest(), maxE = maxN;
    const auto take = [&](double n, double e) {
        minN = std::min(minN, n);
        maxN = std::max(maxN, n);
        minE = std::min(minE, e);
        maxE = std::max(maxE, e);
    };
    if (!toRequestSystem) {
        take(rectangle.X1, rectangle.Y1);
        take(rectangle.X2, rectangle.Y2);
    } else {
        // The first corner is repeated at the end so that edge 3 can run from corners[3] to
        // corners[4] like the others.
        const double corners[5][2] = {{rectangle.X1, rectangle.Y1},
                                      {rectangle.X2, rectangle.Y1},
                                      {rectangle.X2, rectangle.Y2},
                                      {rectangle.X1, rectangle.Y2},
                                      {rectangle.X1, rectangle.Y1}};
        for (int edge = 0; edge < 4; ++edge) {
            for (int step = 0; step < kStepsPerEdge; ++step) {
                // t runs from 0 to 31/32; the end of an edge is left out because the next edge
                // starts there, which makes 128 points in all.
                const double t = double(step) / kStepsPerEdge;
                const SurveyPoint in{corners[edge][0] + t * (corners[edge + 1][0] - corners[edge][0]),
                                     corners[edge][1] + t * (corners[edge + 1][1] - corners[edge][1])};
                SurveyPoint out;
                // A single failing point ends the work before `box` is written, so the caller's
                // box keeps its former content.
                if (const TransformStatus status = toRequestSystem->Transform(in, out); status != TransformStatus::Done)
                    return status;
                take(double(out.X), double(out.Y));
            }
        }
    }
    // Lower limits go down and upper ones up, negative values included: 500000.2 to 500100.1
    // becomes 500000 to 500101.
    box.minN = qint64(std::floor(minN));
    box.minE = qint64(std::floor(minE));
    box.maxN = qint64(std::ceil(maxN));
    box.maxE = qint64(std::ceil(maxE));
    return TransformStatus::Done;
}

QString ParcelRequestUrl(const QString& endpoint, const ParcelBox& box)
{
    QString base = endpoint.trimmed();
    // Trailing slashes are dropped because the path below begins with its own.
    while (base.endsWith(u'/'))
        base.chop(1);
    // A box with minN 1, minE 2, maxN 3 and maxE 4 gives bbox=2,1,4,3.
    return base +
           QStringLiteral("/wss/service/pub/guest/G2_GO_WFS/MapServer/WFSServer?request=getfeature&srs=EPSG:2180"
                          "&version=1.0.0&TYPENAME=G2_GO_WFS:Dzialki&bbox=") +
           QString::number(box.minE) + u',' + QString::number(box.minN) + u',' + QString::number(box.maxE) + u',' +
           QString::number(box.maxN) +
           QStringLiteral("&styles=&layers=Dzialki&query_layers=Dzialki&INFO_FORMAT=text/xml");
}

QString GeoportalEndpoint()
{
    return AppIniReadString(kSection, QStringLiteral("Endpoint"), QStringLiteral("https://mapy.geoportal.gov.pl"));
}

int GeoportalTimeoutSeconds()
{
    // A setting of 0 or less becomes 1, since a zero limit would expire at once.
    return std::max(1, AppIniReadInteger(kSection, QStringLiteral("TimeoutSeconds"), 60));
}
