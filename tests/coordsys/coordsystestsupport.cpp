/*
 * Supplies the coordinate tests with the shipped system table, two distance measures and random
 * points from a system's box. An unreadable table gives an empty list, so callers have to check
 * its size.
 */
#include "tests/coordsys/coordsystestsupport.h"

#include <QFile>

#include <cmath>

std::vector<ProjLine> ShippedSystems()
{
    QFile file(QStringLiteral(VELMAR_FIXTURES_DIR "/../../data/proj.txt"));
    std::vector<ProjLine> systems;
    if (!file.open(QIODevice::ReadOnly))
        return systems;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (const auto parsed = ParseProjLine(line))
            systems.push_back(*parsed);
    return systems;
}

double PlaneDistance(SurveyPoint a, SurveyPoint b)
{
    return double(std::hypot(a.X - b.X, a.Y - b.Y));
}

double GroundDistance(GeodeticPoint a, GeodeticPoint b)
{
    constexpr Extended kEarthRadius = 6371000;
    const Extended north = DegToRad(a.Phi - b.Phi) * kEarthRadius;
    // A degree of longitude shrinks with the cosine of the latitude: about 111.2 km at the
    // equator, 68.5 km at 52 degrees.
    const Extended east = DegToRad(a.Lambda - b.Lambda) * kEarthRadius * std::cos(DegToRad(a.Phi));
    return double(std::hypot(north, east));
}

BoxSampler::BoxSampler(const ProjLine& box, unsigned seed)
    : m_random(seed)
    , m_x(box.minX, box.maxX)
    , m_y(box.minY, box.maxY)
{
}

SurveyPoint BoxSampler::next()
{
    // X is drawn before Y from one generator, so a seed always gives the same points.
    const double x = m_x(m_random);
    return {x, m_y(m_random)};
}
