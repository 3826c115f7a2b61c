/*
 * Turns measured parcels into the lines of a text report and, when asked, of a batch file; it only
 * collects them, and saving is left to the caller. Add writes a parcel's areas and perimeter, then
 * hands the outline and each hole to addRing for the table of corners. The drawing's x is the
 * survey's Y (easting) and its y the survey's X (northing), so the two are crossed wherever drawn
 * corners meet survey points.
 */
#include "tools/areas/areareport.h"

#include "common/numbers.h"
#include "common/spaces.h"
#include "tools/areas/cornernumbers.h"
#include "tools/sheets/pl2000scale.h"

#include <cmath>

namespace {

QString hectares(double squareMetres)
{
    return RoundFloatToStr(4, squareMetres / 10000) + QStringLiteral(" ha");
}

QString column(const QString& text)
{
    return PadSpaces(text, 10);
}

QString batchLine(const CornerPoint& p)
{
    return PadSpaces(p.number, -20) + u' ' + PadSpaces(RoundFloatToStr(2, p.X), -11) + u' ' +
           PadSpaces(RoundFloatToStr(2, p.Y), -11);
}

} // namespace

// The whole name must match: "2000/7" gives 7, while "2000/9" or "2000/7 " gives 0, which Add
// takes as no reduction.
int Pl2000Zone(const QString& systemName)
{
    for (int zone = 5; zone <= 8; ++zone)
        if (systemName == QStringLiteral("2000/%1").arg(zone))
            return zone;
    return 0;
}

AreaReport::AreaReport(CornerNumbers& corners, SystemAt systemAt, bool batch)
    : m_corners(corners)
    , m_systemAt(std::move(systemAt))
    , m_batch(batch)
{
    m_report << QStringLiteral("OBLICZENIA POWIERZCHNI DZIAŁEK") << QString();
}

void AreaReport::Add(const ReportedParcel& parcel)
{
    const ParcelRing& outline = parcel.outline;
    m_report << QStringLiteral("Numer działki: ") + parcel.number;
    const double area = ParcelArea(outline, parcel.holes);
    // Rounded to whole square metres, the finest step four decimals of a hectare can show: 12345.6
    // becomes 12346, that is 1.2346 ha.
    const double rounded = RoundToDigit(area, 0);
    m_report << QStringLiteral("Powierzchnia analityczna: ") + hectares(rounded);
    double sumX = 0, sumY = 0;
    for (const PointXY& p : outline.corners) {
        sumX += p.y;
        sumY += p.x;
    }
    // At least 1, so that a ring without corners does not divide by zero. The mean of the corners
    // serves to find the zone and the place for the scale, not as an exact centroid.
    const double n = double(std::max<std::size_t>(outline.corners.size(), 1));
    const double meanX = sumX / n, meanY = sumY / n;
    if (const int zone = m_systemAt ? Pl2000Zone(m_systemAt(meanX, meanY)) : 0) {
        // Reduced from the unrounded area and rounded afterwards; the correction is the difference
        // of the two rounded figures, so the three printed lines agree.
        const double reduced = RoundToDigit(ReduceAreaPL2000(zone, meanX, meanY, area), 0);
        m_report << QStringLiteral("Powierzchnia zredukowana: ") + hectares(reduced);
        m_report << QStringLiteral("Poprawka odwzorowawcza: ") + hectares(rounded - reduced);
    }
    m_report << QStringLiteral("Obwód działki: ") + RoundFloatToStr(2, outline.perimeter) << QString();
    m_report << column(QStringLiteral("Numer")) + u'\t' + column(QStringLiteral("X")) + u'\t' +
                    column(QStringLiteral("Y")) + u'\t' + column(QStringLiteral("Czoł.obl."));
    if (m_batch)
        m_batchLines << PadSpaces(parcel.number, -20) << QStringLiteral("  0.00  0.00");
    addRing(outline, m_batch);
    // The report lists the inner boundaries too; the batch file's record holds one ring, and a
    // second one would be read as the next parcel.
    for (const ParcelRing& hole : parcel.holes) {
        m_report << QStringLiteral("Granica wewnętrzna:");
        addRing(hole, false);
    }
    if (m_batch)
        m_batchLines << QString();
    m_report << QString() << QString();
}

void AreaReport::addRing(const ParcelRing& ring, bool batch)
{
    const std::size_t count = ring.corners.size();
    // The batch ring is closed by its first point repeated at the end, hence one more than the
    // corners: four corners announce 5 and write five point lines.
    if (batch)
        m_batchLines << QString::number(count + 1);
    QString firstLine;
    for (std::size_t i = 0; i < count; ++i) {
        const CornerPoint p = m_corners.At(ring.corners[i]);
        // The modulo leads the last corner back to the first. This point is still in drawing order
        // while p is in survey order.
        const PointXY next = ring.corners[(i + 1) % count];
        // A straight side runs from the point used to the next corner as drawn.
        const double side = ring.arcSides[i] ? ring.sides[i] : std::hypot(next.y - p.X, next.x - p.Y);
        if (batch) {
            m_batchLines << batchLine(p);
            if (i == 0)
                firstLine = m_batchLines.back();
        }
        m_report << column(p.number) + u'\t' + column(RoundFloatToStr(2, p.X)) + u'\t' +
                        column(RoundFloatToStr(2, p.Y)) + u'\t' + column(RoundFloatToStr(2, side));
    }
    if (batch)
        m_batchLines << firstLine;
}
