#pragma once

#include "coordsys/geodesy.h"
#include "coordsys/systemtable.h"

#include <QString>

#include <random>
#include <vector>

// The systems of the table the program ships (data/proj.txt).
std::vector<ProjLine> ShippedSystems();

// Plane distance in metres.
double PlaneDistance(SurveyPoint a, SurveyPoint b);
// The distance on the ground of two nearby positions, in metres.
double GroundDistance(GeodeticPoint a, GeodeticPoint b);

// Points drawn at random from a system's box.
class BoxSampler
{
public:
    BoxSampler(const ProjLine& box, unsigned seed);
    SurveyPoint next();

private:
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_x, m_y;
};
