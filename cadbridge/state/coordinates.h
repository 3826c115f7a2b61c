#pragma once

// Points at the bridge's interface are survey coordinates: X the northing, Y the easting. The CAD
// has x the easting and y the northing, so every operation swaps the two on the way into the CAD
// and back: a key-in carries "xy=<Y>,<X>", an automation point is made from (Y, X, Z).
// (Edits of an element object take and give CAD coordinates, without the swap.)

struct SurveyPoint
{
    double X = 0.0; // northing
    double Y = 0.0; // easting
    double Z = 0.0;
};

struct CadPoint
{
    double x = 0.0; // easting
    double y = 0.0; // northing
    double z = 0.0;
};

constexpr CadPoint vkToCad(const SurveyPoint& point)
{
    return {point.Y, point.X, point.Z};
}

constexpr SurveyPoint vkFromCad(const CadPoint& point)
{
    return {point.y, point.x, point.z};
}
